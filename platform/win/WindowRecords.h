#pragma once
// Windows without a screen: a window handle names a record with its procedure, its parent or
// owner, its styles and its text. Messages are sent to the procedure at once or posted to the
// thread's queue; timers put WM_TIMER into the queue when they are due by the platform clock.
// A handle the platform did not create (the host's own window) is foreign: it can be named as a
// parent or owner, but IsWindow answers false for it and messages to it are dropped.

#include "platform/win/Messages.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win {
// One scroll bar of a window, as SetScrollInfo leaves it.
struct ScrollBarState {
    int min{0};
    int max{0};
    UINT page{0};
    int pos{0};
    // The thumb's place while the user drags it.
    int trackPos{0};
};
}

// A window's procedure as the platform calls it.
using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

struct HWND__ {
    WindowProcedure procedure;
    HWND parent{nullptr};  // the containing window of a child window (WS_CHILD)
    HWND owner{nullptr};   // the window a top-level window stays above
    DWORD style{0};
    DWORD exStyle{0};
    std::u16string text;
    // The child windows in the order they were made, linked through the children themselves.
    HWND firstChild{nullptr};
    HWND lastChild{nullptr};
    HWND previousSibling{nullptr};
    HWND nextSibling{nullptr};
    // The horizontal (SB_HORZ) and vertical (SB_VERT) scroll bars.
    win::ScrollBarState scrollBars[2];
    // What InvalidateRect asked to repaint, in client coordinates, until ValidateRect.
    bool invalidAll{false};
    std::vector<RECT> invalid;
    // The class styles (CS_OWNDC: the window paints on a surface of its own, WindowPainting.h).
    UINT classStyle{0};
    // That surface, kept between paints; freed with the record.
    std::shared_ptr<void> surface;
    // The control id of a dialog's child window (GetDlgItem).
    int id{0};
};

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
constexpr UINT USER_TIMER_MINIMUM = 10;

// Show states of a window's placement.
constexpr UINT SW_SHOWMINIMIZED = 2;
constexpr UINT SW_SHOWMAXIMIZED = 3;

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;  // the rectangle the window has when shown normally
};

// The window layer above keeps the geometry of windows, so GetWindowPlacement asks the window
// itself with this message: lParam points to the WINDOWPLACEMENT to fill, and a window that has
// a placement answers 1.
constexpr UINT WM_PLATFORM_GETPLACEMENT = 0x03F0;

typedef void (*TIMERPROC)(HWND, UINT, std::uintptr_t, DWORD);

namespace win {

// The window creation parameters: `parent` is the parent of a WS_CHILD window and the owner of
// any other.
struct WindowParams {
    DWORD style{0};
    DWORD exStyle{0};
    HWND parent{nullptr};
    std::u16string text;
    UINT classStyle{0};
    int id{0};
};

// Creates a record and sends it WM_CREATE.
HWND create_window(const WindowParams& params, WindowProcedure procedure);
// The number of messages posted and not yet taken from the queue.
std::size_t posted_message_count();

// The window that queued input goes to is chosen when the message is taken from the queue, as
// the system does, so that a capture or focus taken meanwhile counts: the focus window, or the
// window that takes the pointer. The thread's key state (GetKeyState) follows the message then.
enum class InputTarget { Focus, Pointer };
void post_input(InputTarget target, UINT message, WPARAM wParam, LPARAM lParam, POINT screen);
// Answers the window that takes mouse input at the screen point (the capture window when there
// is one) and the point in its client area; null, and the input reaches no window. The window
// layer above installs it, since it knows where windows lie.
using PointerTargetFinder = HWND (*)(POINT screen, POINT* client);
void set_pointer_target_finder(PointerTargetFinder finder);

}

BOOL IsWindow(HWND window);
// Sends WM_DESTROY to the window's children, then to it, and frees the records.
BOOL DestroyWindow(HWND window);
// The parent of a child window, or the owner of a top-level one.
HWND GetParent(HWND window);
// The owner, the first child, or the next or previous sibling among the parent's children.
HWND GetWindow(HWND window, UINT command);
LONG GetWindowLongW(HWND window, int index);
// The window's show state and its normal rectangle, also while it is minimised or maximised.
// FALSE for a window that does not exist or keeps no placement, or a length that is not
// sizeof(WINDOWPLACEMENT).
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
LONG SetWindowLongW(HWND window, int index, LONG value);

// Calls the window's procedure now; 0 for a window that does not exist.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message; FALSE for a handle that names no window. A null handle posts a thread message.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posted messages first, in order, then keyboard and mouse input, in order; then WM_PAINT of a
// window of its own surface (CS_OWNDC) that has something invalid; then WM_TIMER of a timer that
// is due. FALSE when none.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Hands the message to its window's procedure; messages of destroyed windows are dropped. What a
// window leaves invalid after its WM_PAINT is validated, as the default procedure does. A button
// press in a top-level window that is not the active one first sends it WM_MOUSEACTIVATE; the
// window is activated (WA_CLICKACTIVE) when it answers MA_ACTIVATE or MA_ACTIVATEANDEAT, and
// the press is dropped for the two "eat" answers.
LRESULT DispatchMessageW(const MSG* message);

// Moves the keyboard focus, with WM_KILLFOCUS to the window losing it and WM_SETFOCUS to the one
// gaining it; answers the window that had it.
HWND SetFocus(HWND window);
HWND GetFocus();

// Makes the top-level window the active one, with WM_ACTIVATE (WA_INACTIVE) to the window that
// was active and WM_ACTIVATE (WA_ACTIVE) to the new one; nothing is sent when it already is.
// Null leaves no window active. Answers the window that was active.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// Sends the mouse messages to the window, wherever the pointer is, until ReleaseCapture; the
// window losing the capture gets WM_CAPTURECHANGED. Answers the window that had it.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Starts or restarts timer `id` of the window, due every `elapse` milliseconds (at least
// USER_TIMER_MINIMUM); answers the id, or 0 for a window that does not exist.
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapse, TIMERPROC function);
BOOL KillTimer(HWND window, std::uintptr_t id);
