#pragma once
// The user at the screen for the common library's tests: the platform's plain message box, as
// this program answers it. Each box is recorded; answers come from a queue (OK when it is empty).

#include <deque>
#include <string>
#include <vector>

namespace desktop_user {

struct ShownBox {
    std::u16string text;
    std::u16string caption;
    unsigned flags;
};

std::vector<ShownBox>& boxes();
std::deque<int>& answers();

// When set, each box is also written to the standard error as "box: TEXT | CAPTION | FLAGS", so a test can
// see the box of a routine that ends the process.
bool& echo_to_stderr();

}
