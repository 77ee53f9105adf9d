/*
 * Turns two XML documents into a list of transports and a map of trucks keyed by id, then prints
 * them with loads and lengths. TransportPlan::read fills a local plan and hands it over only once
 * both documents have been accepted, so a failed read changes nothing for the caller. The two
 * halves meet only in print, which looks up each transport's truck by id and asks a
 * caller-supplied function for each item's weight and length. No load or length is stored in the
 * plan, so a later print can differ when the figures do.
 */
#include "tools/talmera/TransportPlan.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace talmera {

namespace {

// The element's first child of that name as a number; `value` keeps its default when there is
// no such child or its text is no number.
template <typename Number>
void read_child_number(const pugi::xml_node& node, const char* name, Number& value)
{
    // A missing child gives a null node whose child_value is an empty string, so absent and empty
    // elements take the same path and leave `value` alone.
    std::string_view text = node.child(name).child_value();
    while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr)
        text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr)
        text.remove_suffix(1);
    // Parsing goes to a separate variable and must use up the whole trimmed text. For an integer,
    // " 12 " gives 12, while "12.5", "12 kg" and a number too large for the type all keep the
    // default.
    Number parsed{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty())
        value = parsed;
}

ActionResult parse_document(std::string_view content, const char* what, pugi::xml_document& document)
{
    // load_buffer takes a length and makes its own copy, so `content` needs no terminating null
    // and may go away once the call returns.
    pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
    if (!parsed)
        return ActionResult::failure(std::string("the ") + what + " sub-file is not well-formed XML (" +
                                     parsed.description() + " at byte " + std::to_string(parsed.offset) + ")");
    return ActionResult::success();
}

// Figures to a tenth: enough for kilograms and millimetres, without binary fractions showing.
std::string number_text(double value)
{
    // The value is rounded to a tenth and written with up to 12 significant digits: 12.34 becomes
    // "12.3" and 1200.0 becomes "1200". From 1e12 upwards the general format switches to an
    // exponent.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 10) / 10, std::chars_format::general, 12);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

// Gives "no items", "1 item" or "2 items".
std::string count_text(std::size_t count)
{
    if (count == 0)
        return "no items";
    return std::to_string(count) + (count == 1 ? " item" : " items");
}

}

ActionResult TransportPlan::read(std::string_view transport_list, std::optional<std::string_view> truck_library,
                                 TransportPlan& plan)
{
    pugi::xml_document list_document;
    if (ActionResult parsed = parse_document(transport_list, "transportList", list_document); !parsed)
        return parsed;
    // The comparison is exact and case-sensitive, unlike the truck library, where another root
    // only means that there are no trucks.
    pugi::xml_node list = list_document.document_element();
    if (std::strcmp(list.name(), "TransportList") != 0)
        return ActionResult::failure(std::string("the transportList sub-file has the root element \"") + list.name() +
                                     "\" in place of \"TransportList\"");

    // Everything is collected here and moved into `plan` at the very end, because the library can
    // still fail to parse after the list has been accepted.
    TransportPlan read_plan;
    if (truck_library) {
        pugi::xml_document library_document;
        if (ActionResult parsed = parse_document(*truck_library, "truckLibrary", library_document); !parsed)
            return parsed;
        // Under another root the plug-in reads no trucks, and neither does the host.
        pugi::xml_node library = library_document.child("TruckLibrary");
        // The plug-in refuses a library that gives a truck number twice or numbers a truck 0, and
        // then holds no truck of it.
        bool refused = false;
        for (pugi::xml_node node : library.children("Truck")) {
            Truck truck;
            truck.name = node.child("name").child_value();
            read_child_number(node, "maxLoad", truck.max_load);
            read_child_number(node, "maxLength", truck.max_length);
            std::uint64_t id = 0;
            // The id is read without trimming, unlike the child elements, so " 7" is unreadable
            // and that truck is skipped without refusing the library.
            std::string_view id_text = node.attribute("id").value();
            auto [end, error] = std::from_chars(id_text.data(), id_text.data() + id_text.size(), id);
            // A truck without a readable id pairs with no transport.
            if (error == std::errc() && end == id_text.data() + id_text.size() && !id_text.empty())
                refused = refused || id == 0 || !read_plan.m_trucks.emplace(id, std::move(truck)).second;
        }
        if (refused)
            read_plan.m_trucks.clear();
    }

    for (pugi::xml_node node : list.children("Transport")) {
        Transport transport;
        read_child_number(node, "number", transport.number);
        // A transport without a readable truck number keeps 0, which matches no truck since a
        // library holding id 0 is refused.
        read_child_number(node, "truck", transport.truck_id);
        for (pugi::xml_node item_node : node.child("Items").children("Item")) {
            Item item;
            read_child_number(item_node, "number", item.number);
            read_child_number(item_node, "id", item.id);
            transport.items.push_back(item);
        }
        read_plan.m_transports.push_back(std::move(transport));
    }
    plan = std::move(read_plan);
    return ActionResult::success();
}

const TransportPlan::Truck* TransportPlan::truck(std::uint64_t id) const
{
    auto it = m_trucks.find(id);
    return it != m_trucks.end() ? &it->second : nullptr;
}

std::string TransportPlan::print(const AssemblyFiguresLookup& figures) const
{
    // Stands in for a truck that is not found. Its maximum load is 0, so items of such a transport
    // are marked as soon as the running load reaches 1.
    static const Truck kNoTruck;
    std::string out = "transports: " + std::to_string(m_transports.size()) + "\n";
    for (const Transport& transport : m_transports) {
        // The lookup has to come before the next declaration, whose local `truck` hides the member
        // function of that name.
        const Truck* found = truck(transport.truck_id);
        const Truck& truck = found != nullptr ? *found : kNoTruck;

        // Item lines are gathered apart because the transport's own line comes first but shows
        // totals known only after the last item.
        std::string item_lines;
        double load = 0.0;
        double length = 0.0;
        for (const Item& item : transport.items) {
            // An empty std::function would throw when called, so it is tested first and every item
            // then counts as having no figures.
            std::optional<AssemblyFigures> known = figures ? figures(item.id) : std::nullopt;
            AssemblyFigures values = known.value_or(AssemblyFigures{});
            // Each addition is truncated, so the marks see the same running load the plug-in does.
            load = std::trunc(load + values.weight);
            length = std::max(length, std::trunc(values.length));
            item_lines += "  item " + std::to_string(item.number) + ": assembly " + std::to_string(item.id);
            if (known)
                item_lines += ", weight " + number_text(values.weight) + ", length " + number_text(values.length);
            else
                item_lines += ", no figures";
            // The test uses the load so far, so the mark falls on the item that passes the maximum
            // and, as long as weights are not negative, on those after it. Length gets no mark.
            if (load > truck.max_load)
                item_lines += ", overloaded";
            item_lines += "\n";
        }

        out += "transport " + std::to_string(transport.number) + ": ";
        out += found != nullptr ? "truck \"" + truck.name + "\"" : std::string("no truck");
        out += ", load " + number_text(load) + " of " + std::to_string(truck.max_load);
        out += ", length " + number_text(length) + " of " + std::to_string(truck.max_length);
        out += ", " + count_text(transport.items.size()) + "\n";
        out += item_lines;
    }
    return out;
}

}
