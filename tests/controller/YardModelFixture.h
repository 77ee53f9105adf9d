#pragma once
// The controller loaded against a small model of precast assemblies:
//   1 project (carries a cast unit mark itself, which no object outside an assembly may take)
//   2 storey: assemblies 10, 20 and 30 with one beam each (11, 21, 31), and a loose beam 40
//   3 site with a proxy 4, neither with a property
// Assemblies have "Data/Mark" 10, 9, 10 and "Kind" B, A, and A in "Data" with B in "Other" for 30;
// their cast unit marks are W-1, W-2 and W-3, the one whole-assembly filter "Pos." reads them.

#include "tests/controller/ControllerFixture.h"

#include <memory>

namespace test_support {

class YardModelFixture : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        load_plugin();
        auto model = std::make_unique<talmera::Model>();
        model->add_root(1).add_property_set(u"Tekla Assembly").add_text(u"Assembly/Cast unit Mark", u"ROOT");
        model->add_object(2, 1, "IfcBuildingStorey");
        add_assembly(*model, 10, u"10", u"W-1", u"B");
        add_assembly(*model, 20, u"9", u"W-2", u"A");
        add_assembly(*model, 30, u"10", u"W-3", u"A").add_property_set(u"Other").add_text(u"Kind", u"B");
        model->add_object(40, 2, "IfcBeam");
        model->add_object(3, 1, "IfcSite");
        model->add_object(4, 3, "IfcBuildingElementProxy");
        m_viewer.open_model(std::move(model), u"/models/yard.ifc");

        Plugin& p = controller();
        p.filtersWholeAssamblies.Clear();
        p.filtersWholeAssamblies.addFilter(u"Pos.", u"Tekla Assembly", u"Assembly/Cast unit Mark", PropertyFilter::Assembly,
                                           PropertyFilter::Unique, -1);
        m_viewer.calls().clear();
    }

    static talmera::ModelObject& add_assembly(talmera::Model& model, talmera::ObjectId id, std::u16string mark,
                                              std::u16string castUnit, std::u16string kind)
    {
        auto& assembly = model.add_object(id, 2, "IfcElementAssembly");
        assembly.add_property_set(u"Data").add_text(u"Mark", mark).add_text(u"Kind", kind);
        assembly.add_property_set(u"Tekla Assembly").add_text(u"Assembly/Cast unit Mark", castUnit);
        // The beam carries a mark of its own, which the classification never reaches.
        model.add_object(id + 1, id, "IfcBeam").add_property_set(u"Data").add_text(u"Mark", u"99");
        return assembly;
    }

    talmera::Model& model() { return *m_viewer.model(); }
    std::size_t calls_named(const std::string& name) { return m_viewer.calls().calls_named(name).size(); }
};

}
