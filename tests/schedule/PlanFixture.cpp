/*
 * Plays the application's part in a plan test. TaskTree hangs nodes over tasks the caller owns and
 * remembers each task's node; the callbacks set by connect then read the tasks back through the
 * node's data pointer whenever the plan asks. The link callback holds the tree itself, so the tree
 * has to live as long as the plan may ask for links.
 */
#include "PlanFixture.h"

namespace plan_test {

Smp_Node_Ex* TaskTree::add(Task& task, Smp_Node_Ex* parent)
{
    auto* node = new Smp_Node_Ex(&task);
    if (parent != nullptr) {
        parent->add_last_child(node);
        parent->set_expanded(true);
    } else {
        m_tree.add_root(node);
    }
    m_nodes[&task] = node;
    return node;
}

Smp_Node_Ex* TaskTree::node_of(const Task& task) const
{
    auto found = m_nodes.find(&task);
    return found != m_nodes.end() ? found->second : nullptr;
}

void TaskTree::connect(KV::TPlan& plan)
{
    plan.OnGetNodeVisible = [](TObject*, Smp_Node_Ex* node, bool& visible) {
        visible = static_cast<Task*>(node->data)->shown;
    };
    plan.OnGetWorks = [](TObject*, KV::TRow* row) {
        for (TaskWork& w : static_cast<Task*>(row->Node->data)->works) {
            KV::TWork* work = row->AddWork(w.begin, w.end, clBlue);
            work->Kind = w.kind;
            // Points into the task's own vector: adding to `works` later may move its elements and
            // leave this pointer dangling.
            work->Data = &w;
        }
    };
    plan.OnGetLinks = [this](TObject*, KV::TLinks& list) {
        for (const TaskLink& l : links) {
            auto* link = new KV::TLink(node_of(*l.from), node_of(*l.to));
            link->From.Type = l.fromType;
            link->From.Day = l.fromDay;
            link->To.Type = l.toType;
            link->To.Day = l.toDay;
            list.Add(link);
        }
    };
}

std::string row_names(const KV::TPlan& plan)
{
    std::string names;
    for (int i = 0; i < plan.Rows.Count(); ++i)
        names += (i > 0 ? " " : "") + static_cast<Task*>(plan.Rows[i]->Node->data)->name;
    return names;
}

PlanTest::PlanTest() : m_home("XDG_CONFIG_HOME", m_config.path().string()) {}

std::unique_ptr<KV::TPlan> PlanTest::make_plan(int width, int height)
{
    auto plan = std::make_unique<KV::TPlan>(nullptr);
    // The border takes its width on both sides, so a client of 600 with a one-pixel border needs
    // 602.
    plan->SetBounds(0, 0, width + 2 * plan->BorderWidth(), height + 2 * plan->BorderWidth());
    return plan;
}

}
