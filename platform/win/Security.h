#pragma once
// A fake of the process token's group membership. Security identifiers are records of this module;
// the token belongs to the built-in Administrators group (NT authority, 32, 544) only when a test
// says so, and to no other group. Nothing asks the real system.

#include "platform/win/WinTypes.h"

typedef void* PSID;

struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
typedef SID_IDENTIFIER_AUTHORITY* PSID_IDENTIFIER_AUTHORITY;

constexpr SID_IDENTIFIER_AUTHORITY SECURITY_NT_AUTHORITY = {{0, 0, 0, 0, 0, 5}};
constexpr DWORD SECURITY_BUILTIN_DOMAIN_RID = 32;
constexpr DWORD DOMAIN_ALIAS_RID_ADMINS = 544;

// Up to eight sub-authorities; answers FALSE for a count above 8 or a null authority.
BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0, DWORD sub1,
                              DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid);
// Only the calling process's token (a null token) is known.
BOOL CheckTokenMembership(HANDLE token, PSID sid, BOOL* isMember);
PSID FreeSid(PSID sid);

namespace win_testing {
// Makes the process a member of the Administrators group, or not (the default).
void set_administrator(bool member);
}
