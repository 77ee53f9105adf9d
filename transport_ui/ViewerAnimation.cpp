/*
 * Moves through a frame source by number and keeps the current position. A seek looks for a key
 * frame to start from, lets the source jump if there is none, and otherwise replays frame by
 * frame. Play steps through the same source, times each frame and reports it to OnFramePlayed,
 * where a subclass can react.
 */
#include "transport_ui/ViewerAnimation.h"

#include "platform/win/Clock.h"

#include <algorithm>

ViewerAnimation::ViewerAnimation(AnimationFrames* frames) : frames(frames) {}

std::uint64_t ViewerAnimation::GetFramesCount() const { return frames != nullptr ? frames->GetFramesCount() : 0; }

std::uint64_t ViewerAnimation::GetLastFrameNr() const
{
    const std::uint64_t count = GetFramesCount();
    return count > 0 ? count - 1 : 0;
}

UnicodeString ViewerAnimation::GetCurrentFrameTitle() const
{
    return frames != nullptr ? frames->GetFrameTitle(currentFrame) : UnicodeString();
}

std::uint64_t ViewerAnimation::GetKeyFrameNrForFrame(std::uint64_t n) const
{
    if (frames == nullptr)
        return 0;
    // Frame 0 is never asked: it is where every replay may start.
    for (std::uint64_t k = std::min(n, GetLastFrameNr()); k >= 1; --k) {
        if (frames->IsKeyFrame(k))
            return k;
    }
    return 0;
}

void ViewerAnimation::replay(std::uint64_t from, std::uint64_t to)
{
    for (std::uint64_t i = from; i <= to; ++i)
        frames->SetFrameNr(i);
}

void ViewerAnimation::SetCurrentFrameNr(std::uint64_t n)
{
    currentFrame = std::min(n, GetLastFrameNr());
    if (frames == nullptr)
        return;
    // A result of 0 means no key frame was found; if the source cannot jump either, the replay
    // begins with frame 0.
    const std::uint64_t start = GetKeyFrameNrForFrame(currentFrame);
    // Without a key frame a long replay costs every frame's host calls again.
    if (start == 0 && frames->JumpToFrame(currentFrame))
        return;
    replay(start, currentFrame);
}

void ViewerAnimation::PlayToFrame(std::uint64_t n)
{
    if (frames == nullptr) {
        currentFrame = 0;
        return;
    }
    const std::uint64_t target = std::min(n, GetLastFrameNr());
    if (target > currentFrame) {
        // A key frame can shorten the way: from 4 to 20 with a key frame at 15, the replay starts
        // at 15. With the key frame at 3 it starts at 5.
        replay(std::max(currentFrame + 1, GetKeyFrameNrForFrame(target)), target);
        currentFrame = target;
    } else if (target < currentFrame) {
        // Also taken after a finished run, when the current frame is one past the last.
        SetCurrentFrameNr(target);
    }
}

void ViewerAnimation::Play()
{
    if (frames == nullptr || playing)
        return;
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    playing = true;
    bool stopped = false;
    // The count and the current frame are read again for every frame: a seek made while a frame
    // was shown goes on from there.
    while (currentFrame < GetFramesCount()) {
        LARGE_INTEGER before{};
        LARGE_INTEGER after{};
        QueryPerformanceCounter(&before);
        frames->SetFrameNr(currentFrame);
        QueryPerformanceCounter(&after);
        OnFramePlayed(static_cast<float>(after.QuadPart - before.QuadPart) / static_cast<float>(frequency.QuadPart));
        // Tested before the step, so a stopped run stays on the frame it has just shown.
        if (!playing) {
            stopped = true;
            break;
        }
        // After a seek to 5 during the frame, 6 is next.
        ++currentFrame;
    }
    playing = false;
    // Applies when the source shrank during the run; a normal end leaves the two equal.
    if (!stopped && currentFrame > GetFramesCount())
        currentFrame = GetLastFrameNr();
}
