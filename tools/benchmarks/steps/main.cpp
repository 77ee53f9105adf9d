// Steps that grow with the plan: the plan control's first build of 10,000 and 40,000 rows, the
// transport animation's seek to its last frame over 10,000 and 40,000 items of a model of 40,000
// cast units, beside the frame-by-frame replay it replaces, and "Show status" with a status list
// and a colour table of 10,000 and 40,000 rows. Then the stand-in's lists: a collection of 10,000
// and 40,000 items freed, as many edit boxes built and freed with a watcher, and an XML child list
// of as many children read by index. The last four beside a floor of the same walk over the same
// data. Each is timed at both sizes in the same run, so the growth factor is read from one run on
// a shared machine. Prints a table and the targets; fails when one is missed.

#include "BenchHost.h"
#include "common/Smp_Tree.h"
#include "core/Transport.h"
#include "host/ViewerApi.h"
#include "parameters/CSV.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/win/CodePages.h"
#include "platform/xmldom/XMLDocument.h"
#include "schedule/TLinks.h"
#include "schedule/TPlan.h"
#include "transport_ui/Tfrm_viewer_animation.h"
#include "tools/plan_builder/PlanBuilder.h"
#include "transport_ui/TransportListAnimation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Target {
    bool held;
    std::string text;
};

// A schedule of `rows` tasks: groups of one summary and 19 tasks, two works each, every task
// linked to the one before it.
class Schedule {
public:
    explicit Schedule(int rows) : m_tasks(static_cast<std::size_t>(rows)), m_nodes(static_cast<std::size_t>(rows))
    {
        Smp_Node_Ex* group = nullptr;
        for (int i = 0; i < rows; ++i) {
            Task& task = m_tasks[static_cast<std::size_t>(i)];
            task.begin = i % 300;
            auto* node = new Smp_Node_Ex(&task);
            if (i % 20 == 0) {
                m_tree.add_root(node);
                group = node;
            } else {
                group->add_last_child(node);
                group->set_expanded(true);
            }
            m_nodes[static_cast<std::size_t>(i)] = node;
        }
    }

    Smp_Node_Ex* root() const { return static_cast<Smp_Node_Ex*>(m_tree.firstRoot); }

    void connect(KV::TPlan& plan)
    {
        plan.OnGetNodeVisible = [](TObject*, Smp_Node_Ex*, bool& visible) { visible = true; };
        plan.OnGetWorks = [](TObject*, KV::TRow* row) {
            auto* task = static_cast<Task*>(row->Node->data);
            row->AddWork(task->begin, task->begin + 5, clBlue)->Data = task;
            row->AddWork(task->begin + 8, task->begin + 12, clBlue);
        };
        plan.OnGetLinks = [this](TObject*, KV::TLinks& links) {
            for (std::size_t i = 1; i < m_nodes.size(); ++i) {
                if (i % 20 == 0)
                    continue;
                auto* link = new KV::TLink(m_nodes[i - 1], m_nodes[i]);
                link->From.Type = KV::ltStop;
                link->From.Day = m_tasks[i - 1].begin + 5;
                link->To.Type = KV::ltStart;
                link->To.Day = m_tasks[i].begin;
                links.Add(link);
            }
        };
    }

private:
    struct Task {
        int begin{0};
    };
    Smp_Tree m_tree;
    std::vector<Task> m_tasks;
    std::vector<Smp_Node_Ex*> m_nodes;
};

// The milliseconds `measure` reports from a child process of its own, or -1 when the child
// fails or reports nothing. Each round starts from the same heap: freed memory of an earlier
// round would make the next one's allocations cheaper, or dearer.
template <typename Measure>
double ms_from_child(Measure&& measure)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        double ms = measure();
        ssize_t written = write(ends[1], &ms, sizeof ms);
        _exit(written == sizeof ms ? 0 : 1);
    }
    close(ends[1]);
    double ms = -1;
    ssize_t read_bytes = read(ends[0], &ms, sizeof ms);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read_bytes == sizeof ms && status == 0 ? ms : -1;
}

