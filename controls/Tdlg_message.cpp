/*
 * Builds a modal message box in code, shows it and turns the pressed button into a result code.
 * MessageBoxKV, called directly or through the hook, makes a new dialog for a single Execute.
 * Execute sets icon, colour and font first, then makes the buttons, then the message labels,
 * because the later steps measure with what the earlier ones set. FormShow finishes the layout
 * once the labels can wrap, and ButtonClick ends the modal loop. Buttons and labels are only ever
 * appended, so one dialog serves one Execute. WndProc hands screen readers an accessibility object
 * that the destructor detaches.
 */
#include "controls/Tdlg_message.h"

#include "common/Localization.h"
#include "common/MessageBoxKV.h"
#include "controls/WindowKit.h"
#include "controls/KV_FONT.h"
#include "controls/KV_Panel.h"
#include "controls/MessageBoxAccessible.h"
#include "platform/vcl/FontMetrics.h"
#include "platform/vcl/OwnedObject.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/ControlMessages.h"
#include "platform/win/Drawing.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/WinEvents.h"

#include <algorithm>
#include <typeinfo>

namespace {

constexpr TColor kNoColour = 0x1FFFFFFF;
// A 100 pixel button and an 8 pixel gap; PrepareButtons shifts the neighbours of a wider one.
constexpr int kButtonStep = 108;
constexpr int kRowStep = 33;
constexpr int kMessageBorder = 12;

struct StandardButton {
    const char16_t* caption;
    int result;
};

// The standard buttons of a button set. Sets the box does not know show one OK button.
std::vector<StandardButton> standard_set(int set)
{
    switch (set) {
    case 1:
        return {{u"OK", IDOK}, {u"Anuluj", IDCANCEL}};
    case 3:
        return {{u"Tak", IDYES}, {u"Nie", IDNO}, {u"Anuluj", IDCANCEL}};
    case 4:
        return {{u"Tak", IDYES}, {u"Nie", IDNO}};
    default:
        return {{u"OK", IDOK}};
    }
}

// Tags up to 9 are result codes themselves, while extra buttons are tagged from 10 and count down:
// tag 6 gives 6, tag 10 gives 9 - 10 = -1 and tag 12 gives -3.
int result_of_tag(NativeInt tag) { return tag <= 9 ? static_cast<int>(tag) : static_cast<int>(9 - tag); }

MessageBoxKVFunction g_previous_hook = nullptr;

// Builds the string that SplitStringList takes apart again: entries A, empty and C become A||C, so
// an empty entry keeps its position. A null list, an empty list and a list of one empty entry all
// give an empty text.
UnicodeString joined(const TStrings* list)
{
    UnicodeString text;
    if (list == nullptr)
        return text;
    for (int i = 0; i < list->Count(); ++i) {
        if (i > 0)
            text += u"|";
        text += list->Strings(i);
    }
    return text;
}

int hooked_box(const UnicodeString& text, const UnicodeString& caption, UINT flags, const TStrings* button_names,
               const TStrings* button_texts, bool* flag)
{
    // The joined strings are locals, so their pointers stay good until MessageBoxKV returns, which
    // is after the box has closed.
    UnicodeString extra = joined(button_names);
    UnicodeString texts = joined(button_texts);
    return MessageBoxKV(text.c_str(), caption.c_str(), static_cast<int>(flags), extra.IsEmpty() ? nullptr : extra.c_str(),
                        texts.IsEmpty() ? nullptr : texts.c_str(), flag);
}

}

int MessageBoxKV(const char16_t* text, const char16_t* caption, int flags, const char16_t* extra_buttons,
                 const char16_t* button_texts, bool* dont_show)
{
    auto dialog = make_owned<Tdlg_message>();
    // The check box has to be visible before Execute, because the layout reads its visibility to
    // widen the box to at least 400 and to centre the check box.
    if (dont_show != nullptr)
        dialog->check_dont_show->Show();
    int result = dialog->Execute(caption, text, flags, extra_buttons, button_texts, kNoColour);
    if (dont_show != nullptr)
        *dont_show = dialog->check_dont_show->Checked();
    return result;
}

void install_message_box_kv() { g_previous_hook = set_message_box_kv(&hooked_box); }

