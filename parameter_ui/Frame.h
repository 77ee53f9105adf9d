#pragma once
// A frame object of the key-frame player, and the value-group animation's frame, which only
// counts: what a value-group frame shows comes from its player (PluginAnimation::playFrame).

#include "host/ViewerTypes.h"

#include <cstddef>

class Frame {
public:
    virtual ~Frame() = default;
    virtual void apply() = 0;
    // A key frame can be applied without the frames before it.
    virtual bool isKeyframe() const = 0;
};

class PluginFrame : public Frame {
public:
    // The frame of the value group at `groupIndex` in the Parameter's group list; the reset frame
    // has none.
    explicit PluginFrame(viewer::PluginHandle handle, std::ptrdiff_t groupIndex = -1)
        : handle(handle), groupIndex(groupIndex)
    {
    }

    void apply() override {}
    bool isKeyframe() const override { return false; }

    viewer::PluginHandle handle;
    // The group this frame shows; -1 for the reset frame.
    std::ptrdiff_t groupIndex;
};
