// The plug-in window bases: localisation, placement over the host's view, ownership by the host
// window, colours, and a picture of a localised dialog.

#include "tests/controls/plugin_base/VclPluginFixture.h"

#include "controls/VclKvDialog.h"
#include "platform/dx/TcxColorComboBox.h"
#include "platform/dx/TdxBarItem.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/vcl/TAction.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/WindowImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds windows on a plug-in that runs against the fixture's viewer, then judges them by their
// properties, their Win32 handles and the pixels they paint. The sample dialog fills its controls
// with text keys, the fixture supplies the matching language file, and localize() swaps one for
// the other. Counting the lookups with text_requests() tells a text that was skipped from one that
// was looked up without result. Host colours and the view rectangle are set through m_viewer
// before the call that reads them. The two derived classes add nothing but a different type.
class DerivedMenuItem : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
};

// Behaves like TAction but is another class, so a check for the exact type passes it by while a
// dynamic_cast would still match it. Its untouched texts show which kind of check the localisation
// uses.
class DerivedAction : public TAction {
public:
    using TAction::TAction;
};

// A small dialog as the plug-in's windows are built: controls made in the constructor.
class Tdlg_truck : public vcl_kv::Dialog {
public:
    // Captions, list entries and hints are given as keys of language_file(), so the dialog shows
    // raw keys until localize() runs. The text of the edit field is the exception: it is display
    // text with no entry there.
    Tdlg_truck(vcl_kv::PluginBase* base, TForm* owner) : vcl_kv::Dialog(base, owner)
    {
        SetBorderStyle(bsDialog);
        SetCaption(u"dialog.truck");
        SetClientWidth(300);
        SetClientHeight(150);
        name = add<TLabel>(12, 16, u"label.name");
        edit = add<TEdit>(120, 12, u"Naczepa 13,6 m");
        edit->SetWidth(168);
        add<TLabel>(12, 48, u"label.kind");
        kind = add<TComboBox>(120, 44, u"");
        kind->SetWidth(168);
        kind->Items()->Add(u"kind.flat");
        kind->Items()->Add(u"kind.low");
        colour = add<TcxColorComboBox>(120, 76, u"");
        colour->SetWidth(168);
        colour->SetColorValue(clRed);
        colour->SetHint(u"hint.colour");
        add<TLabel>(12, 80, u"label.colour");
        ok = add<TButton>(132, 114, u"button.ok");
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel = add<TButton>(213, 114, u"button.cancel");
        cancel->SetModalResult(mrCancel);
        menu = new TMenuItem(this);
        menu->SetCaption(u"menu.copy");
        // No field keeps this item; the dialog owns it through the constructor argument. It puts a
        // derived item with empty texts into each localize() call of these tests.
        new DerivedMenuItem(this);
        action = new TAction(this);
        action->SetCaption(u"action.save");
        action->SetHint(u"hint.save");
    }

    template <typename Control>
    Control* add(int left, int top, const UnicodeString& text)
    {
        // The constructor argument makes the dialog the owner, which frees the control;
        // SetParent() below makes it the place where the control is shown. Both are needed, since
        // an owned control without a parent is not displayed.
        auto* control = new Control(this);
        control->SetParent(this);
        control->SetLeft(left);
        control->SetTop(top);
        // The accessor class gives one way to set the caption on every control type used here. For
        // an edit field the caption is its text.
        vcl::TControlAccess(control).SetCaption(text);
        return control;
    }

    TLabel* name{nullptr};
    TEdit* edit{nullptr};
    TComboBox* kind{nullptr};
    TcxColorComboBox* colour{nullptr};
    TButton* ok{nullptr};
    TButton* cancel{nullptr};
    TMenuItem* menu{nullptr};
    TAction* action{nullptr};

    // The three getters expose members inherited from the base, so a test can compare them with
    // the plug-in and the viewer it set up.
    vcl::PluginBase* madeBy() const { return plugin; }
    HWND hostHandle() const { return hostWindow; }
    void* handleOfPlugin() const { return pluginHandle; }
};

