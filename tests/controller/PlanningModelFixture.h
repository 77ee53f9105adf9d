#pragma once
// The loaded controller over a small precast model built in code, for the selection and the
// assignment tests:
//
//   1 project
//   └ 2 storey
//     ├ 10 assembly "A-10": 11 beam (8 m), 12 plate (2 m)
//     ├ 20 assembly "A-20": 21 and 22, two beams of equal size
//     ├ 30 assembly without elements
//     ├ 40 column, 41 column: outside every assembly
//     └ 50..55 assemblies, each with one element (id + 1 .. ) and the weight and length given
//
// Each assembly carries its values in the property set "Assembly"; the whole-assembly filters
// map them to the names the controller reads.

#include "tests/controller/ControllerFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class PlanningModelFixture : public ControllerFixture {
public:
    // An assembly with one element, as the assignment tests need them.
    struct Piece {
        std::uint64_t id;
        double weight;
        double length;
    };

protected:
    // Loads the plug-in and opens the model; the pieces become assemblies 50, 52, 54 ... in order.
    void open_model(const std::vector<Piece>& pieces = {})
    {
        load_plugin();
        auto model = std::make_unique<talmera::Model>();
        model->add_root(1);
        model->add_object(2, 1, "IfcBuildingStorey");
        add_assembly(*model, 10, u"A-10", 5000.4, 8000.0);
        model->add_object(11, 10, "IfcBeam").geometry = talmera::Box({0, 0, 0}, {8000, 400, 600});
        model->add_object(12, 10, "IfcPlate").geometry = talmera::Box({0, 0, 600}, {2000, 400, 700});
        add_assembly(*model, 20, u"A-20", 1000.0, 4000.0);
        model->add_object(21, 20, "IfcBeam").geometry = talmera::Box({0, 1000, 0}, {4000, 1400, 400});
        model->add_object(22, 20, "IfcBeam").geometry = talmera::Box({0, 2000, 0}, {4000, 2400, 400});
        model->add_object(30, 2, "IfcElementAssembly");
        model->add_object(40, 2, "IfcColumn").geometry = talmera::Box({0, 0, 0}, {400, 400, 3000});
        model->add_object(41, 2, "IfcColumn").geometry = talmera::Box({1000, 0, 0}, {1400, 400, 3000});
        for (const Piece& piece : pieces) {
            std::string number = std::to_string(piece.id);
            add_assembly(*model, piece.id, u"P-" + std::u16string(number.begin(), number.end()), piece.weight, piece.length);
            model->add_object(piece.id + 1, piece.id, "IfcSlab").geometry = talmera::Box({0, 0, 0}, {piece.length, 2000, 200});
        }
        m_viewer.open_model(std::move(model), u"/models/plan.ifc");
        m_viewer.process_events();

        PropertyFilterList& filters = controller().filtersWholeAssamblies;
        filters.Clear();
        for (auto [name, property] : {std::pair{u"Pos.", u"Pos"}, {u"Name", u"Name"}, {u"Teilsystem", u"Phase"},
                                      {u"Gewicht_netto", u"Weight"}, {u"Laenge", u"Length"}})
            filters.addFilter(name, u"Assembly", property, PropertyFilter::Assembly, PropertyFilter::Unique, -1);
        m_viewer.calls().clear();
    }

    // The user's click in the 3D view, and the events it raises, with the selection type given.
    void click(const std::vector<std::uint64_t>& ids)
    {
        m_viewer.user_select(ids);
        m_viewer.process_events();
    }

    void set_selection_type(Config::SelectionType type) { controller().settings.selectionType = type; }

    std::vector<std::uint64_t> host_selection() { return m_viewer.model()->selection(); }
    std::vector<std::uint64_t> host_selection_sorted()
    {
        std::vector<std::uint64_t> ids = host_selection();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<std::uint64_t> selected_assembly_ids()
    {
        std::vector<std::uint64_t> ids;
        for (const Assembly& assembly : controller().selectedAssemblies)
            ids.push_back(assembly.id);
        return ids;
    }

    void freeze(std::uint64_t id) { controller().getObjectTree()->find(id)->data.frozen = true; }

    std::size_t calls_named(const std::string& name) { return m_viewer.calls().calls_named(name).size(); }

private:
    static void add_assembly(talmera::Model& model, std::uint64_t id, std::u16string name, double weight, double length)
    {
        model.add_object(id, 2, "IfcElementAssembly", name)
            .add_property_set(u"Assembly")
            .add_text(u"Pos", name)
            .add_text(u"Name", u"Element " + name)
            .add_text(u"Phase", u"1")
            .add_real(u"Weight", weight, "kg")
            .add_real(u"Length", length, "mm");
    }
};

}
