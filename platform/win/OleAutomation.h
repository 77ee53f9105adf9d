#pragma once
// The shapes of the system's object model that accessibility uses, without its machinery:
// interface identifiers, the reference-counted base interface, the dispatch interface, the
// variant (empty, 32-bit integer, dispatch pointer) and length-prefixed UTF-16 strings.

#include "platform/win/WinTypes.h"

#include <cstddef>

typedef unsigned short VARTYPE;
typedef std::uint32_t ULONG;
typedef DWORD LCID;
typedef LONG DISPID;
typedef char16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
// Points at the first character; the length in bytes sits in the four bytes before it.
typedef OLECHAR* BSTR;

struct GUID {
    DWORD Data1{0};
    WORD Data2{0};
    WORD Data3{0};
    BYTE Data4[8]{};

    friend bool operator==(const GUID&, const GUID&) = default;
};
static_assert(sizeof(GUID) == 16);
typedef GUID IID;
typedef const IID& REFIID;

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IAccessible;
extern const IID IID_IEnumVARIANT;
// The null identifier, which Invoke and GetIDsOfNames take for their reserved argument.
extern const IID IID_NULL;

constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Objects go by Release, never by delete through an interface.
    ~IUnknown() = default;
};

class ITypeInfo;
struct DISPPARAMS;
struct EXCEPINFO;
struct VARIANT;

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, UINT* argumentError) = 0;

protected:
    ~IDispatch() = default;
};

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_DISPATCH = 9;

struct VARIANT {
    VARTYPE vt{VT_EMPTY};
    union {
        LONG lVal;
        IDispatch* pdispVal;
    };
    VARIANT() : lVal(0) {}
};

// An empty variant.
void VariantInit(VARIANT* value);
// Releases a dispatch pointer the variant holds, and empties it.
HRESULT VariantClear(VARIANT* value);

// A new string with a copy of the text up to its NUL; null for null text.
BSTR SysAllocString(const OLECHAR* text);
// A new string with `length` characters of the text (NULs included); zeros without text.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Null does nothing.
void SysFreeString(BSTR text);
// The length in characters; 0 for null.
UINT SysStringLen(BSTR text);
