/*
 * Gives windows a standard accessible object and carries accessible objects from the window's side
 * to a client by cookie. Each standard object is reference counted and listed under its window, so
 * that forget_window_objects can cut it off from a destroyed window while clients still hold it.
 * LresultFromObject keeps a reference under a number, and ObjectFromLresult trades that number
 * once for an interface. The list of objects and the table of cookies are shared by the whole
 * process.
 */
#include "platform/win/Accessibility.h"

#include "platform/win/WindowRecords.h"

#include <map>

namespace {

class StdAccessible;

// The standard objects alive, by window, so that a window's end reaches them.
std::multimap<HWND, StdAccessible*>& standard_objects()
{
    // A window can have several entries, because every CreateStdAccessibleObject call makes a new
    // object. The pointers hold no reference; an object takes its own entry out when it is
    // deleted.
    static std::multimap<HWND, StdAccessible*> objects;
    return objects;
}

// The system's object for a window's client area. It forgets its window when the window is
// destroyed (m_window null) and answers nothing about it from then on.
class StdAccessible final : public IAccessible {
public:
    explicit StdAccessible(HWND window) : m_window(window) { standard_objects().emplace(window, this); }

    void window_gone() { m_window = nullptr; }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        // One pointer serves all three ids, because the interfaces form a single line of
        // inheritance.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        if (--m_references != 0)
            return m_references;
        // No member may be touched after this, which is why the 0 is returned as a constant.
        delete this;
        return 0;
    }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return E_NOTIMPL;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

    HRESULT get_accParent(IDispatch** parent) override
    {
        *parent = nullptr;
        if (!alive())
            return E_FAIL;
        HWND above = GetParent(m_window);
        // A window without a parent gives null from GetParent, which IsWindow turns down; the
        // caller then gets S_FALSE and a null parent.
        if (!IsWindow(above))
            return S_FALSE;
        // A new object is made for the parent on each call, and its one reference belongs to the
        // caller. Two calls therefore give different pointers for the same parent window.
        return CreateStdAccessibleObject(above, OBJID_CLIENT, IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT get_accChildCount(long* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT get_accChild(VARIANT, IDispatch** object) override
    {
        *object = nullptr;
        return E_INVALIDARG;
    }
    HRESULT get_accName(VARIANT, BSTR* name) override { return no_text(name); }
    HRESULT get_accValue(VARIANT, BSTR* value) override { return no_text(value); }
    HRESULT get_accDescription(VARIANT, BSTR* description) override { return no_text(description); }
    HRESULT get_accRole(VARIANT child, VARIANT* role) override
    {
        VariantInit(role);
        if (!is_self(child))
            return E_INVALIDARG;
        // The role is the same for every window, so it does not depend on the window still being
        // there.
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_CLIENT;
        return S_OK;
    }
    HRESULT get_accState(VARIANT child, VARIANT* state) override
    {
        VariantInit(state);
        if (!is_self(child))
            return E_INVALIDARG;
        // Has to come before the focus test and the style reads, which all use m_window.
        if (!alive())
            return E_FAIL;
        // The bits add up from here. A visible, enabled window with the focus gives 0x100000 + 0x4
        // = 0x100004; a hidden, disabled one without it gives 0x100000 + 0x8000 + 0x1 = 0x108001.
        long bits = STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == m_window)
            bits |= STATE_SYSTEM_FOCUSED;
        if ((m_window->style & WS_VISIBLE) == 0)
            bits |= STATE_SYSTEM_INVISIBLE;
        if ((m_window->style & WS_DISABLED) != 0)
            bits |= STATE_SYSTEM_UNAVAILABLE;
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT get_accHelp(VARIANT, BSTR* help) override { return no_text(help); }
    HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT, long*) override { return no_text(helpFile); }
    HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        if (!is_self(child)) {
            *shortcut = nullptr;
            return E_INVALIDARG;
        }
        return no_text(shortcut);
    }
    HRESULT get_accFocus(VARIANT* child) override
    {
        VariantInit(child);
        // The alive test is needed even though the window is only compared: with no focus anywhere
        // GetFocus gives null, which would match the null m_window of an object whose window is
        // gone.
        if (!alive() || GetFocus() != m_window)
            return S_FALSE;
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT get_accSelection(VARIANT* children) override
    {
        VariantInit(children);
        return S_FALSE;
    }
    HRESULT get_accDefaultAction(VARIANT, BSTR* action) override { return no_text(action); }
    HRESULT accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT) override
    {
        *left = *top = *width = *height = 0;
        return E_NOTIMPL;
    }
    HRESULT accNavigate(long, VARIANT, VARIANT* end) override
    {
        VariantInit(end);
        return E_NOTIMPL;
    }
    HRESULT accHitTest(long, long, VARIANT* child) override
    {
        VariantInit(child);
        return E_NOTIMPL;
    }
    HRESULT accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that an object can end only through Release and never by a plain delete or on
    // the stack.
    ~StdAccessible()
    {
        // The entry was already removed by forget_window_objects, so there is nothing left to look
        // up.
        if (m_window == nullptr)
            return;
        auto [first, last] = standard_objects().equal_range(m_window);
        for (auto it = first; it != last; ++it) {
            // Other objects may be listed under the same window, so the entry is matched by
            // pointer. The loop must stop after the erase, which makes the iterator invalid.
            if (it->second == this) {
                standard_objects().erase(it);
                break;
            }
        }
    }

    bool alive() const { return m_window != nullptr; }
    // Only the object itself is accepted, as VT_I4 with CHILDID_SELF; an empty variant or any
    // other child id fails.
    static bool is_self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    static HRESULT no_text(BSTR* text)
    {
        *text = nullptr;
        return S_FALSE;
    }

    HWND m_window;
    // Starts at one for the creator, who has to release it.
    ULONG m_references{1};
};

// References kept for clients between LresultFromObject and ObjectFromLresult, by cookie.
struct KeptObjects {
    // Each entry owns one reference, which ObjectFromLresult releases when the cookie is used.
    std::map<LRESULT, IUnknown*> objects;
    // Cookies count up from 1, so they stay apart from 0 and from the negative error codes that
    // LresultFromObject returns in the same type.
    LRESULT next{1};
};

KeptObjects& kept_objects()
{
    static KeptObjects kept;
    return kept;
}

}

