/*
 * Places windows, walks the controls of forms and containers, and wraps platform calls for
 * messages, shell lookups, drawing and canvas capture. The functions keep nothing between calls,
 * so they need no order. A null form, container or canvas is accepted: the function then does
 * nothing, answers null or -1, or shows its message without an owner. Drawing helpers put back the
 * pen or brush settings they change.
 */
#include "controls/FormHelpers.h"

#include "controls/KV_combo.h"
#include "controls/KV_multi_edit.h"
#include "controls/KV_standard_edit.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TScreen.h"
#include "platform/win/CodePages.h"
#include "platform/win/Desktop.h"
#include "platform/win/Drawing.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Files.h"
#include "platform/win/FrameControls.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/ShellItems.h"
#include "platform/vcl/TButtonControl.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TRadioButton.h"
#include "platform/win/WindowPositions.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <vector>

int get_center_x_left(int width, int area_width)
{
    int area = area_width == -1 ? Screen->Width() : area_width;
    // A window wider than the area gets a negative left, so it sticks out on both sides: 1000 in
    // 800 gives -100.
    return (area - width) / 2;
}

int get_center_y_top(int height, int area_height)
{
    int area = area_height == -1 ? Screen->Height() : area_height;
    return (area - height) / 2;
}

BOOL center_window(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    int x = (Screen->Width() - (rect.right - rect.left)) / 2;
    // A third of the free height, not half: a 600 high window on a 1080 high screen goes to 160.
    int y = (Screen->Height() - (rect.bottom - rect.top)) / 3;
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void resize_rect(TRect& dst, const TRect& src, int dx, int dy)
{
    // The new rectangle is complete before it is assigned, so dst and src may be the same object.
    dst = TRect(src.Left - dx, src.Top - dy, src.Right + dx, src.Bottom + dy);
}

TWinControl* get_next_dialog_control(TCustomForm* form, TWinControl* current, bool forward)
{
    if (form == nullptr)
        return nullptr;
    std::vector<TWinControl*> list;
    form->GetTabOrderList(list);
    int count = static_cast<int>(list.size());
    int start = -1;
    for (int i = 0; i < count; ++i)
        if (list[static_cast<std::size_t>(i)] == current)
            start = i;
    // Also covers an empty list, for which the modulo by count below would divide by zero.
    if (start < 0)
        return nullptr;
    int i = start;
    do {
        // Adding count - 1 steps back without going negative: from 0 of 4 it gives 3.
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        if (list[static_cast<std::size_t>(i)]->TabStop())
            return list[static_cast<std::size_t>(i)];
    } while (i != start);
    // The loop tests the start position last, so getting here means that no control in the list is
    // a tab stop, current included.
    return nullptr;
}

int get_active_radio(TGroupBox* group)
{
    if (group == nullptr)
        return -1;
    // Only direct children are looked at; a radio button inside a nested panel is not found.
    for (int i = 0; i < group->ControlCount(); ++i)
        if (auto* radio = dynamic_cast<TRadioButton*>(group->Controls(i)); radio != nullptr && radio->Checked())
            return static_cast<int>(radio->Tag());
    return -1;
}

void set_active_radio(TGroupBox* group, int tag)
{
    if (group == nullptr)
        return;
    for (int i = 0; i < group->ControlCount(); ++i)
        if (auto* radio = dynamic_cast<TRadioButton*>(group->Controls(i)); radio != nullptr && radio->Tag() == tag) {
            radio->SetChecked(true);
            return;
        }
}

void update_groupbox_size(TWinControl* container)
{
    if (container == nullptr)
        return;
    for (int i = 0; i < container->ControlCount(); ++i)
        if (auto* button = dynamic_cast<TButtonControl*>(container->Controls(i)))
            button->SetWidth(container->ClientWidth() - 4 - button->Left());
}

void set_insert_mode(TWinControl* container, bool on)
{
    if (container == nullptr)
        return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* child = container->Controls(i);
        // Descends into every windowed child before testing its type, so edits are reached through
        // panels and other containers at any depth.
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            set_insert_mode(windowed, on);
        if (auto* edit = dynamic_cast<KV_standard_edit*>(child))
            edit->set_insert_mode(on);
        else if (auto* multi = dynamic_cast<KV_multi_edit*>(child))
            multi->set_insert_mode(on);
        else if (auto* combo = dynamic_cast<KV_combo*>(child))
            combo->set_insert_mode(on);
    }
}

