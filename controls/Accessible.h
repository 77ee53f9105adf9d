#pragma once
// The library's accessibility objects: a flat list of simple child elements numbered from 1
// (0 is the object itself), enumerated through IEnumVARIANT. A derived class answers how many
// children there are, their names, roles and states, which one is selected, and how to make a
// fresh object of its kind; questions about the object's own window go to the window's
// standard object.

#include "platform/win/Accessibility.h"

namespace KV {

class Accessible : public IAccessible, public IEnumVARIANT {
public:
    Accessible() = default;
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // Follows the control's window: the standard object of the new handle, or none for null.
    void set_handle(HWND window);
    // From now on every question that tests it answers RPC_E_DISCONNECTED: the control is gone.
    void disconnect() { m_disconnected = true; }
    bool disconnected() const { return m_disconnected; }
    ULONG references() const { return m_references; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) override;
    HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT get_accFocus(VARIANT* child) override;
    HRESULT get_accSelection(VARIANT* children) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accSelect(long flags, VARIANT child) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT accHitTest(long x, long y, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    HRESULT put_accName(VARIANT child, BSTR name) override;
    HRESULT put_accValue(VARIANT child, BSTR value) override;

    HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumVARIANT** copy) override;

protected:
    // Objects go by Release.
    virtual ~Accessible();

    // A new object of the same kind on the same control, holding one reference; null on failure.
    virtual Accessible* create_new_instance() = 0;
    virtual int get_child_count() = 0;
    // A new string the caller frees.
    virtual BSTR get_name(int id) = 0;
    virtual int get_role(int id) = 0;
    virtual int get_state(int id) = 0;
    virtual int get_selection() = 0;

private:
    // A VT_I4 from 0 to the child count.
    bool valid_child(const VARIANT& child);

    bool m_disconnected{false};
    IAccessible* m_standard{nullptr};
    ULONG m_references{1};
    int m_position{0};
};

}
