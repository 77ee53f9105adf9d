/*
 * Fills a truck library and a transport list through the calls those two classes offer, so a plan
 * made by hand passes through the same bookkeeping as its later changes. A truck is added first,
 * then a transport that takes its colour and pieces from the caller's arguments; further items can
 * follow one by one or from a source. The library and the list are shared by all calls, and the
 * final check compares the one with the other.
 */
#include "tools/plan_builder/PlanBuilder.h"

#include "host/ColorValue.h"
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

TruckLibrary::TruckItem* PlanBuilder::truck(const char16_t* name, int maxLoad, int maxLength, std::uint32_t defaultColor)
{
    TruckLibrary::TruckItem* truck = m_trucks.AddTruck(m_trucks.trucks.size());
    m_trucks.SetTruckName(*truck, name);
    m_trucks.SetTruckColor(*truck, ColorValue(defaultColor));
    m_list.SetTruckLimits(*truck, maxLoad, maxLength);
    return truck;
}

Transport* PlanBuilder::transport(int number, Truck* truck, const std::vector<Piece>& pieces)
{
    // A null pointer becomes the library's empty truck, so the transport has a truck to take its
    // colour from in either case.
    Transport* added = m_list.AddTransport(m_trucks, truck != nullptr ? *truck : m_trucks.emptyTruck);
    added->number = number;
    added->color = added->truck->defaultColor;
    for (const Piece& piece : pieces) {
        AssemblyInfo values;
        values.weight = piece.weight;
        values.length = piece.length;
        item(*added, piece.id, values);
    }
    added->Recalc(nullptr, false);
    return added;
}

const TransportDetails::TransportItem& PlanBuilder::item(Transport& transport, std::uint64_t id, const AssemblyInfo& values)
{
    return m_list.AppendItem(transport, id, values);
}

void PlanBuilder::load(Transport& transport, const std::set<Assembly>& assemblies, AssemblyInfoSource* source)
{
    // The colours are the host's; a built plan has none to apply.
    static_cast<void>(m_list.AssignIds(transport, assemblies, source));
}

void PlanBuilder::check() const
{
    const std::vector<std::string> problems = m_list.verify(m_trucks);
    if (!problems.empty())
        throw std::logic_error("The built plan is out of step: " + problems.front());
}

}
