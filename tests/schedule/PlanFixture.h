#pragma once
// What every plan test stands on: an application of tasks shown as a tree, answering the plan's
// questions for nodes, works and links, and a fixture with fixed font metrics and a registry of
// its own.

#include "common/Smp_Tree.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/WindowTest.h"
#include "schedule/TPlan.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plan_test {

struct TaskWork {
    int begin;
    int end;
    int kind{0};
};

// The application's object behind a node; each of its works carries a pointer to its TaskWork
// as Data.
struct Task {
    std::string name;
    std::vector<TaskWork> works{};
    bool shown{true};
};

struct TaskLink {
    const Task* from;
    KV::TLinkType fromType;
    int fromDay;
    const Task* to;
    KV::TLinkType toType;
    int toDay;
};

// A tree of nodes over tasks the test keeps; several trees may show the same tasks.
class TaskTree {
public:
    // A new expanded node for the task, as the last root or the last child of `parent`.
    Smp_Node_Ex* add(Task& task, Smp_Node_Ex* parent = nullptr);
    Smp_Node_Ex* root() const { return static_cast<Smp_Node_Ex*>(m_tree.firstRoot); }
    Smp_Node_Ex* node_of(const Task& task) const;
    // Answers the plan's node, work and link questions from this tree.
    void connect(KV::TPlan& plan);

    std::vector<TaskLink> links;

private:
    Smp_Tree m_tree;
    std::unordered_map<const Task*, Smp_Node_Ex*> m_nodes;
};

// The row names of the plan, joined by blanks.
std::string row_names(const KV::TPlan& plan);

class PlanTest : public test_support::WindowTest {
protected:
    PlanTest();

    // A plan of that client size, inside its one-pixel border, without columns.
    std::unique_ptr<KV::TPlan> make_plan(int width, int height);

    test_support::FixedFontMetrics m_fixed;
    test_support::TemporaryFolder m_config;
    test_support::ScopedEnvironment m_home;
};

// One character of the default 11-pixel font under fixed metrics.
constexpr int kChar = 6;

}
