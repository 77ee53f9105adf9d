#pragma once
// How the plan refuses a call that would break it.

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace plan {

// Every operation of the plan (TransportList, TruckLibrary, Transport, TransportDetails) checks
// what it is handed in every build: a transport of another list, a truck of another library, an
// index out of range, a null. It refuses with std::logic_error, this one kind only, and leaves the
// plan as it was.
[[noreturn]] inline void refuse(const std::string& what) { throw std::logic_error(what); }

// What cannot be refused, a list or library destroyed while the plan asks a callback, stops the
// program with `what` on the standard error: going on would free what the asking operation holds.
[[noreturn]] inline void stop(const char* what) noexcept
{
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
    std::abort();
}

// Marks a part of the plan as asking a callback (a filter, an order, an assembly source) for as
// long as it lives. Meanwhile every operation that would change the plan is refused, so what the
// callback is shown stays as it was while it is asked, and nothing the operation holds moves.
class Asking {
public:
    explicit Asking(bool& asking) : m_asking(asking), m_before(asking) { m_asking = true; }
    ~Asking() { m_asking = m_before; }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

private:
    bool& m_asking;
    bool m_before;
};

// The refusal of a change while a callback is asked.
inline void refuse_if_asking(bool asking)
{
    if (asking)
        refuse("The plan is not changed while it asks a filter, an order or a source.");
}

}