class WindowBaseTest : public test_support::VclPluginFixture {
protected:
    // One key=text pair per line. The pairs hint.colour=colour and colour=twice form a chain on
    // purpose: one lookup of hint.colour gives "colour", and a second lookup of that result would
    // give "twice".
    std::string language_file() const override
    {
        return "dialog.truck=Ciężarówka\nlabel.name=Nazwa ciężarówki:\nlabel.kind=Rodzaj:\nlabel.colour=Kolor:\n"
               "kind.flat=Platforma\nkind.low=Niskopodwoziowa\nbutton.ok=OK\nbutton.cancel=Anuluj\n"
               "menu.copy=Kopiuj\nhint.copy=Kopiuje zaznaczenie\naction.save=Zapisz\nhint.save=Zapisuje plik\nhint.colour=colour\n"
               "colour=twice\ncolumn.number=Numer\n";
    }

    // Without an owner form the dialog's window belongs to the host's main window; with one it
    // belongs to that form. Each dialog is registered with the plug-in that made it before a test
    // uses it.
    Tdlg_truck* new_dialog(TForm* owner = nullptr)
    {
        auto* dialog = make_object<Tdlg_truck>(m_plugin.get(), owner);
        m_plugin->registerWindow(dialog);
        return dialog;
    }
};

}

// Covers one text of each kind in a single localize() call: keys on direct children, a key one
// owner level deeper, display text, and a key on a derived class.
TEST_F(WindowBaseTest, LocalizeReplacesKeysAndLeavesDisplayTextsAndEmptyTexts)
{
    Tdlg_truck* dialog = new_dialog();
    auto* panel = dialog->add<TPanel>(0, 0, u"");
    auto* inner = new TLabel(panel);  // owned by the panel: reached through the recursion
    inner->SetParent(panel);
    inner->SetCaption(u"column.number");
    inner->SetHint(u"Żółw ✓");  // the check mark does not survive Windows-1250
    auto* derivedAction = new DerivedAction(panel);
    derivedAction->SetCaption(u"action.save");
    auto* bar = new TdxBarButton(dialog);  // reached through the localizer only
    bar->SetCaption(u"menu.copy");

    dialog->localize();
    EXPECT_EQ(bar->Caption(), UnicodeString(u"Kopiuj"));
    EXPECT_EQ(dialog->Caption(), UnicodeString(u"Ciężarówka"));
    EXPECT_EQ(dialog->name->Caption(), UnicodeString(u"Nazwa ciężarówki:"));
    EXPECT_EQ(dialog->kind->Items()->Strings(1), UnicodeString(u"Niskopodwoziowa"));
    EXPECT_EQ(dialog->menu->Caption(), UnicodeString(u"Kopiuj"));
    EXPECT_EQ(dialog->action->Caption(), UnicodeString(u"Zapisz"));
    EXPECT_EQ(dialog->action->Hint(), UnicodeString(u"Zapisuje plik"));
    EXPECT_EQ(inner->Caption(), UnicodeString(u"Numer"));
    // A round trip through the ANSI code page would lose the check mark, so finding it intact
    // shows that a text which is no key is left alone rather than converted and written back.
    EXPECT_EQ(inner->Hint(), UnicodeString(u"Żółw ✓"));
    // The same key on the dialog's plain TAction became "Zapisz" above, so the class alone makes
    // the difference, not the key or the nesting.
    EXPECT_EQ(derivedAction->Caption(), UnicodeString(u"action.save"));
    // Empty captions and hints of controls are not looked up; only the ribbon would.
    EXPECT_EQ(text_requests(""), 0u);
}

