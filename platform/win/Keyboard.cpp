/*
 * Keeps one down flag per virtual key for the whole process: win_testing::set_key_down writes it
 * and GetKeyState reads it, both ignoring codes outside 0 to 255.
 */
#include "platform/win/Keyboard.h"

#include <array>

namespace {

std::array<bool, 256>& keys_down()
{
    static std::array<bool, 256> keys{};
    return keys;
}

}

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return keys_down()[static_cast<std::size_t>(virtualKey)] ? SHORT(-0x8000) : SHORT(0);
}

namespace win_testing {
void set_key_down(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey <= 255)
        keys_down()[static_cast<std::size_t>(virtualKey)] = down;
}
}
