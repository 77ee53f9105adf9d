// The text localizer's rules, against the host's language texts.

#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "controls/VclKvWindow.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxBarManager.h"
#include "platform/dx/TdxRibbon.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TForm.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

// Adds nothing to its base but a type of its own, which shows whether the localizer goes by the
// exact class or accepts descendants.
class DerivedComboBox : public TComboBox {
public:
    using TComboBox::TComboBox;
};

class DerivedBarButton : public TdxBarButton {
public:
    using TdxBarButton::TdxBarButton;
};

// Localizes controls against a small set of host texts and counts the lookups that reach the host.
class LocalizerTest : public test_support::VclPluginFixture {
protected:
    // One key=text pair per line. The tests use the keys as captions and expect the Polish texts
    // in their place.
    std::string language_file() const override
    {
        return "column.weight=Waga\ntab.main=Główna\ncontext.plan=Plan\nribbon.app=Plik\n"
               "bar.button=Przycisk\nbar.hint=Podpowiedź\nbar.main=Pasek\n";
    }

    // Dereferences a static pointer of the window class, so it may be called only while a
    // localizer is set there.
    const vcl_kv::Localizer& localizer() const { return *vcl_kv::Window::localizer; }

    // The access object lives on the stack, so the localizer gets a pointer that is valid just for
    // this call. A null control still gives a non-null access object, one that wraps null.
    void localize(TControl* control)
    {
        vcl::TControlAccess access(control);
        localizer().setControlCaptionAndHint(&access);
    }

    TForm m_form{nullptr, 0};
};

}

TEST_F(LocalizerTest, ListEntriesAreLookedUpUnlessTheyFailTheAnsiRoundTrip)
{
    auto* combo = new TComboBox(&m_form);
    combo->Items()->Add(u"column.weight");
    combo->Items()->Add(u"Ωmega");  // Greek does not survive Windows-1250
    combo->Items()->Add(u"");
    localize(combo);
    EXPECT_EQ(combo->Items()->Strings(0), UnicodeString(u"Waga"));
    EXPECT_EQ(combo->Items()->Strings(1), UnicodeString(u"Ωmega"));
    EXPECT_EQ(text_requests(""), 1u);  // the empty entry is looked up as the empty key
    // Three entries but two requests: the Greek one is passed over without asking the host.
    EXPECT_EQ(m_viewer.calls().calls_named("get_text").size(), 2u);

    auto* tabs = new TcxTabControl(&m_form);
    tabs->Tabs()->Add(u"tab.main");
    tabs->Tabs()->Add(u"");
    localize(tabs);
    EXPECT_EQ(tabs->Tabs()->Strings(0), UnicodeString(u"Główna"));
    // The count runs on through the test: one request from the combo box and one from the tabs.
    EXPECT_EQ(text_requests(""), 2u);  // an empty tab text is looked up too
}

TEST_F(LocalizerTest, RibbonCaptionsAreLookedUpEvenWhenEmpty)
{
    auto* ribbon = new TdxRibbon(&m_form);
    ribbon->Tabs()->Add()->SetCaption(u"tab.main");
    // A tab without a caption, the source of the single empty-key request counted at the end.
    ribbon->Tabs()->Add();
    ribbon->Contexts()->Add()->SetCaption(u"context.plan");
    ribbon->ApplicationButton()->SetText(u"ribbon.app");
    localize(ribbon);
    EXPECT_EQ(ribbon->Tabs()->Items(0)->Caption(), UnicodeString(u"Główna"));
    EXPECT_EQ(ribbon->Contexts()->Items(0)->Caption(), UnicodeString(u"Plan"));
    EXPECT_EQ(ribbon->ApplicationButton()->Text(), UnicodeString(u"Plik"));
    EXPECT_EQ(text_requests(""), 1u);
}

TEST_F(LocalizerTest, BarItemsSkipEmptyCaptionsAndBarsDoNot)
{
    auto* button = new TdxBarLargeButton(&m_form);
    // The button has a hint and no caption, the separator a caption and no hint. No empty-key
    // request after both shows that the two properties are skipped independently when empty.
    button->SetHint(u"bar.hint");
    auto* separator = new TdxBarSeparator(&m_form);
    separator->SetCaption(u"bar.button");
    auto* manager = new TdxBarManager(&m_form);
    manager->Bars()->Add()->SetCaption(u"bar.main");
    manager->Bars()->Add();

    localizer().setComponentCaptionAndHint(button);
    localizer().setComponentCaptionAndHint(separator);
    EXPECT_EQ(button->Caption(), UnicodeString());
    EXPECT_EQ(button->Hint(), UnicodeString(u"Podpowiedź"));
    EXPECT_EQ(separator->Caption(), UnicodeString(u"Przycisk"));
    EXPECT_EQ(text_requests(""), 0u);

    localizer().setComponentCaptionAndHint(manager);
    EXPECT_EQ(manager->Bars()->Items(0)->Caption(), UnicodeString(u"Pasek"));
    // The second bar has no caption, and unlike a bar item's its empty caption is sent to the
    // host.
    EXPECT_EQ(text_requests(""), 1u);
}

TEST_F(LocalizerTest, EveryBarItemClassOfTheTableTakesItsCaptionAndHint)
{
    std::vector<TdxBarItem*> items = {new TdxBarLargeButton(&m_form), new TdxBarButton(&m_form),
                                      new TdxBarSubItem(&m_form), new TdxBarStatic(&m_form),
                                      new TdxBarSeparator(&m_form)};
    for (TdxBarItem* item : items) {
        item->SetCaption(u"bar.button");
        item->SetHint(u"bar.hint");
        localizer().setComponentCaptionAndHint(item);
        // The dynamic type's name tells which of the five classes failed.
        EXPECT_EQ(item->Caption(), UnicodeString(u"Przycisk")) << typeid(*item).name();
        EXPECT_EQ(item->Hint(), UnicodeString(u"Podpowiedź")) << typeid(*item).name();
    }
}

// The lookup goes by exact class, so a descendant keeps its keys as they are.
TEST_F(LocalizerTest, DerivedClassesAreLeftAlone)
{
    auto* combo = new DerivedComboBox(&m_form);
    combo->Items()->Add(u"column.weight");
    localize(combo);
    auto* button = new DerivedBarButton(&m_form);
    button->SetCaption(u"bar.button");
    localizer().setComponentCaptionAndHint(button);
    // Null is accepted both as a component and, in the next line, as a control inside an access
    // object. None of the four calls may reach the host.
    localizer().setComponentCaptionAndHint(nullptr);
    localize(nullptr);

    EXPECT_EQ(combo->Items()->Strings(0), UnicodeString(u"column.weight"));
    EXPECT_EQ(button->Caption(), UnicodeString(u"bar.button"));
    EXPECT_TRUE(m_viewer.calls().calls_named("get_text").empty());
}