// The first build of a new plan control over the schedule, each round in a child process of
// its own: a build's cost is mostly memory the process has never used, which later rounds of
// the same process would find free.
double plan_first_build_ms(int rows, int rounds)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        double ms = ms_from_child([rows] {
            Schedule schedule(rows);
            auto plan = std::make_unique<KV::TPlan>(nullptr);
            plan->SetBounds(0, 0, 1200, 800);
            schedule.connect(*plan);
            auto start = Clock::now();
            plan->setRoot(schedule.root());
            return ms_since(start);
        });
        if (ms < 0)
            return -1;
        times.push_back(ms);
        if (std::getenv("BENCH_VERBOSE"))
            std::printf("  %d rows: %.1f ms\n", rows, ms);
    }
    return median(times);
}

constexpr int kTransports = 100;

// Linear growth against a floor: the step's ratio to its floor at the larger size at most this
// much above the smaller's.
constexpr double kLinearSlack = 1.5;

struct SeekTimes {
    double seek;
    double replay;
    // The floor: one activation and one visibility call per item, nothing else.
    double floor;
};

// The seek to the last frame of an animation of the first `items` cast units of the model, in
// kTransports transports, and the replay of every frame up to it.
SeekTimes animation_seek_ms(BenchHost& host, int items, int rounds)
{
    Plugin& plugin = host.controller();
    plugin.transportList.Clear();
    test_support::PlanBuilder plan(plugin.truckLibrary, plugin.transportList);
    Truck* truck = plan.truck(u"Semi");
    for (int t = 0; t < kTransports; ++t)
        plan.transport(t + 1, truck)->selected = true;
    for (int k = 0; k < items; ++k) {
        Transport* transport = plugin.transportList.transports[static_cast<std::size_t>(k % kTransports)];
        plan.item(*transport, host.assemblies[static_cast<std::size_t>(k) % host.assemblies.size()]);
    }
    plan.check();
    std::vector<double> seeks;
    std::vector<double> replays;
    std::vector<double> floors;
    {
        TransportListAnimation animation(plugin.transportList, false, &plugin);
        animation.transparentAfter = true;
        Tfrm_viewer_animation player(&plugin, &animation);
        const std::uint64_t last = player.player().GetLastFrameNr();
        for (int r = 0; r < rounds; ++r) {
            player.player().SetCurrentFrameNr(0);
            auto start = Clock::now();
            player.player().SetCurrentFrameNr(last);
            seeks.push_back(ms_since(start));
            start = Clock::now();
            for (std::uint64_t f = 0; f <= last; ++f)
                animation.SetFrameNr(f);
            replays.push_back(ms_since(start));
            start = Clock::now();
            for (const Transport* transport : plugin.transportList.transports)
                for (const TransportDetails::TransportItem& item : transport->details.items) {
                    viewer::set_object_active(plugin.pluginHandle, item.id, true, true);
                    viewer::set_object_visible(plugin.pluginHandle, item.id, viewer::Visible, true);
                }
            floors.push_back(ms_since(start));
        }
    }
    plugin.transportList.Clear();
    return {median(seeks), median(replays), median(floors)};
}

// The median times of a step and of its floor, measured in the same rounds.
struct Beside {
    double step;
    double floor;
};

// Runs `prepare` untimed, then the step and its floor, in turns which first, `rounds` times.
template <typename Prepare, typename Step, typename Floor>
Beside time_beside(int rounds, Prepare&& prepare, Step&& step, Floor&& floor)
{
    std::vector<double> steps;
    std::vector<double> floors;
    auto timed = [](auto&& work) {
        auto start = Clock::now();
        work();
        return ms_since(start);
    };
    for (int r = 0; r < rounds; ++r) {
        prepare();
        if (r % 2 == 0) {
            floors.push_back(timed(floor));
            prepare();
            steps.push_back(timed(step));
        } else {
            steps.push_back(timed(step));
            prepare();
            floors.push_back(timed(floor));
        }
    }
    return {median(steps), median(floors)};
}

