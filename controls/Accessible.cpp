/*
 * Answers accessibility queries about a control and lists its children as plain numbers. A typical
 * query tests the disconnect flag, then the child number, and then goes either to the derived
 * class's virtual functions or to the window's standard object held in m_standard. set_handle
 * replaces that object as the window comes and goes, so the queries that use it allow for its
 * absence. The enumeration position belongs to the object, so callers walking the same object move
 * each other along unless they take a Clone.
 */
#include "controls/Accessible.h"

#include <algorithm>
#include <cstdint>

namespace KV {

// A null window releases the standard object and makes no new one.
Accessible::~Accessible() { set_handle(nullptr); }

void Accessible::set_handle(HWND window)
{
    // The old object goes first, because creating the next one overwrites the pointer and its
    // reference would be lost. Clearing the pointer also covers a null window, which leaves
    // nothing to ask.
    if (m_standard != nullptr) {
        m_standard->Release();
        m_standard = nullptr;
    }
    if (window != nullptr)
        CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&m_standard));
}

bool Accessible::valid_child(const VARIANT& child)
{
    // The type is tested first, as lVal means something only in a VT_I4. With 3 children the
    // numbers 0 to 3 pass, while -1 and 4 fail.
    return child.vt == VT_I4 && child.lVal >= 0 && child.lVal <= get_child_count();
}

// ---- IUnknown and IDispatch --------------------------------------------------------------------

HRESULT Accessible::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // The casts matter: each of the two bases has its own interface pointer, so a bare `this`
    // would not do. IUnknown is reached through both, and COM compares objects by that pointer, so
    // it is always given out by way of IAccessible.
    if (iid == IID_IUnknown || iid == IID_IAccessible || iid == IID_IDispatch)
        *object = static_cast<IAccessible*>(this);
    else if (iid == IID_IEnumVARIANT)
        *object = static_cast<IEnumVARIANT*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The caller owns this reference and gives it back with Release.
    AddRef();
    return S_OK;
}

ULONG Accessible::AddRef() { return ++m_references; }

ULONG Accessible::Release()
{
    // The count starts at 1 for the creator, so the object goes with the last Release and not
    // before.
    if (--m_references != 0)
        return m_references;
    // No member may be read after this, hence the literal 0 below.
    delete this;
    return 0;
}

HRESULT Accessible::GetTypeInfoCount(UINT* count)
{
    if (count != nullptr)
        *count = 0;
    return E_NOTIMPL;
}

HRESULT Accessible::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Accessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids)
{
    if (ids != nullptr)
        *ids = 0;
    return E_NOTIMPL;
}

HRESULT Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*)
{
    if (result != nullptr)
        VariantInit(result);
    return m_disconnected ? RPC_E_DISCONNECTED : E_NOTIMPL;
}

// ---- IAccessible -------------------------------------------------------------------------------

// Questions about the object itself that only its window can answer: without a window (its
// handle destroyed, or the standard object not made) they answer S_FALSE with nothing.

HRESULT Accessible::get_accParent(IDispatch** parent)
{
    *parent = nullptr;
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    return m_standard != nullptr ? m_standard->get_accParent(parent) : S_FALSE;
}

HRESULT Accessible::get_accChildCount(long* count)
{
    *count = 0;
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    *count = get_child_count();
    return S_OK;
}

HRESULT Accessible::get_accChild(VARIANT child, IDispatch** object)
{
    *object = nullptr;
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    // Children are simple elements, not objects of their own.
    return valid_child(child) ? S_FALSE : E_INVALIDARG;
}

HRESULT Accessible::get_accName(VARIANT child, BSTR* name)
{
    *name = nullptr;
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    // Number 0 passes as well, so get_name is also asked for the name of the object itself.
    if (!valid_child(child))
        return E_INVALIDARG;
    *name = get_name(child.lVal);
    // A null string counts as a failed allocation, so a derived class must return an allocated
    // empty string for a child without a name.
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR* value)
{
    *value = nullptr;
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    // A valid child has no value to give, which is a different answer from a child number that
    // does not exist.
    return valid_child(child) ? E_NOTIMPL : E_INVALIDARG;
}

HRESULT Accessible::get_accDescription(VARIANT child, BSTR* description)
{
    *description = nullptr;
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    return valid_child(child) ? E_NOTIMPL : E_INVALIDARG;
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT* role)
{
    // VariantInit and not VariantClear: the caller's variant may hold garbage, and clearing it
    // could free a stray pointer. It also leaves VT_EMPTY behind on the error returns.
    VariantInit(role);
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    if (!valid_child(child))
        return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = get_role(child.lVal);
    return S_OK;
}

HRESULT Accessible::get_accState(VARIANT child, VARIANT* state)
{
    VariantInit(state);
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    if (!valid_child(child))
        return E_INVALIDARG;
    // The object's own state is that of its window, so get_state is asked here only about children
    // from 1 up.
    if (child.lVal == CHILDID_SELF)
        return m_standard != nullptr ? m_standard->get_accState(child, state) : S_FALSE;
    state->vt = VT_I4;
    state->lVal = get_state(child.lVal);
    return S_OK;
}

