#pragma once
// A picture on its parent. The picture holds an icon (the system's stock icons are the only
// ones the platform has).

#include "platform/vcl/TGraphicControl.h"
#include "platform/win/Icons.h"

#include <functional>

class TIcon {
public:
    HICON Handle() const { return m_handle; }
    void SetHandle(HICON icon);
    bool Empty() const { return m_handle == nullptr; }
    int Width() const { return m_handle != nullptr ? kIconSize : 0; }
    int Height() const { return m_handle != nullptr ? kIconSize : 0; }

    std::function<void()> OnChange;

private:
    HICON m_handle{nullptr};
};

class TPicture {
public:
    TIcon* Icon() { return &m_icon; }
    int Width() const { return m_icon.Width(); }
    int Height() const { return m_icon.Height(); }

private:
    TIcon m_icon;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TPicture* Picture() { return &m_picture; }
    // While AutoSize is set, the image takes the size of its picture.
    void SetAutoSize(bool autoSize) override;
    bool Center() const { return m_center; }
    void SetCenter(bool center);

protected:
    void Paint() override;

private:
    void picture_changed();

    TPicture m_picture;
    bool m_center{false};
};
