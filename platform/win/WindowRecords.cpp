/*
 * Keeps the window records, the message queue, the timers and the focus, capture and active window
 * in one state made on first use. PostMessageW and post_input append to the queue, PeekMessageW
 * picks from it or makes up WM_PAINT and WM_TIMER on the spot, and DispatchMessageW passes the
 * result to SendMessageW, which calls the procedure directly. A procedure can call back into these
 * functions and even destroy windows, so several of them check handles or state again after a
 * send. Nothing here takes a lock, so callers have to stay on one thread.
 */
#include "platform/win/WindowRecords.h"

#include "platform/win/Accessibility.h"
#include "platform/win/Activation.h"
#include "platform/win/Clock.h"
#include "platform/win/Desktop.h"
#include "platform/win/EnabledWindows.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct Timer {
    HWND window;
    std::uintptr_t id;
    UINT elapse;
    // The GetTickCount64 value from which the timer counts as due.
    std::uint64_t due;
};

struct Queued {
    MSG message;
    // Made by the keyboard or mouse: the thread's key state follows it when it is taken.
    bool input{false};
    // Input whose window is still to be chosen.
    bool unbound{false};
    // Read only while `unbound` is set; a posted message keeps the window it was given.
    win::InputTarget target{win::InputTarget::Focus};
};

struct WindowSystem {
    std::unordered_set<HWND> windows;
    std::deque<Queued> queue;
    std::vector<Timer> timers;
    HWND focus{nullptr};
    HWND capture{nullptr};
    HWND active{nullptr};
    // When each window last became the active one, counted over all windows.
    std::uint64_t activations{0};
    // DestroyWindow removes a window's entry; a window that was never active has none.
    std::unordered_map<HWND, std::uint64_t> activated;
    win::PointerTargetFinder pointer_target{nullptr};
};

// Objects with static lifetime may still destroy their windows at exit, so the state outlives
// the static objects of this file; it is freed once the module is being unloaded (or the
// program ends) and its last window is gone, so a plug-in unloaded by its host leaves nothing.
WindowSystem* g_state = nullptr;
bool g_unloading = false;

WindowSystem& system_state()
{
    if (g_state == nullptr)
        g_state = new WindowSystem;
    return *g_state;
}

// Called both when this file's statics are destroyed and after each destroyed window, because
// either can come last.
void release_if_unused()
{
    if (g_unloading && g_state != nullptr && g_state->windows.empty()) {
        delete g_state;
        g_state = nullptr;
    }
}

struct UnloadGuard {
    UnloadGuard() = default;
    UnloadGuard(const UnloadGuard&) = delete;
    UnloadGuard& operator=(const UnloadGuard&) = delete;
    ~UnloadGuard()
    {
        g_unloading = true;
        release_if_unused();
    }
};
UnloadGuard g_unload_guard;

// A low and high of 0 accept every message; otherwise both ends are inclusive, so WM_TIMER to
// WM_TIMER lets only timers through.
bool in_filter(UINT message, UINT low, UINT high) { return (low == 0 && high == 0) || (message >= low && message <= high); }

// Chooses the window of queued input now that it is about to be seen.
void bind(Queued& entry)
{
    if (!entry.unbound)
        return;
    // Binding happens once: input seen with PM_NOREMOVE, or passed over by a filter, keeps the
    // window chosen then, even if the focus or capture moves later.
    entry.unbound = false;
    MSG& m = entry.message;
    if (entry.target == win::InputTarget::Focus) {
        m.hwnd = system_state().focus;
        // The entry stays in the queue with a null window, so it is still taken in its turn, and
        // DispatchMessageW then drops it.
        if (m.hwnd != nullptr && !win::takes_input(m.hwnd))
            m.hwnd = nullptr;
        return;
    }
    POINT client{0, 0};
    win::PointerTargetFinder finder = system_state().pointer_target;
    // The finder's client point replaces the lParam given to post_input; without a finder the
    // window is null and the point is 0, 0.
    m.hwnd = finder != nullptr ? finder(m.pt, &client) : nullptr;
    m.lParam = MAKELPARAM(client.x, client.y);
    // A click into a window that a modal one has disabled reaches nothing.
    if (m.hwnd != nullptr && !win::takes_input(m.hwnd))
        m.hwnd = nullptr;
}