HRESULT Accessible::get_accHelp(VARIANT, BSTR* help)
{
    *help = nullptr;
    return m_disconnected ? RPC_E_DISCONNECTED : S_FALSE;
}

HRESULT Accessible::get_accHelpTopic(BSTR* helpFile, VARIANT, long*)
{
    *helpFile = nullptr;
    return m_disconnected ? RPC_E_DISCONNECTED : S_FALSE;
}

HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    *shortcut = nullptr;
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    return m_standard != nullptr ? m_standard->get_accKeyboardShortcut(child, shortcut) : S_FALSE;
}

HRESULT Accessible::get_accFocus(VARIANT* child)
{
    VariantInit(child);
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    if (m_standard == nullptr)
        return S_FALSE;
    // Other answers, such as VT_EMPTY when nothing has the focus, are passed on as they come.
    HRESULT answer = m_standard->get_accFocus(child);
    // The window has the focus: the object itself, whatever child the window would name.
    if (SUCCEEDED(answer) && child->vt == VT_I4) {
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    return answer;
}

HRESULT Accessible::get_accSelection(VARIANT* children)
{
    VariantInit(children);
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    // The selection is a single number, so this form cannot report several selected children.
    children->vt = VT_I4;
    children->lVal = get_selection();
    return S_OK;
}

HRESULT Accessible::get_accDefaultAction(VARIANT, BSTR* action)
{
    *action = nullptr;
    return m_disconnected ? RPC_E_DISCONNECTED : S_FALSE;
}

HRESULT Accessible::accSelect(long, VARIANT) { return E_NOTIMPL; }

HRESULT Accessible::accLocation(long* left, long* top, long* width, long* height, VARIANT)
{
    *left = *top = *width = *height = 0;
    return E_NOTIMPL;
}

HRESULT Accessible::accNavigate(long, VARIANT, VARIANT* end)
{
    VariantInit(end);
    return E_NOTIMPL;
}

HRESULT Accessible::accHitTest(long, long, VARIANT* child)
{
    VariantInit(child);
    return E_NOTIMPL;
}

HRESULT Accessible::accDoDefaultAction(VARIANT) { return m_disconnected ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND; }

HRESULT Accessible::put_accName(VARIANT, BSTR) { return m_disconnected ? RPC_E_DISCONNECTED : E_NOTIMPL; }

HRESULT Accessible::put_accValue(VARIANT, BSTR) { return m_disconnected ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND; }

// ---- IEnumVARIANT ------------------------------------------------------------------------------

HRESULT Accessible::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    // Read once, so that the limit stays the same for the whole call.
    const int n = get_child_count();
    // Cleared before the test of items, so that a refused call also reports nothing fetched.
    if (fetched != nullptr)
        *fetched = 0;
    if (items == nullptr)
        return E_INVALIDARG;
    ULONG filled = 0;
    // With 3 children and a fresh position, Next(2) gives 1 and 2 with S_OK. A second Next(2)
    // gives only 3, with S_FALSE and a fetched count of 1, and leaves the position at 4.
    for (ULONG i = 0; i < count; ++i) {
        // Raised before the test: a call running past the end leaves the position at n + 1.
        ++m_position;
        if (m_position > n)
            break;
        VariantInit(&items[i]);
        items[i].vt = VT_I4;
        items[i].lVal = m_position;
        ++filled;
    }
    if (fetched != nullptr)
        *fetched = filled;
    return filled < count ? S_FALSE : S_OK;
}

HRESULT Accessible::Skip(ULONG count)
{
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    const int n = get_child_count();
    // The sum is made in 64 bits because count can be larger than an int holds; the cap at n then
    // makes the cast back fit. From position 2 of 3, Skip(5) stops at 3, and a position that Next
    // left at 4 comes back to 3.
    m_position = static_cast<int>(std::min<std::int64_t>(std::int64_t(m_position) + count, n));
    return m_position >= n ? S_FALSE : S_OK;
}

HRESULT Accessible::Reset()
{
    if (m_disconnected)
        return RPC_E_DISCONNECTED;
    // Zero stands before the first child: Next raises the position before using it, so it goes on
    // with child 1.
    m_position = 0;
    return S_OK;
}

HRESULT Accessible::Clone(IEnumVARIANT** copy)
{
    *copy = nullptr;
    Accessible* created = create_new_instance();
    if (created == nullptr)
        return E_OUTOFMEMORY;
    // The copy goes on from the same place and then moves independently. Its first reference
    // passes to the caller, so there is no AddRef here.
    created->m_position = m_position;
    *copy = static_cast<IEnumVARIANT*>(created);
    return S_OK;
}

}