// Prints the step, its floor and their ratio at both sizes, and adds the target: the ratio at the
// larger size at most kLinearSlack times that at the smaller.
void print_beside(const char* step, const char* floor, Beside small, Beside large, bool done,
                  std::vector<Target>& targets)
{
    std::printf("%-46s %10.1f %10.1f %8.2f\n", step, small.step, large.step, large.step / small.step);
    std::printf("  (floor: %-36s %10.1f %10.1f %8.2f\n", (std::string(floor) + ")").c_str(), small.floor, large.floor,
                large.floor / small.floor);
    const double ratioSmall = small.step / small.floor;
    const double ratioLarge = large.step / large.floor;
    std::printf("%-46s %10.2f %10.2f %8.2f\n", "  x floor", ratioSmall, ratioLarge, ratioLarge / ratioSmall);
    char text[240];
    std::snprintf(text, sizeof text, "%s, linear: %.2fx floor at 10k, %.2fx at 40k (growth %.2f, at most %.1f)%s", step,
                  ratioSmall, ratioLarge, ratioLarge / ratioSmall, kLinearSlack, done ? "" : ", not done");
    targets.push_back({done && ratioLarge / ratioSmall <= kLinearSlack, text});
}

class Item : public TCollectionItem {
public:
    explicit Item(TCollection* collection) : TCollectionItem(collection) {}
};

// A collection of `count` items, freed by Clear: each removal searches from the back. Beside it,
// the same items made and freed from the back without a collection.
Beside collection_free_ms(int count, int rounds)
{
    bool done = true;
    Beside times = time_beside(
        rounds, [] {},
        [&] {
            TCollection collection(collection_item_class<Item>());
            for (int i = 0; i < count; ++i)
                collection.Add();
            collection.Clear();
            done = done && collection.Count() == 0;
        },
        [&] {
            std::vector<Item*> items;
            items.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                items.push_back(new Item(nullptr));
            while (!items.empty()) {
                delete items.back();
                items.pop_back();
            }
        });
    return done ? times : Beside{-1, times.floor};
}

// The milliseconds `work` takes in a child process of its own, or -1 when the child fails: the
// C library's heap after a round of many components freed in their middle makes the next round's
// allocations slower, and each round should start from the same heap.
template <typename Work>
double child_ms(Work&& work)
{
    return ms_from_child([&work] {
        auto start = Clock::now();
        return work() ? ms_since(start) : -1.0;
    });
}

// A form owning `count` edit boxes with their windows, each watched by one component; half are
// freed from the front, the form frees the rest. Beside it, the same edit boxes built on a form
// and freed by it, unwatched. Each round in a child process of its own.
Beside edit_boxes_ms(int count, int rounds)
{
    auto build = [count](TForm& form, std::vector<TEdit*>& edits) {
        for (int i = 0; i < count; ++i) {
            auto* edit = new TEdit(&form);
            edit->SetParent(&form);
            edit->HandleNeeded();
            edits.push_back(edit);
        }
    };
    // What every round would otherwise pay once: the fonts, the first form.
    {
        TForm form(nullptr, 0);
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->HandleNeeded();
    }
    std::vector<double> steps;
    std::vector<double> floors;
    auto step = [&] {
        TForm form(nullptr, 0);
        TComponent watcher(nullptr);
        std::vector<TEdit*> edits;
        build(form, edits);
        for (TEdit* edit : edits)
            edit->FreeNotification(&watcher);
        for (std::size_t i = 0; i < edits.size(); i += 2)
            delete edits[i];
        bool done = form.ComponentCount() == count / 2;
        form.DestroyComponents();
        return done;
    };
    auto floor = [&] {
        TForm form(nullptr, 0);
        std::vector<TEdit*> edits;
        build(form, edits);
        form.DestroyComponents();
        return true;
    };
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0)
            floors.push_back(child_ms(floor));
        steps.push_back(child_ms(step));
        if (r % 2 != 0)
            floors.push_back(child_ms(floor));
    }
    bool done = std::none_of(steps.begin(), steps.end(), [](double ms) { return ms < 0; }) &&
                std::none_of(floors.begin(), floors.end(), [](double ms) { return ms < 0; });
    return {done ? median(steps) : -1, median(floors)};
}

