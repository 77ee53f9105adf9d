#include "platform/win/ShellStrings.h"

namespace {

bool is_digit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// Folds the letters of ASCII, Latin-1 and Latin Extended-A, the letters of the system's languages.
WCHAR fold_case(WCHAR c)
{
    if (c >= u'A' && c <= u'Z')
        return WCHAR(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return WCHAR(c + 32);
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? WCHAR(c + 1) : c;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F)
        return (c % 2 == 0) ? WCHAR(c + 1) : c;
    return c;
}

int sign(int value) { return (value > 0) - (value < 0); }

// Compares the digit runs at `a` and `b` by value and moves both past their run.
int compare_numbers(LPCWSTR& a, LPCWSTR& b)
{
    while (*a == u'0')
        ++a;
    while (*b == u'0')
        ++b;
    LPCWSTR a_start = a;
    LPCWSTR b_start = b;
    while (is_digit(*a))
        ++a;
    while (is_digit(*b))
        ++b;
    if (a - a_start != b - b_start)
        return (a - a_start) < (b - b_start) ? -1 : 1;
    for (; a_start != a; ++a_start, ++b_start) {
        if (*a_start != *b_start)
            return *a_start < *b_start ? -1 : 1;
    }
    return 0;
}

}

int StrCmpLogicalW(LPCWSTR a, LPCWSTR b)
{
    static const WCHAR kEmpty[] = u"";
    if (a == nullptr)
        a = kEmpty;
    if (b == nullptr)
        b = kEmpty;
    while (*a != 0 && *b != 0) {
        // Most texts compared share a start: equal letters need no folding.
        if (*a == *b && !is_digit(*a)) {
            ++a;
            ++b;
            continue;
        }
        if (is_digit(*a) && is_digit(*b)) {
            if (int order = compare_numbers(a, b))
                return order;
            continue;
        }
        WCHAR ca = fold_case(*a);
        WCHAR cb = fold_case(*b);
        if (ca != cb)
            return sign(int(ca) - int(cb));
        ++a;
        ++b;
    }
    return sign(int(*a != 0) - int(*b != 0));
}
