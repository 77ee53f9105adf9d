/*
 * Keeps one process-wide clipboard in a function-local static and models global memory as heap
 * objects whose handle is the object's address, not its bytes. GlobalLock gives the bytes.
 * Emptying, setting and getting need OpenClipboard first, while the format query does not. A block
 * accepted by SetClipboardData passes to a unique_ptr, so the caller must not free it afterwards.
 */
#include "platform/win/Clipboard.h"

#include <map>
#include <memory>
#include <vector>

struct HGLOBAL__ {
    std::vector<unsigned char> bytes;
};

namespace {

struct ClipboardState {
    bool open{false};
    HWND owner{nullptr};
    std::map<UINT, std::unique_ptr<HGLOBAL__>> data;
};

ClipboardState& clipboard()
{
    static ClipboardState state;
    return state;
}

}

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    auto* block = new HGLOBAL__;
    block->bytes.assign(bytes, 0);
    return block;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    delete memory;
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL memory) { return memory != nullptr ? memory->bytes.data() : nullptr; }
BOOL GlobalUnlock(HGLOBAL memory) { return memory != nullptr ? TRUE : FALSE; }
std::size_t GlobalSize(HGLOBAL memory) { return memory != nullptr ? memory->bytes.size() : 0; }

BOOL OpenClipboard(HWND owner)
{
    ClipboardState& state = clipboard();
    // The owner matters while the clipboard is open: the same window may reopen it, and one
    // CloseClipboard then ends it however often it was opened.
    if (state.open && state.owner != owner)
        return FALSE;
    state.open = true;
    state.owner = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& state = clipboard();
    if (!state.open)
        return FALSE;
    state.open = false;
    state.owner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& state = clipboard();
    if (!state.open)
        return FALSE;
    state.data.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& state = clipboard();
    if (!state.open || data == nullptr)
        return nullptr;
    // A block already held under this format is freed here, so pointers to it go stale.
    state.data[format].reset(static_cast<HGLOBAL>(data));
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& state = clipboard();
    if (!state.open)
        return nullptr;
    auto found = state.data.find(format);
    return found != state.data.end() ? found->second.get() : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) { return clipboard().data.count(format) != 0 ? TRUE : FALSE; }