// A document of `count` children read by index (each child's text, up to the list's count),
// parsed anew before each round, untimed. Beside it, the same children read in a walk of the
// element range.
Beside indexed_walk_ms(int count, int rounds)
{
    std::string xml = "<r>";
    for (int i = 0; i < count; ++i)
        xml += "<i>" + std::to_string(i) + "</i>";
    xml += "</r>";
    IXMLDocument document;
    long long expected = static_cast<long long>(count) * (count - 1) / 2;
    bool done = true;
    Beside times = time_beside(
        rounds,
        [&] {
            TMemoryStream stream;
            stream.WriteBuffer(xml.data(), static_cast<std::int64_t>(xml.size()));
            stream.SetPosition(0);
            document = NewXMLDocument();
            document.LoadFromStream(&stream);
        },
        [&] {
            IXMLNodeList children = document.DocumentElement().ChildNodes();
            long long sum = 0;
            for (int i = 0; i < children.Count(); ++i)
                sum += children[i].Text().ToInt();
            done = done && sum == expected;
        },
        [&] {
            long long sum = 0;
            for (IXMLNode child : document.DocumentElement().children(u"i"))
                sum += child.Text().ToInt();
            done = done && sum == expected;
        });
    return done ? times : Beside{-1, times.floor};
}

// The floor of Show status: the list read into its fields and one walk over the table's fields,
// nothing looked up. Answers the units of text it passed.

std::size_t status_floor_once(const UnicodeString& list, const StatusColorTable& table)
{
    std::size_t total = 0;
    CSV reader(nullptr);
    if (reader.openCSV(list) && reader.readText() > 0) {
        reader.forEachRow([&](std::span<const std::u16string_view> row) {
            for (std::u16string_view field : row)
                total += field.size();
        });
    }
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        table.getSettingsCSV()->forEachField(row, [&](std::u16string_view field) {
            total += field.size();
            return true;
        });
    }
    return total;
}

// "Show status" with a list of `statuses` rows whose statuses the colour table lacks, at positions
// no unit has, against the shipped table with as many rows of its own, on the host's model (a
// small one: the list and the table are the work that grows). Beside it in each round, in turns,
// its floor. A step that leaves the first unit without the colour of "Produced" answers -1.
Beside status_list_ms(BenchHost& host, int statuses, int rounds)
{
    Plugin& plugin = host.controller();
    std::ifstream shipped(std::filesystem::path(plugin.get_file(u"coloring.csv")), std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::uint64_t first = host.assemblies.front();
    std::string list = "Produced;" + win::utf16_to_utf8(host.model().find(first)->tag) + "\n";
    for (int row = 0; row < statuses; ++row) {
        table += "Known " + std::to_string(row) + ";a status the list lacks;1,2,3\n";
        list += "Lost " + std::to_string(row) + ";X-" + std::to_string(row) + "\n";
    }
    const std::filesystem::path tablePath = host.folder() / ("coloring_" + std::to_string(statuses) + ".csv");
    const std::filesystem::path listPath = host.folder() / ("status_" + std::to_string(statuses) + ".csv");
    std::ofstream(tablePath, std::ios::binary) << table;
    std::ofstream(listPath, std::ios::binary) << list;
    plugin.statusColors.readColorTable(UnicodeString(tablePath.u16string()));
    const UnicodeString listFile(listPath.u16string());
    plugin.statusColors.setPathToMainCSV(listFile);

    std::vector<double> steps;
    std::vector<double> floors;
    std::size_t passed = 0;
    for (int r = 0; r < rounds; ++r) {
        // In turns, so that neither always runs on what the other left in the caches.
        double floor = 0;
        auto start = Clock::now();
        if (r % 2 == 0) {
            passed += status_floor_once(listFile, plugin.statusColors);
            floor = ms_since(start);
            start = Clock::now();
        }
        plugin.on_button_click(static_cast<int>(plugin.btnShowStatusId));
        steps.push_back(ms_since(start));
        if (r % 2 != 0) {
            start = Clock::now();
            passed += status_floor_once(listFile, plugin.statusColors);
            floor = ms_since(start);
        }
        floors.push_back(floor);
        host.viewer().process_events();
    }
    std::optional<talmera::Color> produced = host.model().find(first)->color;
    bool coloured = produced && produced->red == 255 && produced->green == 200 && produced->blue == 0;
    return {coloured && passed > 0 ? median(steps) : -1, median(floors)};
}

}

