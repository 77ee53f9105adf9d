// plan_demo FOLDER: draws the delivery schedule of a precast hall with the plan control and writes
// it as plan_day.png, plan_week.png and plan_month.png into FOLDER. The plug-in places no plan in
// its windows, so this is where a person sees one.

#include "common/Smp_Tree.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TDateTime.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/Drawing.h"
#include "schedule/TPlan.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the schedule: a storey, a production work, a curing period or a transport.
struct Element {
    std::u16string name;
    // Day numbers in the schedule's own count. Equal values mark an event without length, as a
    // transport on day 23 is.
    int begin{0};
    int end{0};
    TColor color{clNone};
    int kind{0};
    int endDeadline{0};
    bool warning{false};
};

// The two indexes are those add returned, and they fit both m_elements and m_nodes. A negative lag
// lets the later work begin before the earlier one ends: columns stop on day 8, beams start on day
// 5, so the lag is -3.
struct Dependency {
    std::size_t from;
    KV::TLinkType fromType;
    std::size_t to;
    KV::TLinkType toType;
    int lag;
};

// Holds the elements, nodes and dependencies that the plan's handlers read. It must outlive the
// plan it is connected to, because the link handler keeps this object's address and the nodes
// point into m_elements.
class HallSchedule {
public:
    HallSchedule()
    {
        constexpr TColor kProduction = 0xE0A060;
        constexpr TColor kCuring = 0x60A0E0;
        constexpr TColor kSummary = 0x808000;
        std::size_t hall = add(SIZE_MAX, {u"Precast hall", 0, 66, kSummary, 1});
        std::size_t previousTransport = 0;
        for (int storey = 0; storey < 3; ++storey) {
            // Storeys start on days 0, 20 and 40 but last 26 days, so neighbours overlap by 6. The
            // last one ends on day 66, which is also the end given to the hall.
            const int start = storey * 20;
            std::u16string number(1, char16_t(u'1' + storey));
            std::size_t level = add(hall, {u"Storey " + number, start, start + 26, kSummary, 1});
            std::size_t columns = add(level, {u"Columns", start, start + 8, kProduction});
            std::size_t beams = add(level, {u"Beams and slabs", start + 5, start + 15, kProduction});
            std::size_t curing = add(level, {u"Curing", start + 15, start + 22, kCuring, 1});
            std::size_t first = add(level, {u"Transport " + number + u".1", start + 23, start + 23});
            std::size_t second = add(level, {u"Transport " + number + u".2", start + 26, start + 26});
            m_dependencies.push_back({columns, KV::ltStop, beams, KV::ltStart, -3});
            m_dependencies.push_back({beams, KV::ltStop, curing, KV::ltStart, 0});
            m_dependencies.push_back({curing, KV::ltStop, first, KV::ltStart, 1});
            m_dependencies.push_back({first, KV::ltStop, second, KV::ltStart, 2});
            // The first storey has no transport before it, and previousTransport then still holds
            // 0, the hall's own index. Later columns start 6 days before the previous storey's
            // last transport: 26 - 6 = 20.
            if (storey > 0)
                m_dependencies.push_back({previousTransport, KV::ltStop, columns, KV::ltStart, -6});
            previousTransport = second;
        }
        // The last storey's slabs are late for their deadline.
        m_elements[m_elements.size() - 4].endDeadline = 53;
        // Six elements a storey after the hall make 19, so the fourth from the end is index 15,
        // beams and slabs of the last storey. They end on day 55 against a deadline of 53. Adding
        // or moving an element in the storey changes this offset.
        m_elements[m_elements.size() - 4].warning = true;
    }

