#pragma once
// `print transports`: the plug-in's plan as it would save it now, with each transport's load,
// length and overload marks. talmera registers it with the session runner; the host itself keeps
// the plug-in's sub-files as bytes it does not read.

#include "platform/viewer/ActionResult.h"
#include "tools/talmera/TransportPlan.h"

#include <map>
#include <string>

namespace talmera {

class SessionRunner;
class Viewer;

// The plug-in's sub-files that hold its plan.
inline constexpr const char* kTransportListFile = "kutarn/transportList";
inline constexpr const char* kTruckLibraryFile = "kutarn/truckLibrary";

// Prints the plan of the saved sub-files (name to bytes): "transports: none saved" without a
// transport list, an error when a sub-file is no XML the plug-in wrote.
ActionResult print_transports(const std::map<std::string, std::string>& saved, const AssemblyFiguresLookup& figures,
                              std::string& out);

// The weight and length the model gives an assembly: the exporters' assembly weight (or a plain
// "Weight") and "Length" properties, else the longest side of its bounds. Reads the viewer's
// model at each call; nothing for an id the model does not have.
AssemblyFiguresLookup model_figures(Viewer& viewer);

// Adds `print transports` to the runner, on its viewer's model.
void add_transport_printer(SessionRunner& runner);

}