int main()
{
    int rounds = std::getenv("BENCH_ROUNDS") ? std::max(1, std::atoi(std::getenv("BENCH_ROUNDS"))) : 5;
    std::vector<Target> targets;
    char text[200];

    std::printf("\n%-46s %10s %10s %8s\n", "step", "10k ms", "40k ms", "growth");
    // A child process per round is cheap, and the builds are short: more rounds steady the median.
    double small = plan_first_build_ms(10000, 3 * rounds);
    double large = plan_first_build_ms(40000, 3 * rounds);
    double growth = large / small;
    std::printf("%-46s %10.1f %10.1f %8.2f\n", "plan setRoot, first build", small, large, growth);
    // n log n from 10k to 40k rows.
    double nlogn = 4.0 * std::log(40000.0) / std::log(10000.0);
    std::snprintf(text, sizeof text, "plan setRoot: growth %.2f <= %.2f (n log n), 40k rows %.1f ms < 100 ms",
                  growth, nlogn, large);
    targets.push_back({growth <= nlogn && large < 100, text});

    {
        // A model of few units: the list and the table are the work that grows.
        BenchHost host(200);
        // The floor is short: more rounds steady its median.
        Beside small = status_list_ms(host, 10000, 3 * rounds);
        Beside large = status_list_ms(host, 40000, 3 * rounds);
        print_beside("Show status, list and table of K rows", "list read, table walked", small, large,
                     small.step > 0 && large.step > 0, targets);
    }
    {
        Beside small = collection_free_ms(10000, rounds);
        Beside large = collection_free_ms(40000, rounds);
        print_beside("collection of K items, freed", "the items alone", small, large, small.step > 0 && large.step > 0,
                     targets);
    }
    {
        Beside small = edit_boxes_ms(10000, rounds);
        Beside large = edit_boxes_ms(40000, rounds);
        print_beside("K edit boxes, watched, half freed first", "built, freed by the form", small, large,
                     small.step > 0 && large.step > 0, targets);
    }
    {
        Beside small = indexed_walk_ms(10000, rounds);
        Beside large = indexed_walk_ms(40000, rounds);
        print_beside("XML list of K children read by index", "a walk of the children", small, large,
                     small.step > 0 && large.step > 0, targets);
    }

    BenchHost host(40000);
    SeekTimes seekSmall = animation_seek_ms(host, 10000, rounds);
    SeekTimes seekLarge = animation_seek_ms(host, 40000, rounds);
    std::printf("%-46s %10.1f %10.1f %8.2f\n", "animation seek to the last frame", seekSmall.seek, seekLarge.seek,
                seekLarge.seek / seekSmall.seek);
    std::printf("%-46s %10.1f %10.1f %8.2f\n", "  (replay of every frame, for comparison)", seekSmall.replay,
                seekLarge.replay, seekLarge.replay / seekSmall.replay);
    std::printf("%-46s %10.1f %10.1f %8.2f\n", "  (floor: 2 host calls per item)", seekSmall.floor, seekLarge.floor,
                seekLarge.floor / seekSmall.floor);
    std::printf("%-46s %10.2f %10.2f\n", "  seek / floor", seekSmall.seek / seekSmall.floor,
                seekLarge.seek / seekLarge.floor);
    std::snprintf(text, sizeof text, "animation seek: 40k items %.1f ms < 100 ms (its floor %.1f ms)", seekLarge.seek,
                  seekLarge.floor);
    targets.push_back({seekLarge.seek < 100, text});

    bool all = true;
    std::printf("\n");
    for (const Target& target : targets) {
        std::printf("%-6s %s\n", target.held ? "held" : "MISSED", target.text.c_str());
        all = all && target.held;
    }
    return all ? 0 : 1;
}