void win::forget_window_objects(HWND window)
{
    // The objects are told first and unlisted afterwards. They are not deleted, since clients own
    // the references; their destructors later see the null window and leave the list alone.
    auto [first, last] = standard_objects().equal_range(window);
    for (auto it = first; it != last; ++it)
        it->second->window_gone();
    standard_objects().erase(first, last);
}

HRESULT CreateStdAccessibleObject(HWND window, LONG objectId, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!IsWindow(window) || objectId != OBJID_CLIENT)
        return E_INVALIDARG;
    auto* created = new StdAccessible(window);
    // A successful query raises the count from 1 to 2 and the Release below brings it back to 1,
    // the caller's. If the interface is unknown, the Release drops it to 0, and the object deletes
    // itself and its list entry.
    HRESULT result = created->QueryInterface(iid, object);
    created->Release();
    return result;
}

LRESULT LresultFromObject(REFIID iid, WPARAM, IUnknown* object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    void* asked = nullptr;
    HRESULT result = object->QueryInterface(iid, &asked);
    if (FAILED(result))
        return result;
    KeptObjects& kept = kept_objects();
    // A number is used up only after the interface was found, so failed calls leave no entry
    // behind.
    const LRESULT cookie = kept.next++;
    // The reference QueryInterface took is the one kept for the client.
    kept.objects[cookie] = static_cast<IUnknown*>(asked);
    return cookie;
}

HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    KeptObjects& kept = kept_objects();
    auto found = kept.objects.find(result);
    if (found == kept.objects.end())
        return E_INVALIDARG;
    IUnknown* held = found->second;
    // The entry goes before any call into the object, so the cookie is spent even if the interface
    // asked for is not supported.
    kept.objects.erase(found);
    HRESULT answer = held->QueryInterface(iid, object);
    // Drops the kept reference. After a successful query the client holds its own; after a failed
    // one this may be the last, and the object ends here.
    held->Release();
    return answer;
}
