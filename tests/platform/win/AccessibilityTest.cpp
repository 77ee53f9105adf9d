// The accessibility shapes: a window's standard object answering from the window record, the
// hand-over of an object through a WM_GETOBJECT answer, and length-prefixed strings.

#include "platform/win/Accessibility.h"
#include "platform/win/WindowRecords.h"

#include <gtest/gtest.h>

namespace {

// The window becomes a child when it has a parent and a popup otherwise. Its procedure answers 0
// to everything, so it adds nothing of its own to what the standard object reports.
HWND make_window(DWORD style, HWND parent = nullptr)
{
    win::WindowParams params;
    params.style = style | (parent != nullptr ? WS_CHILD : WS_POPUP);
    params.parent = parent;
    return win::create_window(params, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
}

// The caller owns the returned reference and has to release it. EXPECT is used because ASSERT
// returns without a value and so does not compile in a function that returns one.
IAccessible* standard_object(HWND window)
{
    void* object = nullptr;
    EXPECT_EQ(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, &object), S_OK);
    return static_cast<IAccessible*>(object);
}

// CHILDID_SELF asks about the object itself and not about one of its children.
VARIANT self()
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

}

TEST(AccessibilityTest, StandardObjectStateComesFromTheWindowRecord)
{
    struct Case {
        DWORD style;
        bool focus;
        long state;
    };
    for (const Case& c : {Case{WS_VISIBLE, false, STATE_SYSTEM_FOCUSABLE}, Case{WS_VISIBLE, true, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED},
                          Case{0, false, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE},
                          Case{WS_VISIBLE | WS_DISABLED, false, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE}}) {
        HWND window = make_window(c.style);
        // Passing null takes the focus away, so the cases without focus do not depend on what
        // happened before.
        SetFocus(c.focus ? window : nullptr);
        IAccessible* object = standard_object(window);
        VARIANT state;
        EXPECT_EQ(object->get_accState(self(), &state), S_OK);
        EXPECT_EQ(state.lVal, c.state) << c.style << " " << c.focus;
        VARIANT focus;
        // S_FALSE is a success code, so a caller has to look at the variant's type to learn that
        // nothing has the focus.
        EXPECT_EQ(object->get_accFocus(&focus), c.focus ? S_OK : S_FALSE);
        EXPECT_EQ(focus.vt, c.focus ? VT_I4 : VT_EMPTY);
        object->Release();
        DestroyWindow(window);
    }
}

TEST(AccessibilityTest, StandardObjectNamesItsParentAndNothingForAGoneWindow)
{
    HWND top = make_window(WS_VISIBLE);
    HWND inner = make_window(WS_VISIBLE, top);
    IAccessible* object = standard_object(inner);
    IDispatch* parent = nullptr;
    ASSERT_EQ(object->get_accParent(&parent), S_OK);
    // IAccessible derives from IDispatch, so the cast needs no query and adds no reference; the
    // one Release below gives back what get_accParent handed out.
    auto* above = static_cast<IAccessible*>(parent);
    // Starts as a non-null address that is not dereferenced, so the null check shows that the call
    // cleared it.
    IDispatch* none = reinterpret_cast<IDispatch*>(&parent);
    EXPECT_EQ(above->get_accParent(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    above->Release();

    void* wrong = &parent;
    EXPECT_EQ(CreateStdAccessibleObject(inner, OBJID_WINDOW, IID_IAccessible, &wrong), E_INVALIDARG);
    EXPECT_EQ(wrong, nullptr);
    EXPECT_EQ(CreateStdAccessibleObject(inner, OBJID_CLIENT, IID_IEnumVARIANT, &wrong), E_NOINTERFACE);

    // Destroying the parent destroys its child too. The object outlives the window through our
    // reference and then has to fail and leave the variant empty.
    DestroyWindow(top);
    VARIANT state;
    EXPECT_TRUE(FAILED(object->get_accState(self(), &state)));
    EXPECT_EQ(state.vt, VT_EMPTY);
    object->Release();
}

TEST(AccessibilityTest, AnAnswerCarriesOneReferenceForOneClient)
{
    HWND window = make_window(WS_VISIBLE);
    IAccessible* object = standard_object(window);
    const LRESULT cookie = LresultFromObject(IID_IAccessible, 0, object);
    ASSERT_GT(cookie, 0);
    // AddRef returns the new count: 1 for ours, 1 kept for the cookie and 1 for this call.
    EXPECT_EQ(object->AddRef(), 3u);  // ours, the kept one and this
    object->Release();
    // Failures come back as negative values, as HRESULTs do. These refused calls may not keep a
    // reference either, or the counts at the end would be too high.
    EXPECT_LT(LresultFromObject(IID_IEnumVARIANT, 0, object), 0);
    EXPECT_LT(LresultFromObject(IID_IAccessible, 0, nullptr), 0);

    void* taken = nullptr;
    ASSERT_EQ(ObjectFromLresult(cookie, IID_IDispatch, 0, &taken), S_OK);
    EXPECT_EQ(taken, static_cast<void*>(object));
    // The kept reference went to the client: a second take finds nothing.
    EXPECT_EQ(ObjectFromLresult(cookie, IID_IDispatch, 0, &taken), E_INVALIDARG);
    EXPECT_EQ(taken, nullptr);
    // The kept reference now belongs to the taker, so two are left, and both are released through
    // the same pointer: 2 to 1, then to 0.
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
    DestroyWindow(window);
}

TEST(AccessibilityTest, StringsKnowTheirLength)
{
    const char16_t text[] = u"ab\0cd";
    // The given length counts the NUL in the middle, so 5 units are kept and a terminator is added
    // at index 5. SysAllocString below stops at the first NUL and keeps 2.
    BSTR whole = SysAllocStringLen(text, 5);
    EXPECT_EQ(SysStringLen(whole), 5u);
    EXPECT_EQ(whole[3], u'c');
    EXPECT_EQ(whole[5], u'\0');
    BSTR cut = SysAllocString(text);
    EXPECT_EQ(SysStringLen(cut), 2u);
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    // The last entry is null, which SysFreeString accepts.
    for (BSTR s : {whole, cut, empty, BSTR{}})
        SysFreeString(s);
}
