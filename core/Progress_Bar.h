#pragma once
// A progress reporter for long operations; it reports nothing and never asks to stop.

class Progress_Bar {
public:
    virtual ~Progress_Bar() = default;

    // False: the operation goes on.
    virtual bool update(int, bool) { return false; }
};
