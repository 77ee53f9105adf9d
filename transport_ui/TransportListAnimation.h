#pragma once
// The frames of a transport animation. Frame 0 is the reset: the selection is emptied and the
// animated objects hidden (played in reverse, shown), with clearBackground the whole model hidden
// first. Every later frame shows (in reverse, hides) one frame unit: a transport's items, or one
// item when played part per part. With transparentBefore each unit comes first transparent, then
// solid, in two frames; with transparentAfter the transport before turns transparent (in reverse,
// hidden) when the next one starts.

#include "host/ViewerTypes.h"
#include "transport_ui/AnimationFrames.h"

#include <cstdint>
#include <vector>

namespace cpp {
class PluginBase;
}

class Transport;
class TransportList;

class TransportListAnimation : public AnimationFrames {
public:
    // One frame unit: the objects it shows, all of one transport (not owned).
    struct Frame {
        Transport* transport{nullptr};
        std::vector<std::uint64_t> ids;
    };

    // The selected transports of the list that hold items, in list order: one unit each, or one
    // per item when `partPerPart` or the transport's own forcePerPart is set.
    TransportListAnimation(TransportList& list, bool partPerPart, cpp::PluginBase* plugin);
    // One unit per selected item of the transport, in item order; none for a null transport.
    TransportListAnimation(Transport* transport, cpp::PluginBase* plugin);

    std::uint64_t GetFramesCount() override;
    void SetFrameNr(std::uint64_t n) override;
    bool IsKeyFrame(std::uint64_t) override { return false; }
    // The title alone for the reset; else the title, ": ", the unit's transport number, " - " and
    // its truck's name.
    UnicodeString GetFrameTitle(std::uint64_t n) override;
    // The reset's calls, then each object's last visibility up to frame n, once.
    bool JumpToFrame(std::uint64_t n) override;
    // Gives every object of unit `index` the visibility; nothing for an index past the units.
    void SetFrameVisible(std::size_t index, viewer::VisibleType visibility);

    bool reverse{false};
    bool clearBackground{false};
    bool transparentBefore{false};
    bool transparentAfter{false};
    UnicodeString title;
    bool partPerPart{false};
    std::vector<Frame> frames;
    // Of the plug-in only its host handle and object lists are used.
    cpp::PluginBase* plugin{nullptr};

private:
    // Frames per unit as a shift: 1 with transparentBefore, else 0.
    unsigned shift() const { return transparentBefore ? 1 : 0; }
    // The unit of frame f >= 1.
    std::uint64_t unit_of(std::uint64_t f) const { return (f - 1) >> shift(); }
    void show_reset();
    // The visibility calls of frame f >= 1, in order, handed to `set`.
    template <typename Set>
    void frame_visibility(std::uint64_t f, Set&& set) const;
};