void uninstall_message_box_kv() { set_message_box_kv(g_previous_hook); }

Tdlg_message::Tdlg_message()
{
    build_form();
    check_dont_show->SetCaption(GetLocalizationText(TXT_CHECK_DONT_SHOW_AGAIN));
}

Tdlg_message::~Tdlg_message()
{
    if (m_accessible != nullptr) {
        // A client may still hold the object: it must never reach the freed dialog.
        m_accessible->dialog_gone();
        // Gives up the one reference taken when WndProc made the object; clients may hold others,
        // so it is not deleted outright.
        static_cast<IAccessible*>(m_accessible)->Release();
        m_accessible = nullptr;
    }
    // Buttons and labels have no owner: they leave their panels before the panels go.
    m_buttons.clear();
    m_labels.clear();
}

void Tdlg_message::build_form()
{
    SetName(u"dlg_message");
    SetBorderStyle(bsDialog);
    SetBorderIcons({biSystemMenu});
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    SetClientWidth(251);
    SetClientHeight(103);
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnActivate = [this](TObject* sender) { FormActivate(sender); };

    // Only a left-aligned panel is sized by its width. For the others the height counts, and
    // alClient overrides whatever size is passed, hence the 0 for pnl_message.
    auto panel = [this](TWinControl* parent, const char16_t* name, TAlign align, int size) {
        auto* made = make_named<KV_Panel>(this, name);
        made->SetParent(parent);
        made->SetBevelOuter(bvNone);
        made->SetCaption(UnicodeString());
        made->SetAlign(align);
        if (align == alLeft)
            made->SetWidth(size);
        else
            made->SetHeight(size);
        return made;
    };
    pnl_btns = panel(this, u"pnl_btns", alBottom, 20);
    pnl_btns->SetTag(2);
    check_dont_show = make_named<TCheckBox>(this, u"check_dont_show");
    check_dont_show->SetParent(pnl_btns);
    check_dont_show->SetBounds(9, 0, 179, 20);
    check_dont_show->SetVisible(false);
    pnl_main = panel(this, u"pnl_main", alTop, 56);
    pnl_icon = panel(pnl_main, u"pnl_icon", alLeft, 56);
    pnl_icon->SetBorderWidth(kMessageBorder);
    image = make_named<TImage>(this, u"image");
    image->SetParent(pnl_icon);
    image->SetBounds(12, 12, 32, 32);
    image->SetAutoSize(true);
    pnl_message = panel(pnl_main, u"pnl_message", alClient, 0);
    pnl_message->SetBorderWidth(kMessageBorder);
    pnl_space = panel(pnl_message, u"pnl_space", alTop, 1);
    pnl_line = panel(this, u"pnl_line", alBottom, 2);
    pnl_line->SetBevelOuter(bvLowered);
}

int Tdlg_message::Execute(const char16_t* caption, const char16_t* text, int flags, const char16_t* extra_buttons,
                          const char16_t* button_texts, TColor colour)
{
    // With flags 0x24 the icon bits are 0x20, a question, and the button set is 4, yes and no.
    SetDialogIcon(flags & 0xF0);
    SetCaption(caption != nullptr ? caption : u"");
    if (colour != kNoColour) {
        SetColor(colour);
        UpdateControlsParentColor(this, colour);
    }
    ResetFont();
    m_buttons_width = PrepareButtons(flags & 0x0F, extra_buttons, button_texts);
    m_message_width = PrepareMessage(text, m_buttons_width);
    if (check_dont_show->Visible())
        check_dont_show->SetTop((pnl_btns->Height() - check_dont_show->Height()) / 2);
    // 1 is the modal result ButtonClick sets for every button, after it has put the actual answer
    // in m_result.
    if (ShowModal() == 1)
        return m_result;
    // Closed without a button: the cancel button answers.
    m_result = cancel_result();
    return m_result;
}

int Tdlg_message::cancel_result() const
{
    return m_cancel_button != nullptr ? result_of_tag(m_cancel_button->Tag()) : IDCANCEL;
}

void Tdlg_message::ButtonClick(TObject* sender)
{
    auto* button = dynamic_cast<TButton*>(sender);
    if (button == nullptr)
        return;
    m_result = result_of_tag(button->Tag());
    if (ModalResult() == mrNone)
        SetModalResult(1);
}

