#pragma once
// The ribbon skins: painters of ribbon parts on a device context, in the colours of one theme.
// A skin counts the references its holders take; a holder that lets go of the last reference
// frees it. Every drawing call is recorded with its rectangle and state, and painted as a plain
// face (a fill and a frame whose shade follows the state), so pictures show where it drew.

#include "platform/vcl/TColor.h"
#include "platform/vcl/Types.h"
#include "platform/win/DeviceContext.h"

#include <string>
#include <vector>

struct TdxSkinCall {
    std::string name;
    TRect rect;
    int state{0};
};

class TdxCustomRibbonSkin {
public:
    TdxCustomRibbonSkin() = default;
    virtual ~TdxCustomRibbonSkin();
    TdxCustomRibbonSkin(const TdxCustomRibbonSkin&) = delete;
    TdxCustomRibbonSkin& operator=(const TdxCustomRibbonSkin&) = delete;

    // The count after the change; Release never goes below 0 and never frees.
    int AddRef() { return ++m_references; }
    int Release() { return m_references > 0 ? --m_references : 0; }
    int RefCount() const { return m_references; }
    // Lets go of one reference and frees the skin when it was the last; null is ignored.
    static void release_and_free(TdxCustomRibbonSkin* skin)
    {
        if (skin != nullptr && skin->Release() == 0)
            delete skin;
    }

    virtual const char* Name() const = 0;

    // A line across a row of items, or across a column of them when `vertical`.
    void DrawItemSeparator(HDC dc, const TRect& rect, bool vertical);
    void DrawLargeButton(HDC dc, const TRect& rect, int state);
    void DrawSmallButton(HDC dc, const TRect& rect, int state);
    void DrawLargeButtonDropButtonMainPart(HDC dc, const TRect& rect, int state);
    void DrawLargeButtonDropButtonArrowPart(HDC dc, const TRect& rect, int state);
    void DrawSmallButtonDropButtonMainPart(HDC dc, const TRect& rect, int state);
    void DrawSmallButtonDropButtonArrowPart(HDC dc, const TRect& rect, int state);
    void DrawArrowDown(HDC dc, const TRect& rect, int state);

    const std::vector<TdxSkinCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

protected:
    // The fill of a part in a state (2 hot, 3 and 6 checked or half-pressed, 4 pressed, 7 down).
    virtual TColor faceColor(int state) const = 0;
    virtual TColor frameColor() const = 0;
    virtual TColor arrowColor() const = 0;

private:
    void record(const char* name, const TRect& rect, int state);
    void paint_face(HDC dc, const TRect& rect, int state);

    int m_references{0};
    std::vector<TdxSkinCall> m_calls;
};

class TdxBlackRibbon2010Skin : public TdxCustomRibbonSkin {
public:
    const char* Name() const override { return "Black2010"; }

protected:
    TColor faceColor(int state) const override;
    TColor frameColor() const override { return TColor(0x303030); }
    TColor arrowColor() const override { return TColor(0xE0E0E0); }
};

class TdxBlueRibbonSkin : public TdxCustomRibbonSkin {
public:
    const char* Name() const override { return "Blue"; }

protected:
    TColor faceColor(int state) const override;
    TColor frameColor() const override { return TColor(0xC09060); }
    TColor arrowColor() const override { return TColor(0x603000); }
};

class TdxWhiteRibbon2013Skin : public TdxCustomRibbonSkin {
public:
    const char* Name() const override { return "White2013"; }

protected:
    TColor faceColor(int state) const override;
    TColor frameColor() const override { return TColor(0xC6C6C6); }
    TColor arrowColor() const override { return TColor(0x444444); }
};