// Makes `window` the active window; `how` is the WM_ACTIVATE code it gets.
HWND activate(HWND window, WPARAM how)
{
    WindowSystem& state = system_state();
    HWND previous = state.active;
    if (window == previous || (window != nullptr && !win::takes_input(window)))
        return previous;
    // Switched before either message goes out, so a procedure that calls GetActiveWindow already
    // sees the new window.
    state.active = window;
    // The latest activation gets the highest number: activating A, B and A again leaves A at 3 and
    // B at 2.
    if (IsWindow(window))
        state.activated[window] = ++state.activations;
    if (IsWindow(previous))
        SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    // The handler of the losing window may have activated another window or destroyed this one;
    // the message would then be out of date.
    if (IsWindow(window) && state.active == window)
        SendMessageW(window, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
    return previous;
}

// The window of a click, walked up to the window without a parent record.
HWND top_level(HWND window)
{
    // Reads the record, so the handle must name a live window. A foreign parent ends the walk, and
    // its child then counts as top-level.
    while ((window->style & WS_CHILD) != 0 && IsWindow(window->parent))
        window = window->parent;
    return window;
}

bool is_button_press(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Appends at the end, so firstChild stays the oldest. With A and B present, adding C points C back
// to B, B on to C, and lastChild to C.
void link_child(HWND parent, HWND child)
{
    child->previousSibling = parent->lastChild;
    if (parent->lastChild != nullptr)
        parent->lastChild->nextSibling = child;
    else
        parent->firstChild = child;
    parent->lastChild = child;
}

// On each side the neighbour, or the parent's end pointer where there is no neighbour, is made to
// skip the child: taking B out of A, B, C joins A and C, and taking out an only child leaves both
// ends null.
void unlink_child(HWND parent, HWND child)
{
    (child->previousSibling != nullptr ? child->previousSibling->nextSibling : parent->firstChild) = child->nextSibling;
    (child->nextSibling != nullptr ? child->nextSibling->previousSibling : parent->lastChild) = child->previousSibling;
    child->previousSibling = child->nextSibling = nullptr;
}

}

namespace win {

HWND create_window(const WindowParams& params, WindowProcedure procedure)
{
    HWND window = new HWND__;
    window->procedure = std::move(procedure);
    window->style = params.style;
    window->exStyle = params.exStyle;
    window->text = params.text;
    window->classStyle = params.classStyle;
    window->id = params.id;
    if (params.style & WS_CHILD)
        window->parent = params.parent;
    else
        window->owner = params.parent;
    // A foreign parent has no record to hold the link.
    if (IsWindow(window->parent))
        link_child(window->parent, window);
    // The record must be registered before WM_CREATE goes out, since SendMessageW drops messages
    // to handles that IsWindow does not know.
    system_state().windows.insert(window);
    // The answer is not looked at, so a procedure cannot refuse its creation here.
    SendMessageW(window, WM_CREATE, 0, 0);
    return window;
}

std::size_t posted_message_count() { return system_state().queue.size(); }

}

BOOL IsWindow(HWND window)
{
    // Compares the pointer without following it, so a foreign or destroyed handle can be asked
    // about. g_state is tested directly so that the question alone does not create the state.
    return window != nullptr && g_state != nullptr && g_state->windows.count(window) != 0 ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    WindowSystem& state = system_state();
    // The newest child goes first; each call unlinks its window from this list, which is what ends
    // the loop.
    while (window->lastChild != nullptr)
        DestroyWindow(window->lastChild);
    // The focus and the active window are cleared silently, without WM_KILLFOCUS or WM_ACTIVATE,
    // whereas the capture goes through ReleaseCapture and so sends WM_CAPTURECHANGED.
    if (state.focus == window)
        state.focus = nullptr;
    if (state.capture == window)
        ReleaseCapture();
    if (state.active == window)
        state.active = nullptr;
    SendMessageW(window, WM_DESTROY, 0, 0);
    // WM_DESTROY may have made children: they go too.
    while (window->lastChild != nullptr)
        DestroyWindow(window->lastChild);
    // Timers go with the window, but its posted messages stay queued and are dropped by
    // SendMessageW once the handle is unknown.
    std::erase_if(state.timers, [window](const Timer& t) { return t.window == window; });
    if (IsWindow(window->parent))
        unlink_child(window->parent, window);
    state.windows.erase(window);
    state.activated.erase(window);
    win::forget_window_objects(window);
    delete window;
    // This may free what `state` refers to, so nothing after it may use that reference.
    release_if_unused();
    return TRUE;
}

HWND GetParent(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    return (window->style & WS_CHILD) ? window->parent : window->owner;
}

HWND GetWindow(HWND window, UINT command)
{
    if (!IsWindow(window))
        return nullptr;
    switch (command) {
    case GW_OWNER:
        return window->owner;
    case GW_CHILD:
        return window->firstChild;
    case GW_HWNDNEXT:
        return window->nextSibling;
    case GW_HWNDPREV:
        return window->previousSibling;
    default:
        return nullptr;
    }
}

LONG GetWindowLongW(HWND window, int index)
{
    if (!IsWindow(window))
        return 0;
    if (index == GWL_STYLE)
        return LONG(window->style);
    if (index == GWL_EXSTYLE)
        return LONG(window->exStyle);
    return 0;
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    if (!IsWindow(window))
        return 0;
    // Only the two style words can be written. No message is sent, so changing WS_DISABLED here
    // gives no WM_ENABLE, unlike EnableWindow.
    DWORD* field = index == GWL_STYLE ? &window->style : index == GWL_EXSTYLE ? &window->exStyle : nullptr;
    if (field == nullptr)
        return 0;
    // An old value of 0 looks the same to the caller as a failure.
    LONG old = LONG(*field);
    *field = DWORD(value);
    return old;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window) || !window->procedure)
        return 0;
    // The procedure may destroy the window: call a copy.
    WindowProcedure procedure = window->procedure;
    return procedure(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window != nullptr && !IsWindow(window))
        return FALSE;
    // The flags keep their defaults, so bind leaves this window alone and the entry counts as
    // posted, not as input.
    system_state().queue.push_back({{window, message, wParam, lParam, GetTickCount(), {0, 0}}});
    return TRUE;
}