std::unique_ptr<TStringList> Tdlg_message::SplitStringList(const char16_t* text, char16_t separator)
{
    auto list = std::make_unique<TStringList>();
    if (text == nullptr || *text == 0)
        return list;
    std::u16string piece;
    for (const char16_t* c = text; *c != 0; ++c) {
        if (*c == separator) {
            list->Add(UnicodeString(piece));
            piece.clear();
        } else
            piece += *c;
    }
    list->Add(UnicodeString(piece));
    return list;
}

std::unique_ptr<TStringList> Tdlg_message::PrepareButtonNames(const char16_t* text, int count)
{
    auto list = SplitStringList(text, u'|');
    // The padding makes Strings(i) valid for every i below count, however few captions came: Tak
    // with a count of 3 becomes Tak and three empty entries.
    for (int i = 0; i < count; ++i)
        list->Add(UnicodeString());
    return list;
}

void Tdlg_message::MoveButtons(int dx)
{
    for (auto& button : m_buttons)
        button->SetLeft(button->Left() + dx);
}

int Tdlg_message::GetIconId(int icon_bits)
{
    // The four bits are compared as one value, so a mix such as 0x50 matches no case and gets no
    // icon.
    switch (icon_bits & 0xF0) {
    case 0x10:
        return 32513;
    case 0x20:
        return 32514;
    case 0x30:
        return 32515;
    case 0x40:
        return 32516;
    default:
        return 0;
    }
}

void Tdlg_message::SetDialogIcon(int icon_bits)
{
    int id = GetIconId(icon_bits);
    if (id == 0) {
        pnl_icon->Hide();
        return;
    }
    image->Picture()->Icon()->SetHandle(LoadIconW(nullptr, MAKEINTRESOURCEW(id)));
}

