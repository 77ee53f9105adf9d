#pragma once
// How the plan refuses a call that would break it.

#include <stdexcept>
#include <string>

namespace plan {

// Every operation of the plan (TransportList, TruckLibrary, Transport, TransportDetails) checks
// what it is handed in every build: a transport of another list, a truck of another library, an
// index out of range, a null. It refuses with std::logic_error, this one kind only, and leaves the
// plan as it was.
[[noreturn]] inline void refuse(const std::string& what) { throw std::logic_error(what); }

}
