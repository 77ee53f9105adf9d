#pragma once
// Switches fonts to fixed metrics for its lifetime, so text widths in layout tests are exact:
// a character is (pixel height + 1) / 2 pixels wide, a line the pixel height high.

#include "platform/vcl/FontMetrics.h"

namespace test_support {

class FixedFontMetrics {
public:
    FixedFontMetrics() : m_previous(FontMetrics::fixed()) { FontMetrics::set_fixed(true); }
    ~FixedFontMetrics() { FontMetrics::set_fixed(m_previous); }
    FixedFontMetrics(const FixedFontMetrics&) = delete;
    FixedFontMetrics& operator=(const FixedFontMetrics&) = delete;

private:
    bool m_previous;
};

}
