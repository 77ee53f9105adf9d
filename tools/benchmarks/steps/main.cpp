// Steps of the windows that grow with the plan: the plan control's first build of 10,000 and
// 40,000 rows, and the transport animation's seek to its last frame over 10,000 and 40,000 items
// of a model of 40,000 cast units, beside the frame-by-frame replay it replaces. Each is timed at
// both sizes in the same run, so the growth factor is read from one run on a shared machine.
// Prints a table and the targets; fails when one is missed.

#include "BenchHost.h"
#include "common/Smp_Tree.h"
#include "core/Transport.h"
#include "host/ViewerApi.h"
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
#include <memory>
#include <string>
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

// The first build of a new plan control over the schedule, each round in a child process of
// its own: a build's cost is mostly memory the process has never used, which later rounds of
// the same process would find free.
double plan_first_build_ms(int rows, int rounds)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        int ends[2];
        if (pipe(ends) != 0)
            return -1;
        pid_t child = fork();
        if (child == 0) {
            Schedule schedule(rows);
            auto plan = std::make_unique<KV::TPlan>(nullptr);
            plan->SetBounds(0, 0, 1200, 800);
            schedule.connect(*plan);
            auto start = Clock::now();
            plan->setRoot(schedule.root());
            double ms = ms_since(start);
            ssize_t written = write(ends[1], &ms, sizeof ms);
            _exit(written == sizeof ms ? 0 : 1);
        }
        close(ends[1]);
        double ms = -1;
        ssize_t read_bytes = read(ends[0], &ms, sizeof ms);
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (read_bytes != sizeof ms || status != 0)
            return -1;
        times.push_back(ms);
        if (std::getenv("BENCH_VERBOSE"))
            std::printf("  %d rows: %.1f ms\n", rows, ms);
    }
    return median(times);
}

constexpr int kTransports = 100;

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
