#pragma once
// Accessibility objects as a screen reader asks them: the accessible-object interface with its
// 21 operations in the published order, the enumeration of child ids, the roles and states, and
// the way a window hands an object out in answer to WM_GETOBJECT (LresultFromObject) and a
// client takes it (ObjectFromLresult). The standard object of a window answers its parent, focus
// and state from the window record.

#include "platform/win/Messages.h"
#include "platform/win/OleAutomation.h"
#include "platform/win/WinEvents.h"

class IAccessible : public IDispatch {
public:
    virtual HRESULT get_accParent(IDispatch** parent) = 0;
    virtual HRESULT get_accChildCount(long* count) = 0;
    virtual HRESULT get_accChild(VARIANT child, IDispatch** object) = 0;
    virtual HRESULT get_accName(VARIANT child, BSTR* name) = 0;
    virtual HRESULT get_accValue(VARIANT child, BSTR* value) = 0;
    virtual HRESULT get_accDescription(VARIANT child, BSTR* description) = 0;
    virtual HRESULT get_accRole(VARIANT child, VARIANT* role) = 0;
    virtual HRESULT get_accState(VARIANT child, VARIANT* state) = 0;
    virtual HRESULT get_accHelp(VARIANT child, BSTR* help) = 0;
    virtual HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) = 0;
    virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) = 0;
    virtual HRESULT get_accFocus(VARIANT* child) = 0;
    virtual HRESULT get_accSelection(VARIANT* children) = 0;
    virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action) = 0;
    virtual HRESULT accSelect(long flags, VARIANT child) = 0;
    virtual HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) = 0;
    virtual HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) = 0;
    virtual HRESULT accHitTest(long x, long y, VARIANT* child) = 0;
    virtual HRESULT accDoDefaultAction(VARIANT child) = 0;
    virtual HRESULT put_accName(VARIANT child, BSTR name) = 0;
    virtual HRESULT put_accValue(VARIANT child, BSTR value) = 0;

protected:
    ~IAccessible() = default;
};

class IEnumVARIANT : public IUnknown {
public:
    virtual HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};

constexpr long ROLE_SYSTEM_DIALOG = 0x12;
constexpr long ROLE_SYSTEM_CLIENT = 0x0A;
constexpr long ROLE_SYSTEM_WINDOW = 0x09;
constexpr long ROLE_SYSTEM_TABLE = 0x18;
constexpr long ROLE_SYSTEM_ROW = 0x1C;
constexpr long ROLE_SYSTEM_CELL = 0x1D;
constexpr long ROLE_SYSTEM_TEXT = 0x2A;
constexpr long ROLE_SYSTEM_PUSHBUTTON = 0x2B;

constexpr long STATE_SYSTEM_NORMAL = 0;
constexpr long STATE_SYSTEM_UNAVAILABLE = 0x1;
constexpr long STATE_SYSTEM_SELECTED = 0x2;
constexpr long STATE_SYSTEM_FOCUSED = 0x4;
constexpr long STATE_SYSTEM_READONLY = 0x40;
constexpr long STATE_SYSTEM_INVISIBLE = 0x8000;
constexpr long STATE_SYSTEM_FOCUSABLE = 0x100000;
constexpr long STATE_SYSTEM_SELECTABLE = 0x200000;

constexpr LONG OBJID_WINDOW = 0;

// The window's standard object for OBJID_CLIENT, holding one reference for the caller: role
// client; parent the standard object of the parent window (S_FALSE and null without one); focus
// CHILDID_SELF while the window has the keyboard focus, else VT_EMPTY and S_FALSE; state
// focusable, focused, invisible and unavailable from the window record; no name, no children.
// E_INVALIDARG for a window that does not exist or another object id, E_NOINTERFACE for an
// interface it does not have.
HRESULT CreateStdAccessibleObject(HWND window, LONG objectId, REFIID iid, void** object);

// Keeps a reference to the object for the client and answers a cookie for the WM_GETOBJECT
// reply; a negative value (E_INVALIDARG, E_NOINTERFACE) when the object is null or lacks the
// interface.
LRESULT LresultFromObject(REFIID iid, WPARAM wParam, IUnknown* object);
// The client's side: the object of the cookie as the interface, taking over the kept reference
// (each cookie serves once). E_INVALIDARG for an unknown cookie.
HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM wParam, void** object);

namespace win {
// DestroyWindow tells the standard objects of the window that it is gone; they answer nothing
// about it from then on.
void forget_window_objects(HWND window);
}
