/*
 * Holds a pen's colour, width and style privately, so that changes go through calls that report to
 * OnChange, which may be left empty.
 */
#pragma once
// How a canvas draws lines and outlines.

#include "platform/vcl/Events.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TPersistent.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

class TPen : public TPersistent {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Width() const { return m_width; }
    void SetWidth(int width);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle style);

    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void changed();

    TColor m_color{clBlack};
    // At least 1: SetWidth ignores smaller values, and Assign copies from a pen under the same
    // rule.
    int m_width{1};
    TPenStyle m_style{psSolid};
};
