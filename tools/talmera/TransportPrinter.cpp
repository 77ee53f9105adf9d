/*
 * Connects the saved sub-files and the viewer's model to the plan's printing. The registered
 * printer asks the runner for the sub-files at each print, reads them into a TransportPlan and
 * prints it with figures looked up in the model that is open at that moment.
 */
#include "tools/talmera/TransportPrinter.h"

#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"

#include <algorithm>
#include <optional>

namespace talmera {

namespace {

// The first number of the named property in any of the object's sets.
std::optional<double> number_of(const ModelObject& object, const std::u16string& name)
{
    // A text property of that name does not end the search; later sets are still tried. A numeric
    // 0 counts as found.
    for (const PropertySet& set : object.property_sets) {
        if (const Property* property = set.find(name); property != nullptr && property->type != PropertyType::text)
            return property->number;
    }
    return std::nullopt;
}

}

ActionResult print_transports(const std::map<std::string, std::string>& saved, const AssemblyFiguresLookup& figures,
                              std::string& out)
{
    auto list = saved.find(kTransportListFile);
    if (list == saved.end()) {
        out = "transports: none saved\n";
        return ActionResult::success();
    }
    // Stays empty without a saved library, so the transports still print, each with "no truck".
    // The views point into `saved`, which outlives the read.
    std::optional<std::string_view> trucks;
    if (auto library = saved.find(kTruckLibraryFile); library != saved.end())
        trucks = library->second;
    TransportPlan plan;
    if (ActionResult read = TransportPlan::read(list->second, trucks, plan); !read)
        return read;
    out = plan.print(figures);
    return ActionResult::success();
}

// The returned function holds a reference to the viewer, which must outlive it.
AssemblyFiguresLookup model_figures(Viewer& viewer)
{
    return [&viewer](ObjectId id) -> std::optional<AssemblyFigures> {
        Model* model = viewer.model();
        const ModelObject* object = model != nullptr ? model->find(id) : nullptr;
        if (object == nullptr)
            return std::nullopt;
        AssemblyFigures figures;
        // The cast unit weight wins over "Weight". With neither, the weight is 0, yet the object
        // still has figures, so the item prints "weight 0" and not "no figures".
        figures.weight =
            number_of(*object, u"Assembly/Cast unit weight").value_or(number_of(*object, u"Weight").value_or(0.0));
        // The bounds serve only when no numeric "Length" exists: a box of 6000 by 300 by 400 gives
        // 6000, whichever axis it lies along.
        Box bounds = model->bounds(id);
        double longest = bounds.empty() ? 0.0
                                        : std::max({bounds.max().x - bounds.min().x, bounds.max().y - bounds.min().y,
                                                    bounds.max().z - bounds.min().z});
        figures.length = number_of(*object, u"Length").value_or(longest);
        return figures;
    };
}

void add_transport_printer(SessionRunner& runner)
{
    // The lambda keeps a reference to the runner it is added to, so it must not be called after
    // that runner is gone.
    runner.add_printer("transports", [&runner, figures = model_figures(runner.viewer())](std::string& out) {
        return print_transports(runner.scratch_save(), figures, out);
    });
}

}