    void connect(KV::TPlan& plan)
    {
        // The node's data is the Element pointer that add stored. Exactly one work is added to a
        // row, which is what lets main select Works[0].
        plan.OnGetWorks = [](TObject*, KV::TRow* row) {
            const Element& e = *static_cast<const Element*>(row->Node->data);
            KV::TWork* work = row->AddWork(e.begin, e.end, e.color);
            work->Kind = e.kind;
            work->EndDeadline = e.endDeadline;
            work->Warning = e.warning;
            work->Data = row->Node->data;
        };
        plan.OnGetLinks = [this](TObject*, KV::TLinks& links) {
            for (const Dependency& d : m_dependencies) {
                auto* link = new KV::TLink(m_nodes[d.from], m_nodes[d.to]);
                link->From.Type = d.fromType;
                // The day must match the end of the work that the type names: a stop takes the
                // element's end, otherwise its begin is used.
                link->From.Day = d.fromType == KV::ltStop ? m_elements[d.from].end : m_elements[d.from].begin;
                link->To.Type = d.toType;
                link->To.Day = d.toType == KV::ltStop ? m_elements[d.to].end : m_elements[d.to].begin;
                link->Lag = d.lag;
                link->MarkNonWorkingDays = true;
                links.Add(link);
            }
        };
        plan.OnCellSetData = [](TObject*, KV::TCell& cell) {
            const Element& e = *static_cast<const Element*>(cell.Row->Node->data);
            if (cell.Column->Index() == 0) {
                cell.Value.Text = UnicodeString(e.name);
                if (e.kind == 1)
                    cell.FontStyle = TFontStyles{fsBold};
            } else {
                // A transport begins and ends on one day, so its duration would read 0; a diamond
                // stands there instead. Columns show 8.
                cell.Value.Text = e.begin == e.end ? UnicodeString(u"\u25C6") : IntToStr(e.end - e.begin);
                cell.Format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
            }
        };
    }

    Smp_Node_Ex* root() const { return m_nodes.front(); }

private:
    // A node for the element as the last child of the element `parent` (SIZE_MAX: a root).
    std::size_t add(std::size_t parent, Element element)
    {
        // The element is stored before its node is made, because the node takes the address of the
        // stored copy. Both containers grow by one in a call, which keeps one index valid for
        // both.
        m_elements.push_back(std::move(element));
        auto* node = new Smp_Node_Ex(&m_elements.back());
        if (parent == SIZE_MAX) {
            m_tree.add_root(node);
        } else {
            m_nodes[parent]->add_last_child(node);
            m_nodes[parent]->set_expanded(true);
        }
        m_nodes.push_back(node);
        return m_nodes.size() - 1;
    }

    // The elements keep their places, as the nodes point at them.
    std::deque<Element> m_elements;
    Smp_Tree m_tree;
    std::vector<Smp_Node_Ex*> m_nodes;
    std::vector<Dependency> m_dependencies;
};

// Draws the plan at one zoom and writes it; false when the file cannot be written.
bool write_view(KV::TPlan& plan, KV::TViewType view, int width, const std::filesystem::path& file)
{
    plan.Days.setViewType(view, true);
    plan.Days.setWidth(width);
    // Back to the left end of the range, so a picture does not depend on where the view before it
    // stood.
    plan.Days.setFirst(plan.Days.Begin);
    plan.Invalidate();
    if (!save_window_png(plan, file.string())) {
        std::fprintf(stderr, "plan_demo: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plan_demo FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    // With the error code this call does not throw for a folder that cannot be made; the failure
    // then shows when the first picture is written.
    std::filesystem::create_directories(folder, error);

    // Declared before the plan, and therefore destroyed after it, as the plan's handlers use it.
    HallSchedule schedule;
    auto plan = std::make_unique<KV::TPlan>(nullptr);
    plan->SetBounds(0, 0, 1000, 2 + 50 + 21 * 24);
    plan->Columns()->Add(u"Element", 170, true)->setDrawTree(true);
    plan->Columns()->Add(u"Days", 44, true);
    schedule.connect(*plan);
    plan->setStartDate(EncodeDate(2026, 3, 2));
    plan->setWithoutDate(false);
    // The range of 91 days, 13 weeks, leaves room on both sides of the schedule's days 0 to 66.
    plan->Days.setBegin(-7);
    plan->Days.setEnd(84);
    plan->setRoot(schedule.root());
    plan->CurrentRow = plan->Rows[12];
    plan->SelectedWork = &plan->Rows[12]->Works[0];
    plan->Links.SelectLinks(plan->SelectedWork);
    // The contract's start and the hall's handover.
    plan->SetDateLabels(EncodeDate(2026, 3, 2), EncodeDate(2026, 5, 6));
    plan->BillingBegin = 28;
    plan->BillingEnd = 56;
    plan->ShowBilling = true;

    // The first picture that cannot be written stops the rest, and the program returns 1; pictures
    // already written stay.
    bool written = write_view(*plan, KV::vtDay, 15, folder / "plan_day.png") &&
                   write_view(*plan, KV::vtWeek, 48, folder / "plan_week.png") &&
                   write_view(*plan, KV::vtMonth, 90, folder / "plan_month.png");
    return written ? 0 : 1;
}