namespace win {

void post_input(InputTarget target, UINT message, WPARAM wParam, LPARAM lParam, POINT screen)
{
    // The window stays null until bind chooses it; the two flags mark the entry as input and as
    // unbound.
    system_state().queue.push_back({{nullptr, message, wParam, lParam, GetTickCount(), screen}, true, true, target});
}

void set_pointer_target_finder(PointerTargetFinder finder) { system_state().pointer_target = finder; }

// A greater number means a more recent activation; 0 means the window was never active.
std::uint64_t activation_order(HWND window)
{
    if (g_state == nullptr)
        return 0;
    auto found = g_state->activated.find(window);
    return found != g_state->activated.end() ? found->second : 0;
}

}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    WindowSystem& state = system_state();
    // Posted messages come before the keyboard and mouse input still waiting, as on the system:
    // what a handler posts is seen before the next key the user typed.
    for (bool input : {false, true}) {
        // The queue is walked twice, first for posted entries and then for input: with a key
        // queued before a posted message, the posted one is still answered first.
        for (auto it = state.queue.begin(); it != state.queue.end(); ++it) {
            if (it->input != input)
                continue;
            // Input has no window until it is bound, so this must come before the window test.
            bind(*it);
            if ((window != nullptr && it->message.hwnd != window) || !in_filter(it->message.message, filterMin, filterMax))
                continue;
            if (message != nullptr)
                *message = it->message;
            if (remove & PM_REMOVE) {
                // Copied because erasing ends the iterator. The key state follows only input that
                // is really removed, so a look with PM_NOREMOVE leaves it unchanged.
                Queued taken = *it;
                state.queue.erase(it);
                if (taken.input)
                    win::track_input(taken.message);
            }
            return TRUE;
        }
    }
    if (in_filter(WM_PAINT, filterMin, filterMax)) {
        // WM_PAINT never sits in the queue; it is derived from the invalid state. With several
        // such windows, the unordered set decides which is answered first.
        for (HWND painted : state.windows) {
            if ((painted->classStyle & CS_OWNDC) == 0 || (!painted->invalidAll && painted->invalid.empty()) ||
                (window != nullptr && painted != window))
                continue;
            // The message stays until the window validates what it painted.
            if (message != nullptr)
                *message = {painted, WM_PAINT, 0, 0, DWORD(GetTickCount64()), {0, 0}};
            return TRUE;
        }
    }
    if (!in_filter(WM_TIMER, filterMin, filterMax))
        return FALSE;
    std::uint64_t now = GetTickCount64();
    Timer* due = nullptr;
    for (Timer& timer : state.timers) {
        // The timer that has been due longest wins; on a tie the one nearer the front of the list
        // stays chosen.
        if ((window == nullptr || timer.window == window) && timer.due <= now && (due == nullptr || timer.due < due->due))
            due = &timer;
    }
    if (due == nullptr)
        return FALSE;
    if (message != nullptr)
        *message = {due->window, WM_TIMER, due->id, 0, DWORD(now), {0, 0}};
    // Counted from now and not from the old due time, so missed periods merge into one message: a
    // 10 ms timer due at 100 and taken at 135 is next due at 145. Without PM_REMOVE the timer
    // stays due.
    if (remove & PM_REMOVE)
        due->due = now + due->elapse;
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    if (is_button_press(message->message) && IsWindow(message->hwnd)) {
        HWND top = top_level(message->hwnd);
        if (top != system_state().active) {
            // The top-level window is asked even when a child was clicked. An answer of 0 does not
            // activate it, yet the press is still delivered.
            LRESULT answer = SendMessageW(top, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                          MAKELPARAM(HTCLIENT, message->message));
            if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
                activate(top, WA_CLICKACTIVE);
            // The messages sent above may have destroyed the clicked window, and then the press
            // goes nowhere either.
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT || !IsWindow(message->hwnd))
                return 0;
        }
    }
    LRESULT result = SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
    // The procedure may have destroyed the window, so the record is touched only after a new
    // check. Whatever was invalidated during the handler is cleared too; if it stayed,
    // PeekMessageW would answer WM_PAINT again.
    if (message->message == WM_PAINT && IsWindow(message->hwnd)) {
        message->hwnd->invalidAll = false;
        message->hwnd->invalid.clear();
    }
    return result;
}

