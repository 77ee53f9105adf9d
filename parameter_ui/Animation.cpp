/*
 * Steps through a list of frame objects by index. A seek picks a start frame and runs from there
 * to the target through the virtual playFrame; playFrame reads current, so current is set before
 * each call. play seeks first, then loops until the frames run out or stopped is set during a
 * frame.
 */
#include "parameter_ui/Animation.h"

#include <algorithm>

void Animation::playFrame()
{
    if (current < frames.size())
        frames[static_cast<std::size_t>(current)]->apply();
}

std::uint64_t Animation::getKeyframeBefore(std::uint64_t n) const
{
    if (n >= frames.size() || n == 0)
        return 0;
    for (std::uint64_t k = n; k >= 1; --k) {
        if (frames[static_cast<std::size_t>(k)]->isKeyframe())
            return k;
    }
    return 0;
}

void Animation::setFrameNr(std::uint64_t n)
{
    const std::uint64_t count = frames.size();
    if (count == 0) {
        current = 0;
        return;
    }
    const std::uint64_t target = std::min(n, count - 1);
    if (target == current + 1) {
        current = target;
        playFrame();
        return;
    }
    // With key frames at 3 and 8, a jump to 6 applies 3, 4, 5 and 6; with no key frame it starts
    // at 0.
    std::uint64_t start = 0;
    if (target >= 1 && frames[static_cast<std::size_t>(target)]->isKeyframe())
        start = target;
    else if (target >= 1)
        start = getKeyframeBefore(target - 1);
    for (std::uint64_t i = start; i <= target; ++i) {
        current = i;
        playFrame();
    }
    current = target;
}

void Animation::play()
{
    // Brings the view to the current frame; stopped is still set, so nothing is paced.
    setFrameNr(current);
    stopped = false;
    bool ended = true;
    while (current < frames.size()) {
        playFrame();
        if (stopped) {
            ended = false;
            break;
        }
        ++current;
    }
    stopped = true;
    // A full run leaves current one past the end, so it is put back on the last frame.
    if (ended && !frames.empty())
        current = frames.size() - 1;
}