TEST_F(WindowBaseTest, MenuItemsAndActionsTakeTheTextsOfTheirOwnCaptionAndHint)
{
    Tdlg_truck* dialog = new_dialog();
    dialog->menu->SetHint(u"hint.copy");
    auto* shown = new TMenuItem(dialog);  // a display text stays as it is
    shown->SetCaption(u"Wklej ✓");
    shown->SetHint(u"Żółw ✓");
    auto* derivedItem = new DerivedMenuItem(dialog);
    derivedItem->SetCaption(u"menu.copy");
    derivedItem->SetHint(u"hint.copy");
    auto* derivedAction = new DerivedAction(dialog);
    derivedAction->SetCaption(u"action.save");
    derivedAction->SetHint(u"hint.save");

    dialog->localize();
    EXPECT_EQ(dialog->menu->Caption(), UnicodeString(u"Kopiuj"));
    EXPECT_EQ(dialog->menu->Hint(), UnicodeString(u"Kopiuje zaznaczenie"));
    EXPECT_EQ(dialog->action->Caption(), UnicodeString(u"Zapisz"));
    EXPECT_EQ(dialog->action->Hint(), UnicodeString(u"Zapisuje plik"));
    EXPECT_EQ(shown->Caption(), UnicodeString(u"Wklej ✓"));
    EXPECT_EQ(shown->Hint(), UnicodeString(u"Żółw ✓"));
    // Only the exact classes are localised.
    EXPECT_EQ(derivedItem->Caption(), UnicodeString(u"menu.copy"));
    EXPECT_EQ(derivedItem->Hint(), UnicodeString(u"hint.copy"));
    EXPECT_EQ(derivedAction->Caption(), UnicodeString(u"action.save"));
    EXPECT_EQ(derivedAction->Hint(), UnicodeString(u"hint.save"));
    // Two items carry this hint key, the plain menu item and the derived one. A single request
    // means that the derived item was not even asked about, and that the plain one was looked up
    // just once.
    EXPECT_EQ(text_requests("hint.copy"), 1u);
}

// The window takes the host's main window and the plug-in's handle from the plug-in passed to its
// constructor; nothing else here supplies them.
TEST_F(WindowBaseTest, AWindowKeepsThePluginThatMadeItAndItsHandles)
{
    Tdlg_truck* dialog = new_dialog();
    EXPECT_EQ(dialog->madeBy(), m_plugin.get());
    EXPECT_EQ(dialog->hostHandle(), m_viewer.main_window());
    EXPECT_EQ(dialog->handleOfPlugin(), m_plugin->pluginHandle);
}

// Guards against two passes over the same control. The first pass turns hint.colour into "colour",
// which is itself a key, so a second pass would end at "twice" and raise the count for "colour" to
// 1.
TEST_F(WindowBaseTest, ColourComboHintIsTranslatedOnce)
{
    Tdlg_truck* dialog = new_dialog();
    dialog->localize();
    EXPECT_EQ(dialog->colour->Hint(), UnicodeString(u"colour"));
    EXPECT_EQ(text_requests("hint.colour"), 1u);
    EXPECT_EQ(text_requests("colour"), 0u);
}

// The form's own caption is treated differently from those of its controls: it is looked up
// without a test for empty, which gives exactly one request for the empty key. The caption still
// ends up empty.
TEST_F(WindowBaseTest, DialogLooksUpEvenAnEmptyCaption)
{
    Tdlg_truck* dialog = new_dialog();
    dialog->SetCaption(u"");
    dialog->localize();
    EXPECT_EQ(text_requests(""), 1u);
    EXPECT_EQ(dialog->Caption(), UnicodeString());
}

TEST_F(WindowBaseTest, SetPositionPlacesTheDialogOverTheHostsView)
{
    // The rectangle is left, top, right, bottom, so the view is 800 by 600 with its centre at
    // (500, 350).
    m_viewer.appearance().set_view_rect({100, 50, 900, 650});
    struct Case {
        int position;
        int width, height;
        int left, top;
    };
    // Position 0 centres: 500 - 400 / 2 = 300 and 350 - 300 / 2 = 200. Position 1 centres across
    // and sits 20 below the top edge, 50 + 20 = 70; position 2 also sits 20 in from the left, 100
    // + 20 = 120. In the last row half the width is cut first, 401 / 2 = 200, giving 300; cutting
    // half the difference, (800 - 401) / 2 = 199, would give 299.
    const Case cases[] = {
        {0, 400, 300, 300, 200},
        {1, 400, 300, 300, 70},
        {2, 400, 300, 120, 70},
        {3, 400, 300, 7, 9},   // any other value leaves the dialog where it is
        {0, 401, 301, 300, 200},  // halves drop their fraction
    };
    Tdlg_truck* dialog = new_dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Starts each case from the same corner, so that a result cannot be left over from the
        // case before and the unmoved case has a known place to stay at.
        dialog->SetBounds(7, 9, c.width, c.height);
        dialog->setPosition(static_cast<vcl::Dialog::Position>(c.position));
        EXPECT_EQ(dialog->Left(), c.left);
        EXPECT_EQ(dialog->Top(), c.top);
    }
}