HWND SetFocus(HWND window)
{
    WindowSystem& state = system_state();
    HWND old = state.focus;
    if (window != nullptr && !win::takes_input(window))
        return nullptr;
    if (old == window)
        return old;
    // The focus moves before the messages go out, so GetFocus inside WM_KILLFOCUS already answers
    // the new window.
    state.focus = window;
    if (old != nullptr)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // If the WM_KILLFOCUS handler moved the focus on, this message would be out of date and is
    // left out.
    if (window != nullptr && state.focus == window)
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return system_state().focus; }

BOOL EnableWindow(HWND window, BOOL enable)
{
    if (!IsWindow(window))
        return FALSE;
    const BOOL was_disabled = (window->style & WS_DISABLED) != 0 ? TRUE : FALSE;
    // Both sides agree when the window already is as asked, for example when enabling one that was
    // not disabled; no WM_ENABLE is sent then. The answer is the earlier disabled state, not
    // success.
    if ((enable != FALSE) == (was_disabled == FALSE))
        return was_disabled;
    window->style = enable != FALSE ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
    SendMessageW(window, WM_ENABLE, enable != FALSE ? TRUE : FALSE, 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND window) { return IsWindow(window) && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE; }

namespace win {

// Only the top-level window's WS_DISABLED counts, so a disabled child in an enabled window still
// passes.
bool takes_input(HWND window) { return IsWindow(window) && (top_level(window)->style & WS_DISABLED) == 0; }

std::vector<HWND> disable_task_windows()
{
    // Collected first, because the WM_ENABLE handlers may create or destroy windows and so disturb
    // a walk over the set.
    std::vector<HWND> disabled;
    for (HWND window : system_state().windows) {
        // Windows that are already disabled are left out, so handing the list to
        // enable_task_windows does not enable one that was disabled before.
        if (top_level(window) == window && (window->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
            disabled.push_back(window);
    }
    for (HWND window : disabled)
        EnableWindow(window, FALSE);
    desktop_enable_windows(false);
    return disabled;
}

// Expects the list disable_task_windows answered; windows destroyed in the meantime are skipped.
void enable_task_windows(const std::vector<HWND>& windows)
{
    for (HWND window : windows) {
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    desktop_enable_windows(true);
}

}

HWND SetCapture(HWND window)
{
    WindowSystem& state = system_state();
    HWND old = state.capture;
    if (window != nullptr && !IsWindow(window))
        return old;
    // Set before WM_CAPTURECHANGED is sent, so GetCapture in that handler answers the new holder.
    // Capturing again for the same window sends nothing.
    state.capture = window;
    if (old != nullptr && old != window)
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return old;
}

BOOL ReleaseCapture()
{
    SetCapture(nullptr);
    return TRUE;
}

HWND GetCapture() { return system_state().capture; }

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapse, TIMERPROC)
{
    if (!IsWindow(window))
        return 0;
    UINT interval = std::max(elapse, USER_TIMER_MINIMUM);
    std::uint64_t due = GetTickCount64() + interval;
    for (Timer& timer : system_state().timers) {
        // Window and id together name a timer, so starting it again changes its interval and due
        // time in place instead of adding a second one. The callback argument is not kept; ticks
        // arrive as WM_TIMER.
        if (timer.window == window && timer.id == id) {
            timer.elapse = interval;
            timer.due = due;
            return id;
        }
    }
    system_state().timers.push_back({window, id, interval, due});
    return id;
}

BOOL KillTimer(HWND window, std::uintptr_t id)
{
    auto& timers = system_state().timers;
    auto removed = std::erase_if(timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    return removed != 0 ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    if (placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT) || !IsWindow(window))
        return FALSE;
    // The window fills a local copy, so the caller's structure stays untouched unless the window
    // answers 1.
    WINDOWPLACEMENT answer{};
    answer.length = sizeof answer;
    if (SendMessageW(window, WM_PLATFORM_GETPLACEMENT, 0, reinterpret_cast<LPARAM>(&answer)) != 1)
        return FALSE;
    *placement = answer;
    return TRUE;
}

// A handle that IsWindow does not know becomes null and so leaves no window active, whereas a
// disabled window is refused and changes nothing.
HWND SetActiveWindow(HWND window) { return activate(IsWindow(window) ? window : nullptr, WA_ACTIVE); }

HWND GetActiveWindow() { return g_state != nullptr && IsWindow(g_state->active) ? g_state->active : nullptr; }
