/*
 * Translates texts in place: each branch reads a caption, hint or list entry, passes it through
 * getText and writes the result back where it came from. Controls arrive through their access
 * wrapper, bar items and managers as plain components. A null argument, or a class without a
 * branch, changes nothing.
 */
#include "controls/Localizer.h"

#include "controls/TextKeys.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TcxTabControl.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/dx/TdxBarManager.h"
#include "platform/dx/TdxRibbon.h"
#include "platform/vcl/TComboBox.h"

#include <typeinfo>

namespace vcl_kv {

namespace {

template <typename T>
bool is(const TObject* object)
{
    // The null test has to come first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid. A match means the exact class, so the static_casts that follow a true
    // answer fit the object.
    return object != nullptr && typeid(*object) == typeid(T);
}

void translate_list(const Localizer& localizer, TStrings* list)
{
    for (int i = 0; i < list->Count(); ++i)
        list->SetStrings(i, localizer.getText(list->Strings(i)));
}

}

const char16_t* Localizer::getText(const UnicodeString& text) const { return text_for(m_plugin_handle, text); }

// This must name the same class as the branch of setControlCaptionAndHint that writes a hint;
// change the two together.
bool Localizer::translatesHint(const TControl* control) { return is<TcxColorComboBox>(control); }

void Localizer::setControlCaptionAndHint(vcl::TControlAccess* access) const
{
    if (access == nullptr || access->control() == nullptr)
        return;
    TControl* control = access->control();
    if (is<TcxTabControl>(control)) {
        translate_list(*this, static_cast<TcxTabControl*>(control)->Tabs());
    } else if (is<TdxRibbon>(control)) {
        auto* ribbon = static_cast<TdxRibbon*>(control);
        for (int i = 0; i < ribbon->Tabs()->Count(); ++i) {
            TdxRibbonTab* tab = ribbon->Tabs()->Items(i);
            tab->SetCaption(getText(tab->Caption()));
        }
        for (int i = 0; i < ribbon->Contexts()->Count(); ++i) {
            TdxRibbonContext* context = ribbon->Contexts()->Items(i);
            context->SetCaption(getText(context->Caption()));
        }
        TdxRibbonApplicationButton* button = ribbon->ApplicationButton();
        button->SetText(getText(button->Text()));
    } else if (is<TcxColorComboBox>(control)) {
        if (!control->Hint().IsEmpty())
            control->SetHint(getText(control->Hint()));
    } else if (is<TComboBox>(control)) {
        translate_list(*this, static_cast<TComboBox*>(control)->Items());
    }
}

void Localizer::setComponentCaptionAndHint(TComponent* component) const
{
    if (component == nullptr)
        return;
    if (is<TdxBarLargeButton>(component) || is<TdxBarButton>(component) || is<TdxBarSubItem>(component) ||
        is<TdxBarStatic>(component)) {
        setCaptionAndHint(static_cast<TdxBarItem*>(component));
    } else if (is<TdxBarSeparator>(component)) {
        // The separator goes in as its own type, so the template uses its accessors rather than
        // those of TdxBarItem.
        setCaptionAndHint(static_cast<TdxBarSeparator*>(component));
    } else if (is<TdxBarManager>(component)) {
        TdxBars* bars = static_cast<TdxBarManager*>(component)->Bars();
        // Only the bars' captions are translated here, and an empty one goes through getText too,
        // unlike in setCaptionAndHint.
        for (int i = 0; i < bars->Count(); ++i)
            bars->Items(i)->SetCaption(getText(bars->Items(i)->Caption()));
    }
}

}