TEST_F(WindowBaseTest, DialogIsATopLevelWindowOwnedByTheHostOrItsOwnerForm)
{
    Tdlg_truck* dialog = new_dialog();
    // Asking for the handle creates the Win32 window if there is none yet, so the style and owner
    // below can be read although the dialog was not shown.
    HWND handle = dialog->Handle();
    // GW_OWNER has a meaning for top-level windows only, so the missing child style is checked
    // along with it.
    EXPECT_EQ(GetWindowLongW(handle, GWL_STYLE) & LONG(WS_CHILD), 0);
    EXPECT_EQ(GetWindow(handle, GW_OWNER), m_viewer.main_window());

    Tdlg_truck* child = new_dialog(dialog);
    EXPECT_EQ(GetWindow(child->Handle(), GW_OWNER), handle);
    EXPECT_EQ(GetWindowLongW(child->Handle(), GWL_STYLE) & LONG(WS_CHILD), 0);
}

TEST_F(WindowBaseTest, ActiveControlIsNotChangedForAControlInAHiddenPanelOrADisabledOne)
{
    Tdlg_truck* dialog = new_dialog();
    auto* panel = dialog->add<TPanel>(0, 0, u"");
    // Owned by the dialog but placed in the panel. Its own visible flag stays set when the panel
    // is hidden, so the refusal has to come from looking at the parents.
    auto* edit = new TEdit(dialog);
    edit->SetParent(panel);
    // Gives the form a known active control first; otherwise a refused change could not be told
    // from one that was never made.
    dialog->setActiveControl(dialog->edit);
    panel->Hide();
    dialog->setActiveControl(edit);
    EXPECT_EQ(dialog->getActiveControl(), dialog->edit);
    // A disabled control counts like a hidden one; the form's own state is not asked.
    panel->Show();
    edit->SetEnabled(false);
    dialog->setActiveControl(edit);
    EXPECT_EQ(dialog->getActiveControl(), dialog->edit);
    edit->SetEnabled(true);
    // The form is still hidden here, yet the next call must succeed. If the walk up the parents
    // counted the form itself, no control could be chosen before the dialog is shown.
    ASSERT_FALSE(dialog->Visible());
    dialog->setActiveControl(edit);
    EXPECT_EQ(dialog->getActiveControl(), edit);
    // Null is a valid argument and clears the active control; it must not be refused like a hidden
    // control.
    dialog->setActiveControl(nullptr);
    EXPECT_EQ(dialog->getActiveControl(), nullptr);
}

TEST_F(WindowBaseTest, ActiveControlIsNotChangedForAHiddenEmbeddedPane)
{
    Tdlg_truck* dialog = new_dialog();
    // A pane is a form too, but not a top-level one: its own state counts like any control's.
    auto* pane = make_object<vcl_kv::Window>(m_plugin.get());
    // Having a parent is what turns the pane from a top-level form into an embedded one, and so
    // brings its own hidden state into the check.
    pane->SetParent(dialog);
    pane->Hide();
    dialog->setActiveControl(dialog->edit);
    // The VCL raises an exception when a form is told to activate a control that cannot take the
    // focus, so the refusal has to happen before that point and stay silent.
    EXPECT_NO_THROW(dialog->setActiveControl(pane));
    EXPECT_EQ(dialog->getActiveControl(), dialog->edit);
}