void Tdlg_message::ResetFont()
{
    NONCLIENTMETRICSW metrics{};
    // The call fails unless the structure states its size; on failure the form keeps the font it
    // has.
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return;
    const LOGFONTW& lf = metrics.lfMessageFont;
    TFont font;
    font.SetName(UnicodeString(std::u16string(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0'))));
    font.SetHeight(lf.lfHeight);
    TFontStyles style;
    if (lf.lfWeight >= FW_BOLD)
        style << fsBold;
    if (lf.lfItalic != 0)
        style << fsItalic;
    font.SetStyle(style);
    font.SetColor(clWindowText);
    SetFont(&font);
}

void Tdlg_message::UpdateControlsParentColor(TWinControl* control, TColor colour)
{
    if (control == nullptr)
        return;
    // The walk goes down only through panels it colours: a control it passes over keeps its
    // colour, and so does everything inside it.
    for (int i = 0; i < control->ControlCount(); ++i) {
        auto* panel = dynamic_cast<TPanel*>(control->Controls(i));
        // Only the platform's own panel class, not the classes derived from it.
        if (panel == nullptr || typeid(*panel) != typeid(TPanel))
            continue;
        panel->SetColor(colour);
        UpdateControlsParentColor(panel, colour);
    }
}

int Tdlg_message::caption_width(const UnicodeString& caption)
{
    KV_FONT* fonts = screen_fonts();
    TEXT_ELEM* elem = screen_elem();
    if (fonts == nullptr || elem == nullptr || fonts[elem->font].font == nullptr)
        return FontMetrics::text_extent(*Font(), caption).cx;
    // The library's element font, measured on a context of its own.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(1, 1);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HGDIOBJ old_font = SelectObject(dc, fonts[elem->font].font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, caption.c_str(), caption.Length(), &size);
    // Both old objects go back before anything is deleted, as a bitmap still selected into a
    // context cannot be deleted. The font belongs to the library's table and stays.
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return size.cx;
}

std::unique_ptr<TButton> Tdlg_message::CreateButton(int index, int standard_count, int set, const TStringList& extra,
                                                    const TStringList& texts)
{
    auto button = std::make_unique<TButton>(nullptr);
    button->SetName(UnicodeString(u"Btn") + IntToStr(index + 1));
    button->SetParent(pnl_btns);
    // Without a modal result of its own the button cannot close the form by itself; the click goes
    // through ButtonClick, which stores the code first.
    button->SetModalResult(mrNone);
    // The first button is the default until a caption marked with $ takes over; with several marks
    // the last one wins.
    if (index == 0)
        m_default_button = button.get();

    UnicodeString caption;
    if (index < standard_count) {
        StandardButton standard = standard_set(set)[static_cast<size_t>(index)];
        button->SetTag(standard.result);
        caption = texts.Strings(index);
        if (caption.IsEmpty())
            caption = standard.caption;
        m_last_standard = button.get();
    } else {
        int k = index - standard_count;
        caption = extra.Strings(k);
        button->SetTag(10 + k);
    }
    // Each prefix is looked for once, in this order.
    if (caption.SubString(1, 1) == u"#") {
        caption.Delete(1, 1);
        m_cancel_button = button.get();
    }
    if (caption.SubString(1, 1) == u"$") {
        caption.Delete(1, 1);
        m_default_button = button.get();
    }
    if (caption.SubString(1, 1) == u"~") {
        caption.Delete(1, 1);
        SendMessageW(button->Handle(), BCM_SETSHIELD, 0, 1);
    }
    button->SetCaption(caption);

    int count = standard_count + extra.Count();
    int per_row = count == 4 ? 2 : 3;
    int first = 8;
    int rem = count % 3;
    // Centres an incomplete last row below full rows of three. With five buttons rem is 2, so the
    // last two start from 8 + 108 / 2 = 62 and get the lefts 62 and 170; with seven the last one
    // sits at 8 + 216 / 2 = 116, the middle column.
    if (count >= 5 && rem > 0 && index / 3 == count / 3)
        first = 8 + ((3 - rem) * kButtonStep) / 2;
    button->SetBounds(first + (index % per_row) * kButtonStep, 8 + (index / per_row) * kRowStep,
                      std::max(caption_width(caption) + 8, 100), 25);
    button->OnClick = [this](TObject* sender) { ButtonClick(sender); };
    return button;
}

int Tdlg_message::PrepareButtons(int set, const char16_t* extra_buttons, const char16_t* button_texts)
{
    std::unique_ptr<TStringList> extra = SplitStringList(extra_buttons, u'|');
    std::unique_ptr<TStringList> texts = PrepareButtonNames(button_texts, 3);
    int standard_count = static_cast<int>(standard_set(set).size());
    int count = extra->Count() + standard_count;
    for (int i = 0; i < count; ++i)
        m_buttons.push_back(CreateButton(i, standard_count, set, *extra, *texts));

    // Without a # mark the last standard button becomes the cancel button: Anuluj in set 3, Nie in
    // set 4, OK in set 0.
    if (m_cancel_button == nullptr)
        m_cancel_button = m_last_standard;
    // Set only now, because a later caption's mark may still move either role while the buttons
    // are being made.
    for (auto& button : m_buttons) {
        button->SetCancel(button.get() == m_cancel_button);
        button->SetDefault(button.get() == m_default_button);
    }
    int lowest = 0, rightmost = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        TButton& button = *m_buttons[i];
        if (i > 0) {
            const TButton& before = *m_buttons[i - 1];
            // A button wider than 100 pushes its right neighbour: at left 8 and 150 wide it moves
            // the one at 116 to 166. Going from left to right carries the shift through the whole
            // row.
            if (button.Top() == before.Top() && button.Left() < before.Left() + before.Width() + 8)
                button.SetLeft(before.Left() + before.Width() + 8);
        }
        lowest = std::max(lowest, button.Top());
        rightmost = std::max(rightmost, button.Left());
    }
    pnl_btns->SetHeight(lowest + kRowStep);
    // The last column's left edge plus one step, so three plain buttons need 224 + 108 = 332, plus
    // whatever the client area has beyond the panel.
    return rightmost + kButtonStep + (ClientWidth() - pnl_btns->Width());
}

int Tdlg_message::PrepareMessage(const char16_t* text, int buttons_width)
{
    m_text = text != nullptr ? text : u"";
    std::unique_ptr<TStringList> lines = SplitStringList(text, u'\n');
    while (lines->Count() > 0 && lines->Strings(lines->Count() - 1).IsEmpty())
        lines->Delete(lines->Count() - 1);
    // A message without any text still shows one (empty) line, so the layout has a line to follow.
    if (lines->Count() == 0)
        lines->Add(UnicodeString());

    int widest = 0;
    for (int i = 0; i < lines->Count(); ++i) {
        auto label = std::make_unique<TLabel>(nullptr);
        label->SetName(UnicodeString(u"Txt") + IntToStr(i + 1));
        label->SetParent(pnl_message);
        label->SetWordWrap(false);
        label->SetBounds(kMessageBorder, kMessageBorder, 1, 1);
        label->SetParentFont(true);
        label->SetCaption(lines->Strings(i));
        widest = std::max(widest, label->Width());
        m_labels.push_back(std::move(label));
    }

    // The limits apply in order, later ones winning: half the desktop, at least the buttons, at
    // most 520, at least 400 with the check box. A widest line of 700 beside a 56 pixel icon panel
    // makes 700 + 24 + 56 = 780, which half of a 1920 desktop allows and 520 then cuts.
    int width = widest + 2 * pnl_message->BorderWidth() + (ClientWidth() - pnl_message->Width());
    width = std::min(width, Screen->DesktopWidth() / 2);
    width = std::min(std::max(width, buttons_width), 520);
    if (check_dont_show->Visible())
        width = std::max(width, 400);
    SetClientWidth(width);

    int top = pnl_space->Top() + pnl_space->Height() + 1;
    // Second pass, now that the client width is fixed: the labels are set to wrap and stacked with
    // alTop. Each first gets a top below the one before it, since alTop controls are placed by
    // their position and the lines could otherwise change order.
    for (auto& label : m_labels) {
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetBounds(label->Left(), top, 1, 1);
        label->SetAlign(alTop);
        top = label->Top() + label->Height() + 1;
    }
    return width;
}

void Tdlg_message::FormShow(TObject*)
{
    // The labels have their final widths by now, so auto-size gives each the height of its wrapped
    // text, which the measurements below need.
    for (auto& label : m_labels)
        label->SetAutoSize(true);
    // Shown without Execute there are no lines: the layout then starts below the spacer.
    int border = pnl_message->BorderWidth();
    int e = m_labels.empty() ? pnl_space->Top() + pnl_space->Height() + border
                             : m_labels.back()->Top() + m_labels.back()->Height() + border;
    // A last label at top 13 and 15 high gives e = 13 + 15 + 12 = 40, and 40 + 24 = 64 outgrows a
    // 56 pixel icon panel, so the main panel becomes 64 high. Shorter text keeps the icon panel's
    // height and is lowered through the spacer instead.
    if (e + 2 * border >= pnl_icon->Height())
        pnl_main->SetHeight(e + 2 * border);
    else {
        pnl_main->SetHeight(pnl_icon->Height());
        pnl_space->SetHeight(std::max(1, (image->Height() - e) / 2 + pnl_icon->BorderWidth() - border));
    }
    // Moves the buttons to the right edge of a box wider than they need: for 332 in a client width
    // of 520 each moves by 188, the first from 8 to 196.
    if (m_buttons_width < m_message_width)
        MoveButtons(ClientWidth() - m_buttons_width);
    SetClientHeight(pnl_btns->Height() + pnl_main->Height());
    set_active_control(m_default_button);
}

void Tdlg_message::FormActivate(TObject*)
{
    // A screen reader reads the box again when it comes back.
    announce_message_box(Handle());
}

void Tdlg_message::WndProc(TMessage& message)
{
    if (message.Msg != WM_GETOBJECT) {
        TSizeForm::WndProc(message);
        return;
    }
    message.Result = 0;
    // The object id is a negative 32-bit number, so only the low 32 bits are compared; the upper
    // half of a 64-bit LParam need not match.
    if (static_cast<LONG>(message.LParam) != OBJID_CLIENT)
        return;
    if (m_accessible == nullptr) {
        // Stored before the announcement, so that a further WM_GETOBJECT finds this object instead
        // of making a second one.
        m_accessible = new MessageBoxAccessible(this);
        announce_message_box(Handle());
    }
    message.Result = LresultFromObject(IID_IAccessible, message.WParam, static_cast<IAccessible*>(m_accessible));
}
