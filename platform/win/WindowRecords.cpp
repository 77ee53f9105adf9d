#include "platform/win/WindowRecords.h"

#include "platform/win/Clock.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <vector>

namespace {

struct Timer {
    HWND window;
    std::uintptr_t id;
    UINT elapse;
    std::uint64_t due;
};

struct WindowSystem {
    std::unordered_set<HWND> windows;
    std::deque<MSG> queue;
    std::vector<Timer> timers;
    HWND focus{nullptr};
};

// Never freed: objects with static lifetime may still destroy their windows at exit.
WindowSystem& system_state()
{
    static WindowSystem* state = new WindowSystem;
    return *state;
}

bool in_filter(UINT message, UINT low, UINT high) { return (low == 0 && high == 0) || (message >= low && message <= high); }

}

namespace win {

HWND create_window(const WindowParams& params, WindowProcedure procedure)
{
    HWND window = new HWND__;
    window->procedure = std::move(procedure);
    window->style = params.style;
    window->exStyle = params.exStyle;
    window->text = params.text;
    if (params.style & WS_CHILD)
        window->parent = params.parent;
    else
        window->owner = params.parent;
    system_state().windows.insert(window);
    SendMessageW(window, WM_CREATE, 0, 0);
    return window;
}

std::size_t posted_message_count() { return system_state().queue.size(); }

}

BOOL IsWindow(HWND window) { return window != nullptr && system_state().windows.count(window) != 0 ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    WindowSystem& state = system_state();
    std::vector<HWND> children;
    for (HWND other : state.windows) {
        if (other->parent == window)
            children.push_back(other);
    }
    for (HWND child : children)
        DestroyWindow(child);
    if (state.focus == window)
        state.focus = nullptr;
    SendMessageW(window, WM_DESTROY, 0, 0);
    std::erase_if(state.timers, [window](const Timer& t) { return t.window == window; });
    state.windows.erase(window);
    delete window;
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
    if (!IsWindow(window) || command != GW_OWNER)
        return nullptr;
    return window->owner;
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
    DWORD* field = index == GWL_STYLE ? &window->style : index == GWL_EXSTYLE ? &window->exStyle : nullptr;
    if (field == nullptr)
        return 0;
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
    system_state().queue.push_back({window, message, wParam, lParam, GetTickCount()});
    return TRUE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    WindowSystem& state = system_state();
    for (auto it = state.queue.begin(); it != state.queue.end(); ++it) {
        if ((window != nullptr && it->hwnd != window) || !in_filter(it->message, filterMin, filterMax))
            continue;
        if (message != nullptr)
            *message = *it;
        if (remove & PM_REMOVE)
            state.queue.erase(it);
        return TRUE;
    }
    if (!in_filter(WM_TIMER, filterMin, filterMax))
        return FALSE;
    std::uint64_t now = GetTickCount64();
    Timer* due = nullptr;
    for (Timer& timer : state.timers) {
        if ((window == nullptr || timer.window == window) && timer.due <= now && (due == nullptr || timer.due < due->due))
            due = &timer;
    }
    if (due == nullptr)
        return FALSE;
    if (message != nullptr)
        *message = {due->window, WM_TIMER, due->id, 0, DWORD(now)};
    if (remove & PM_REMOVE)
        due->due = now + due->elapse;
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

HWND SetFocus(HWND window)
{
    WindowSystem& state = system_state();
    HWND old = state.focus;
    if (window != nullptr && !IsWindow(window))
        return nullptr;
    if (old == window)
        return old;
    state.focus = window;
    if (old != nullptr)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr && state.focus == window)
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return system_state().focus; }

std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapse, TIMERPROC)
{
    if (!IsWindow(window))
        return 0;
    UINT interval = std::max(elapse, USER_TIMER_MINIMUM);
    std::uint64_t due = GetTickCount64() + interval;
    for (Timer& timer : system_state().timers) {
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