int show_message(int type, TCustomForm* form, const char* format, ...)
{
    char text[504] = "";
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        // Writes at most 503 characters and the closing zero, so longer text is cut and not
        // written past the buffer.
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
    }
    std::string caption;
    UINT flags = MB_OK;
    if (type == 0) {
        // MessageBoxA takes text in the system's ANSI code page, so the non-ASCII caption is
        // converted; the other caption is plain ASCII.
        caption = win::utf16_to_ansi(u"Błąd");
        flags = MB_ICONERROR | MB_OK;
    } else if (type == 1) {
        caption = "Uwaga";
        flags = MB_ICONQUESTION | MB_OKCANCEL;
    }
    return MessageBoxA(form != nullptr ? form->Handle() : nullptr, text, caption.c_str(), flags);
}

bool get_default_browser(UnicodeString& out, const UnicodeString& extension)
{
    // Cleared first, so that the early returns leave no old program name in out.
    out = UnicodeString();
    std::u16string ext = extension.c_str();
    if (ext.find(u'/') != std::u16string::npos || ext.find(u'\\') != std::u16string::npos ||
        ext.find(u"..") != std::u16string::npos)
        return false;
    char16_t folder[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0)
        return false;
    // A unique name of our own, and the probe created only where nothing is, so that nobody's file
    // is ever truncated or removed.
    char16_t base[MAX_PATH + 1] = {};
    // With 0 as its number the call also creates the file, which reserves the name. From then on
    // each way out has to delete base.
    if (GetTempFileNameW(folder, u"tmp", 0, base) == 0)
        return false;
    // The extension comes without its dot: "html" gives a name ending in ".tmp.html".
    std::u16string probe_name = std::u16string(base) + u"." + ext;
    HANDLE probe = probe_name.size() <= 263
                       ? CreateFileW(probe_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)
                       : INVALID_HANDLE_VALUE;
    if (probe == INVALID_HANDLE_VALUE) {
        DeleteFileW(base);
        return false;
    }
    char16_t program[MAX_PATH + 1] = {};
    // FindExecutableW looks the program up through an existing file, hence the probe; a result
    // above 32 means success.
    auto found = reinterpret_cast<std::uintptr_t>(FindExecutableW(probe_name.c_str(), u"", program));
    CloseHandle(probe);
    DeleteFileW(probe_name.c_str());
    DeleteFileW(base);
    out = UnicodeString(program);
    return found > 32 && out.Length() > 0;
}

bool browse_to_file(const UnicodeString& path)
{
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(path.c_str());
    if (item == nullptr)
        return false;
    // With a count of 0 the item itself is selected in its parent folder.
    HRESULT result = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
    return result == S_OK;
}

void draw_c_line(TCanvas* canvas, TColor colour, const TRect* rect)
{
    if (canvas == nullptr || rect == nullptr)
        return;
    // Only the colour is kept and restored; the canvas's drawing position stays at the line's end.
    TColor old = canvas->Pen()->Color();
    canvas->Pen()->SetColor(colour);
    canvas->MoveTo(rect->Left, rect->Top);
    canvas->LineTo(rect->Right, rect->Bottom);
    canvas->Pen()->SetColor(old);
}

void draw_button(TCanvas* canvas, bool down, const TRect& rect)
{
    if (canvas == nullptr)
        return;
    TColor old_colour = canvas->Brush()->Color();
    TBrushStyle old_style = canvas->Brush()->Style();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    HDC dc = canvas->Handle();
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    if (down) {
        DrawEdge(dc, &r, BDR_SUNKENINNER, BF_TOPLEFT);
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_BOTTOMRIGHT);
        // Moves in by one pixel, so that the second edge and the middle do not cover the outer
        // lines.
        InflateRect(&r, -1, -1);
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_TOPLEFT | BF_MIDDLE);
    } else {
        DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        // The rectangle shrinks past each line already drawn: 0, 0, 20, 10 becomes 0, 0, 19, 9 for
        // the top-left edge and 1, 1, 19, 9 for the inner edge and the middle.
        --r.right;
        --r.bottom;
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_TOPLEFT);
        ++r.left;
        ++r.top;
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_MIDDLE);
    }
    canvas->Brush()->SetColor(old_colour);
    canvas->Brush()->SetStyle(old_style);
}

TMemoryStream* take_png_from_canvas(TCanvas* canvas, const TRect* rect)
{
    if (canvas == nullptr || rect == nullptr)
        return nullptr;
    TBitmap bitmap;
    bitmap.SetSize(rect->Width(), rect->Height());
    // CAPTUREBLT also copies layered windows lying over the area, which SRCCOPY alone may leave
    // out.
    if (!BitBlt(bitmap.Canvas()->Handle(), 0, 0, rect->Width(), rect->Height(), canvas->Handle(), rect->Left,
                rect->Top, SRCCOPY | CAPTUREBLT))
        return nullptr;
    // Held by a unique_ptr until the PNG is written, so that a failed or raising save frees the
    // stream; release then hands it to the caller.
    auto stream = std::make_unique<TMemoryStream>();
    if (!bitmap.save_png(*stream))
        return nullptr;
    return stream.release();
}
