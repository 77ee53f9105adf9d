/*
 * Builds security identifiers on the heap and answers membership questions about them from one
 * process-wide flag. The opaque PSID points to a Sid made by AllocateAndInitializeSid, and the
 * other two functions cast it back, so a pointer from elsewhere must not be passed in. The caller
 * owns it until FreeSid.
 */
#include "platform/win/Security.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct Sid {
    SID_IDENTIFIER_AUTHORITY authority;
    std::vector<DWORD> sub_authorities;
};

bool g_administrator = false;

bool is_administrators(const Sid& sid)
{
    // Both the six authority bytes and the exact list must match; 32 alone or 32, 544 and a
    // further number is another group.
    return std::equal(std::begin(sid.authority.Value), std::end(sid.authority.Value),
                      std::begin(SECURITY_NT_AUTHORITY.Value)) &&
           sid.sub_authorities == std::vector<DWORD>{SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS};
}

}

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0, DWORD sub1, DWORD sub2,
                              DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid)
{
    if (sid == nullptr)
        return FALSE;
    *sid = nullptr;
    // The limit keeps the copy below inside the eight-element array.
    if (authority == nullptr || count > 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::array<DWORD, 8> all = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
    *sid = new Sid{*authority, std::vector<DWORD>(all.begin(), all.begin() + count)};
    return TRUE;
}

BOOL CheckTokenMembership(HANDLE token, PSID sid, BOOL* isMember)
{
    if (token != nullptr || sid == nullptr || isMember == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *isMember = g_administrator && is_administrators(*static_cast<Sid*>(sid)) ? TRUE : FALSE;
    return TRUE;
}

PSID FreeSid(PSID sid)
{
    delete static_cast<Sid*>(sid);
    return nullptr;
}

namespace win_testing {
void set_administrator(bool member) { g_administrator = member; }
}