TEST_F(WindowBaseTest, AnEmbeddedPaneIsStyledWhenMadeAndOnEveryColourChange)
{
    // Host colour 0 is the one of a form without a Tag; a plain window takes colour 1.
    m_viewer.appearance().set_gui_color(0, 0x010203);
    // Colour 1 gets a value of its own, so a pane that read the wrong index would show it.
    m_viewer.appearance().set_gui_color(1, 0x0a0b0c);
    auto* pane = make_object<vcl_kv::Window>(m_plugin.get());
    m_plugin->registerWindow(pane);
    EXPECT_EQ(pane->Color(), TColor(0x010203));
    m_viewer.appearance().set_gui_color(0, 0x040506);
    m_plugin->on_gui_colors_change();
    EXPECT_EQ(pane->Color(), TColor(0x040506));

    // A dialog likewise, from the moment it is made.
    Tdlg_truck* dialog = new_dialog();
    // Colour 0 was changed before this dialog was made, so it must start with the present value
    // and not with the first one.
    EXPECT_EQ(dialog->Color(), TColor(0x040506));
    m_viewer.appearance().set_gui_color(0, 0x070809);
    m_plugin->on_gui_colors_change();
    EXPECT_EQ(dialog->Color(), TColor(0x070809));

    // Without the theme updater a pane keeps its own colour.
    vcl_kv::UpdateDesign* updater = vcl_kv::Window::updateDesign;
    // The updater is a static shared by all windows. It is null only while the pane is constructed
    // and is put back before the checks, so that later windows are styled again.
    vcl_kv::Window::updateDesign = nullptr;
    owned_object<vcl_kv::Window> plain = make_owned<vcl_kv::Window>(m_plugin.get());
    vcl_kv::Window::updateDesign = updater;
    // A bare form supplies the default colour to compare with, so the test does not depend on what
    // that colour is.
    TForm form(nullptr, 0);
    EXPECT_EQ(plain->Color(), form.Color());
}

TEST_F(WindowBaseTest, APaneLocalizesItsListsAndBarItemsAsWellAsItsCaptions)
{
    auto* pane = make_object<vcl_kv::Window>(m_plugin.get());
    m_plugin->registerWindow(pane);
    auto* label = new TLabel(pane);
    label->SetParent(pane);
    label->SetCaption(u"label.kind");
    auto* kind = new TComboBox(pane);
    kind->SetParent(pane);
    kind->Items()->Add(u"kind.flat");
    auto* colour = new TcxColorComboBox(pane);
    colour->SetParent(pane);
    colour->SetHint(u"hint.colour");
    auto* button = new TdxBarButton(pane);
    button->SetCaption(u"menu.copy");
    button->SetHint(u"hint.copy");
    // A menu item with an action's key: the part before the dot does not tie a key to a class.
    auto* item = new TMenuItem(pane);
    item->SetCaption(u"action.save");

    pane->localize();
    EXPECT_EQ(label->Caption(), UnicodeString(u"Rodzaj:"));
    EXPECT_EQ(kind->Items()->Strings(0), UnicodeString(u"Platforma"));
    EXPECT_EQ(button->Caption(), UnicodeString(u"Kopiuj"));
    EXPECT_EQ(button->Hint(), UnicodeString(u"Kopiuje zaznaczenie"));
    EXPECT_EQ(item->Caption(), UnicodeString(u"Zapisz"));
    // The localizer has translated the colour box's hint; it is not looked up a second time.
    EXPECT_EQ(colour->Hint(), UnicodeString(u"colour"));
    EXPECT_EQ(text_requests("colour"), 0u);
}

TEST_F(WindowBaseTest, PlainWindowTakesHostColourOneOnAColourChange)
{
    auto* window = make_object<vcl::Window>(m_plugin.get());
    m_plugin->registerWindow(window);
    // Set after the window was made, so only the colour change below can bring this value to the
    // window.
    m_viewer.appearance().set_gui_color(1, 0x123456);
    m_plugin->on_gui_colors_change();
    EXPECT_EQ(window->Color(), 0x123456);
}

namespace {

// Where a client point of a control on the form lies in a picture of the whole form.
TPoint in_picture(const TControl& control, const TForm& form, TPoint point)
{
    // Left and Top of the form are screen coordinates only while it is a top-level window. The
    // result counts from the outer corner of the window, frame and title included, as the painted
    // picture does.
    TPoint screen = control.ClientToScreen(point);
    return TPoint{screen.X - form.Left(), screen.Y - form.Top()};
}

// True when a pixel of the picture's rectangle is of another colour than the background.
bool has_ink(TCanvas& picture, const TRect& rect, TColor background)
{
    // A system colour such as clBtnFace holds an index and not a colour value, so it would differ
    // from every pixel. It is resolved to RGB before the comparison.
    TColor rgb = TColor(ColorToRGB(background));
    // Right and Bottom are exclusive, and an empty rectangle gives false.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (picture.Pixels(x, y) != rgb)
                return true;
    return false;
}

}

