/*
 * Turns a written key stroke into virtual key codes without regard to case. Modifiers are peeled
 * off the front up to each plus sign, and what remains must name exactly one key, looked up first
 * in a table and then as a letter, digit or function key.
 */
#include "platform/automation/KeyNames.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/Input.h"

namespace {

struct KeyName {
    const char16_t* name;
    WORD key;
};

constexpr KeyName kKeys[] = {
    {u"enter", VK_RETURN},  {u"return", VK_RETURN}, {u"escape", VK_ESCAPE},  {u"esc", VK_ESCAPE},
    {u"tab", VK_TAB},       {u"space", VK_SPACE},   {u"backspace", VK_BACK}, {u"left", VK_LEFT},
    {u"right", VK_RIGHT},   {u"up", VK_UP},         {u"down", VK_DOWN},      {u"home", VK_HOME},
    {u"end", VK_END},       {u"pageup", VK_PRIOR},  {u"pagedown", VK_NEXT},  {u"insert", VK_INSERT},
    {u"delete", VK_DELETE}, {u"del", VK_DELETE},
};

constexpr KeyName kModifiers[] = {{u"shift", VK_SHIFT}, {u"ctrl", VK_CONTROL}, {u"alt", VK_MENU}};

bool parse_key(const UnicodeString& name, WORD& key)
{
    UnicodeString lower = LowerCase(name);
    for (const KeyName& entry : kKeys) {
        if (lower == entry.name) {
            key = entry.key;
            return true;
        }
    }
    const std::u16string& text = lower.str();
    // Virtual key codes of letters and digits equal their upper-case ASCII codes, so "a" becomes
    // 0x41.
    if (text.size() == 1 && ((text[0] >= u'a' && text[0] <= u'z') || (text[0] >= u'0' && text[0] <= u'9'))) {
        key = static_cast<WORD>(text[0] >= u'a' ? text[0] - u'a' + u'A' : text[0]);
        return true;
    }
    if (text.size() >= 2 && text.size() <= 3 && text[0] == u'f') {
        int number = 0;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return false;
            number = number * 10 + (text[i] - u'0');
        }
        if (number < 1 || number > 12)
            return false;
        // The function key codes are consecutive: "f5" gives VK_F1 + 4.
        key = static_cast<WORD>(VK_F1 + number - 1);
        return true;
    }
    return false;
}

}

bool parse_key_stroke(const UnicodeString& text, KeyStroke& stroke)
{
    stroke = KeyStroke{};
    std::u16string rest = text.str();
    // "Ctrl+Shift+A" pushes VK_CONTROL, then VK_SHIFT, and leaves "A". "Shift+" leaves an empty
    // rest, which parse_key refuses. After a refusal the stroke may still hold modifiers already
    // read.
    for (std::size_t plus; (plus = rest.find(u'+')) != std::u16string::npos && plus > 0; rest = rest.substr(plus + 1)) {
        UnicodeString modifier = LowerCase(UnicodeString(rest.substr(0, plus)));
        bool known = false;
        for (const KeyName& entry : kModifiers) {
            if (modifier == entry.name) {
                stroke.modifiers.push_back(entry.key);
                known = true;
            }
        }
        if (!known)
            return false;
    }
    return parse_key(UnicodeString(rest), stroke.key);
}
