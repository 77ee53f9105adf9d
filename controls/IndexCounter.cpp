/*
 * Repeats one letter m_count times; after "ZZ" the letter restarts at A with count 3.
 */
#include "controls/IndexCounter.h"

#include <string>

UnicodeString IndexCounter::get_text()
{
    UnicodeString text(std::u16string(static_cast<std::size_t>(m_count), m_letter));
    if (m_letter == u'Z') {
        m_letter = u'A';
        ++m_count;
    } else
        ++m_letter;
    return text;
}