TEST_F(WindowBaseTest, LocalizedDialogPictureShowsItsTranslatedTexts)
{
    // Every character 6 pixels wide, so a text's length shows in the picture.
    test_support::FixedFontMetrics fixed;
    Tdlg_truck* dialog = new_dialog();
    dialog->localize();
    dialog->kind->SetItemIndex(0);
    std::string path = std::string(BRENSO_PICTURE_DIR) + "/localized_dialog.png";
    // Removes the picture of an earlier run, so the size check below cannot pass on an old file. A
    // missing file is no error here.
    std::filesystem::remove(path);
    ASSERT_TRUE(save_window_png(*dialog, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    EXPECT_EQ(dialog->Caption(), UnicodeString(u"Ciężarówka"));
    EXPECT_EQ(dialog->name->Caption(), UnicodeString(u"Nazwa ciężarówki:"));
    EXPECT_EQ(dialog->kind->Text(), UnicodeString(u"Platforma"));
    EXPECT_EQ(dialog->ok->Caption(), UnicodeString(u"OK"));
    EXPECT_EQ(dialog->cancel->Caption(), UnicodeString(u"Anuluj"));

    TBitmap image;
    // The bitmap has the size of the whole window and is painted from its corner, which is what
    // in_picture() counts from.
    image.SetSize(dialog->Width(), dialog->Height());
    dialog->PaintTo(image.Canvas(), 0, 0);
    TCanvas& picture = *image.Canvas();

    // The translated label is 17 characters wide, its key only 10: ink past the key's width
    // shows the translation was drawn, not only measured.
    EXPECT_EQ(dialog->name->Width(), 17 * 6);
    // The strip runs from 11 * 6 = 66 to 96 pixels, under the letters "rówki". The key label.name
    // would end at 60, so it could not leave ink there.
    TPoint label = in_picture(*dialog->name, *dialog, TPoint{11 * 6, 0});
    EXPECT_TRUE(has_ink(picture, TRect(label.X, label.Y, label.X + 5 * 6, label.Y + dialog->name->Height()), clBtnFace));

    // Each button draws its frame (the default one in the highlight colour) and its caption on a
    // face of the dialog's own colour: a button that painted nothing would leave the dialog's.
    TPoint okEdge = in_picture(*dialog->ok, *dialog, TPoint{0, dialog->ok->Height() / 2});
    EXPECT_EQ(picture.Pixels(okEdge.X, okEdge.Y), TColor(ColorToRGB(clHighlight)));
    TPoint cancelEdge = in_picture(*dialog->cancel, *dialog, TPoint{0, dialog->cancel->Height() / 2});
    EXPECT_EQ(picture.Pixels(cancelEdge.X, cancelEdge.Y), TColor(ColorToRGB(clGray)));
    for (TButton* button : {dialog->ok, dialog->cancel}) {
        // The caption is centred, so its box follows from its length: "Anuluj" takes 6 * 6 = 36
        // pixels and "OK" takes 12.
        int width = button->Caption().Length() * 6;
        TPoint text = in_picture(*button, *dialog, TPoint{(button->Width() - width) / 2, (button->Height() - 11) / 2});
        EXPECT_TRUE(has_ink(picture, TRect(text.X, text.Y, text.X + width, text.Y + 11), clBtnFace));
    }
    // "Platforma" has 9 characters, hence 54 pixels. Three rows are left out at the top and bottom
    // so that a border there is not taken for text. The key kind.flat is just as long, so the
    // check of Text() above is what proves the translation.
    TPoint chosen = in_picture(*dialog->kind, *dialog, TPoint{4, 0});
    EXPECT_TRUE(has_ink(picture, TRect(chosen.X, chosen.Y + 3, chosen.X + 9 * 6, chosen.Y + dialog->kind->Height() - 3),
                        clWindow));
}
