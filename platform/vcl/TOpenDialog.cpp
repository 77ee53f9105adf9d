/*
 * Runs the open and save dialogs as a question put to the application while a window exists for
 * the dialog. Execute sets up a closer, then calls ask, which creates the window if there is none
 * and passes the question on. The answer comes back in a local name and reaches the stored file
 * name only once it is accepted, so a cancelled dialog keeps the old one.
 */
#include "platform/vcl/TOpenDialog.h"

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/DialogItems.h"
#include "platform/win/MessageBoxes.h"

#include <functional>
#include <utility>

namespace {

// Every Execute ends with the window gone, however it leaves.
class WindowCloser {
public:
    explicit WindowCloser(std::function<void()> close) : m_close(std::move(close)) {}
    ~WindowCloser() { m_close(); }
    WindowCloser(const WindowCloser&) = delete;
    WindowCloser& operator=(const WindowCloser&) = delete;

private:
    std::function<void()> m_close;
};

}

TOpenDialog::~TOpenDialog() { close_window(); }

void TOpenDialog::WndProc(TMessage& message) { message.Result = 0; }

void TOpenDialog::close_window()
{
    if (m_handle == nullptr)
        return;
    // The handle is cleared before the window is destroyed, so a nested call returns at once and
    // Handle() is already null for messages sent during destruction.
    HWND window = std::exchange(m_handle, nullptr);
    DestroyWindow(window);
}

bool TOpenDialog::ask(CommonDialog kind, UnicodeString& chosen)
{
    // When a save dialog asks again, the window from the first question is still there and is used
    // as it is.
    if (m_handle == nullptr) {
        win::WindowParams params;
        params.parent = Application->Handle();
        params.text = (m_title.IsEmpty() ? m_filter : m_title).str();
        m_handle = win::create_window(params, [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
            TMessage message{msg, wParam, lParam, 0};
            WndProc(message);
            return message.Result;
        });
        if (const win::DialogTemplate* found = m_template.IsEmpty() ? nullptr : win::find_dialog_template(m_template.str()))
            win::create_dialog_items(m_handle, *found);
        SendMessageW(m_handle, WM_SHOWWINDOW, TRUE, 0);
    }
    FileDialogQuestion question{kind, m_title.IsEmpty() ? m_filter : m_title, m_handle, m_file_name, m_filter_index};
    // On cancel neither the chosen name nor the filter index is changed.
    if (!Application->ask_file_dialog(question))
        return false;
    chosen = question.fileName;
    m_filter_index = question.filterIndex;
    return true;
}

UnicodeString TOpenDialog::with_default_ext(const UnicodeString& name) const
{
    if (m_default_ext.IsEmpty() || name.IsEmpty() || !ExtractFileExt(name).IsEmpty())
        return name;
    return name + u"." + m_default_ext;
}

bool TOpenDialog::Execute()
{
    WindowCloser closer([this] { close_window(); });
    UnicodeString chosen;
    if (!ask(CommonDialog::Open, chosen))
        return false;
    // An existing file named "notes" is opened as "notes"; if there is none and the default
    // extension is "xml", the name becomes "notes.xml".
    if (!FileExists(chosen))
        chosen = with_default_ext(chosen);
    m_file_name = chosen;
    return true;
}

bool TSaveDialog::Execute()
{
    WindowCloser closer([this] { close_window(); });
    for (;;) {
        UnicodeString chosen;
        if (!ask(CommonDialog::Save, chosen))
            return false;
        // The extension goes on before the existence check, so the question about replacing
        // concerns the name that will be stored.
        chosen = with_default_ext(chosen);
        if (Options().Contains(ofOverwritePrompt) && FileExists(chosen)) {
            UnicodeString text = chosen + u" already exists.\nDo you want to replace it?";
            UnicodeString caption = Title().IsEmpty() ? UnicodeString(u"Save As") : Title();
            // Any answer but yes asks for a file again; the rejected name is dropped, but the
            // filter chosen with it stays.
            if (Application->MessageBox(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES)
                continue;
        }
        SetFileName(chosen);
        return true;
    }
}
