// Rebuilding a plan's rows, works and links from the application's tree.

#include "PlanFixture.h"

#include "controls/DrawingHelpers.h"
#include "platform/win/WindowPainting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plan_test {
namespace {

using KV::ltStart;
using KV::ltStop;

// Checks how a plan turns an application's tree into rows, works and links, and how much of the
// selection survives a rebuild. The plan tests describe their tasks as Task values, put them into
// a TaskTree, connect that tree to a plan and then call setRoot, which builds the rows, works and
// links. Nodes, works and links are compared by address, so the tasks have to stay in place for as
// long as the plan is asked about them. The last test needs no plan and covers the comparison of
// editor values alone.
class PlanModelTest : public PlanTest {};

TEST_F(PlanModelTest, NullRootLeavesNoRowsLinksOrSelection)
{
    Task a{"a", {{0, 5}}};
    TaskTree tree;
    tree.add(a);
    tree.links.push_back({&a, ltStart, 0, &a, ltStop, 5});
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());
    plan->SelectedWork = &plan->Rows[0]->Works[0];
    plan->PinnedDay = 3;
    // Without a link here, the count of zero after the null root would prove nothing.
    ASSERT_EQ(plan->Links.Count(), 1);

    plan->setRoot(nullptr);
    EXPECT_EQ(plan->Rows.Count(), 0);
    EXPECT_EQ(plan->Links.Count(), 0);
    EXPECT_EQ(plan->CurrentRow, nullptr);
    EXPECT_EQ(plan->SelectedWork, nullptr);
    EXPECT_EQ(plan->PinnedDay, -1);
    // An empty plan answers 0 for its end and its first and last row, while the pinned day goes to
    // -1 and a node asked for by row is null.
    EXPECT_EQ(plan->Rows.getEnd(), 0);
    EXPECT_EQ(plan->Rows.First, 0);
    EXPECT_EQ(plan->Rows.Last, 0);
    EXPECT_EQ(plan->getNode(0), nullptr);
}

TEST_F(PlanModelTest, HiddenNodeKeepsTheRowsOfItsExpandedChildren)
{
    Task a{"a"}, b{"b"}, c{"c"}, d{"d"}, e{"e"}, f{"f"}, g{"g"};
    b.shown = false;
    TaskTree tree;
    Smp_Node_Ex* na = tree.add(a);
    Smp_Node_Ex* nb = tree.add(b, na);
    tree.add(c, nb);
    tree.add(d, nb);
    Smp_Node_Ex* ne = tree.add(e, na);
    tree.add(f, ne);
    // Collapsing e drops the row of f, although f itself is shown. Hiding b is different: it takes
    // away only the row of b.
    ne->set_expanded(false);
    tree.add(g);
    auto plan = make_plan(400, 300);
    tree.connect(*plan);

    plan->setRoot(tree.root());
    // The rows follow the tree from parent to child: a is 0, c and d move up to 1 and 2 in place
    // of their hidden parent, e is 3 and g is 4.
    EXPECT_EQ(row_names(*plan), "a c d e g");
    EXPECT_EQ(plan->Rows.GetRow(nb), -1);
    EXPECT_EQ(plan->Rows.GetRow(tree.node_of(d)), 2);
    EXPECT_EQ(plan->getNode(3), ne);
    EXPECT_EQ(plan->Rows[2]->Index, 2);
    EXPECT_EQ(plan->CurrentRow, plan->Rows[0]);
}

// Every row is found by its node, in any order of asking, also among so many rows that their nodes
// share places in the index: an irregular half of the tasks is hidden so that the rows' nodes do
// not lie evenly apart.
TEST_F(PlanModelTest, EveryRowIsFoundByItsNodeAmongManyRows)
{
    constexpr int kTasks = 1000;
    std::vector<Task> tasks(kTasks);
    std::uint32_t random = 12345;
    for (Task& task : tasks) {
        // The unsigned product wraps at 32 bits by definition, so each run hides the same tasks.
        // Bit 16 decides because the lowest bit of this sequence merely alternates: an odd factor
        // and an odd addend turn odd into even and even into odd, which would hide every second
        // task.
        random = random * 1103515245u + 12345u;
        task.shown = (random >> 16) % 2 == 0;
    }
    // All tasks are added at the top level, so the position of a node in this list is also its
    // expected row number.
    std::vector<Smp_Node_Ex*> shown;
    TaskTree tree;
    for (Task& task : tasks) {
        Smp_Node_Ex* node = tree.add(task);
        if (task.shown)
            shown.push_back(node);
    }
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());
    const int count = static_cast<int>(shown.size());
    ASSERT_EQ(plan->Rows.Count(), count);
    // The even rows, then the odd ones: no answer is the row found before or one beside it.
    for (int first : {0, 1})
        for (int row = first; row < count; row += 2)
            EXPECT_EQ(plan->Rows.GetRow(shown[static_cast<std::size_t>(row)]), row);
}

// The node index made by a lookup is made again after a row is added: the new row, two rows and
// more from the one found last, is found by its node, and so are the earlier ones.
TEST_F(PlanModelTest, ARowAddedAfterLookupsIsFoundByItsNode)
{
    Task a{"a"}, b{"b"}, c{"c"}, d{"d"}, e{"e"}, late{"late"};
    TaskTree tree;
    for (Task* task : {&a, &b, &c, &d, &e})
        tree.add(*task);
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());
    // Rows far apart: at least one of them is looked up in the index.
    ASSERT_EQ(plan->Rows.GetRow(tree.node_of(d)), 3);
    ASSERT_EQ(plan->Rows.GetRow(tree.node_of(a)), 0);

    Smp_Node_Ex* node = tree.add(late);
    // The five tasks hold rows 0 to 4, so the new row gets 5. Adding the node to the tree has not
    // made a row by itself; otherwise the index here would be 6.
    EXPECT_EQ(plan->Rows.Add(node)->Index, 5);
    EXPECT_EQ(plan->Rows.GetRow(node), 5);
    EXPECT_EQ(plan->Rows.GetRow(tree.node_of(d)), 3);
    EXPECT_EQ(plan->Rows.GetRow(tree.node_of(b)), 1);
}

TEST_F(PlanModelTest, ForceRedrawOverNewNodesFindsTheCurrentRowAndWorkByData)
{
    Task a{"a", {{0, 3}}}, b{"b", {{1, 4}, {6, 8}}}, c{"c", {{2, 5}}};
    // The tree is held by pointer so that its nodes can be destroyed before the plan is rebuilt,
    // while the tasks live on.
    auto first = std::make_unique<TaskTree>();
    first->add(a);
    first->add(b);
    first->add(c);
    first->links.push_back({&a, ltStop, 3, &b, ltStart, 6});
    first->links.push_back({&a, ltStop, 3, &c, ltStart, 2});
    auto plan = make_plan(400, 300);
    first->connect(*plan);
    plan->setRoot(first->root());
    plan->CurrentRow = plan->Rows[1];
    // This is the work from day 6 to day 8, the one at which the first link ends.
    plan->SelectedWork = &plan->Rows[1]->Works[1];

    // The application builds a new tree over the same tasks and drops the old one.
    auto second = std::make_unique<TaskTree>();
    second->add(c);
    second->add(b);
    second->add(a);
    second->links = first->links;
    second->connect(*plan);
    // The old nodes are gone before setRoot runs, so the current row and the selected work can be
    // matched only by the data of the tasks, which both trees share, and not by node.
    first.reset();
    plan->setRoot(second->root());

    ASSERT_EQ(row_names(*plan), "c b a");
    EXPECT_EQ(plan->CurrentRow, plan->Rows[1]);
    ASSERT_NE(plan->SelectedWork, nullptr);
    EXPECT_EQ(plan->SelectedWork->Data, &b.works[1]);
    EXPECT_EQ(plan->SelectedWork->Row, plan->Rows[1]);
    // The marks on the links are worked out again for the work that was found: the first link
    // starts it on day 6, while the second runs from a to c and does not touch it.
    EXPECT_TRUE(plan->Links[0]->Selected);
    EXPECT_FALSE(plan->Links[1]->Selected);

    plan->ForceRedraw();
    EXPECT_EQ(plan->CurrentRow, plan->Rows[1]);
    EXPECT_EQ(plan->SelectedWork->Data, &b.works[1]);
}

TEST_F(PlanModelTest, WithoutASelectedWorkNoWorkOfNullDataGetsSelected)
{
    Task a{"a"};
    TaskTree tree;
    tree.add(a);
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    // Works the application gives no data.
    plan->OnGetWorks = [](TObject*, KV::TRow* row) {
        row->AddWork(0, 4, clBlue);
        row->AddWork(4, 4, clBlue);
    };
    plan->setRoot(tree.root());
    plan->CurrentRow = plan->Rows[0];
    plan->ForceRedraw();
    // With nothing selected there is no data to look for. Comparing null with the null data of
    // these works would wrongly pick the first one.
    EXPECT_EQ(plan->SelectedWork, nullptr);

    // A selected work of null data cannot be found again either.
    plan->SelectedWork = &plan->Rows[0]->Works[1];
    plan->ForceRedraw();
    EXPECT_EQ(plan->SelectedWork, nullptr);
    // Losing the selected work does not cost the plan its current row, which is found by the row's
    // own data.
    EXPECT_EQ(plan->CurrentRow, plan->Rows[0]);
}

TEST_F(PlanModelTest, CurrentColumnStartsAtTheFixedCountWithoutSelection)
{
    Task a{"a", {{0, 2}}};
    TaskTree tree;
    tree.add(a);
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    KV::TColumn* tree_column = plan->Columns()->Add(u"Task", 80, true);
    KV::TColumn* hidden = plan->Columns()->Add(u"Id", 40, false);
    KV::TColumn* start = plan->Columns()->Add(u"Start", 40, true);
    (void)hidden;
    plan->setRoot(tree.root());
    // The start column is the third one added: neither the first column nor the hidden one after
    // it is taken by default.
    EXPECT_EQ(plan->CurrentColumn, start);

    // A column chosen by hand is kept through a rebuild, even the one that the default passes
    // over.
    plan->CurrentColumn = tree_column;
    plan->ForceRedraw();
    EXPECT_EQ(plan->CurrentColumn, tree_column);
}

// Enough rows that the node index grows several times while the rows are made.
TEST_F(PlanModelTest, EveryShownNodeOfALargeTreeFindsItsRowAndWorks)
{
    // Sized once and not grown later, since the tree and the link keep the addresses of these
    // tasks.
    std::vector<Task> tasks(600);
    TaskTree tree;
    Smp_Node_Ex* group = nullptr;
    for (int i = 0; i < 600; ++i) {
        Task& task = tasks[static_cast<std::size_t>(i)];
        task.name = std::to_string(i);
        task.works = {{i, i + 2}, {i + 4, i + 4}};
        // Hides 3, 10, 17 and so on. Task 10 heads a group of ten, so the rows of children under a
        // hidden parent are covered too.
        task.shown = i % 7 != 3;
        Smp_Node_Ex* node = tree.add(task, i % 10 == 0 ? nullptr : group);
        if (i % 10 == 0)
            group = node;
    }
    // Task 598 is hidden, as 598 % 7 is 3, so tasks 597 and 599 own the last two rows. The link
    // leaves the first work of 597 at its end, 597 + 2 = 599, and enters the first work of 599 on
    // its first day.
    tree.links.push_back({&tasks[597], ltStop, 599, &tasks[599], ltStart, 599});
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());

    // Counts the shown tasks. A group's head comes before its children in the tree as in the
    // vector, so this count is the row expected next.
    int row = 0;
    // Hidden tasks keep -1, which is also what GetRow answers for them, so the later loop needs no
    // special case.
    std::vector<int> rows(600, -1);
    for (int i = 0; i < 600; ++i) {
        Smp_Node_Ex* node = tree.node_of(tasks[static_cast<std::size_t>(i)]);
        if (!tasks[static_cast<std::size_t>(i)].shown) {
            EXPECT_EQ(plan->Rows.GetRow(node), -1) << i;
            continue;
        }
        rows[static_cast<std::size_t>(i)] = row;
        ASSERT_EQ(plan->Rows.GetRow(node), row) << i;
        KV::TRow* shown = plan->Rows[row];
        ASSERT_EQ(shown->Works.size(), 2u);
        EXPECT_EQ(shown->Works[1].Begin, i + 4);
        EXPECT_EQ(shown->Works[1].Row, shown);
        EXPECT_EQ(shown->Works[0].Data, &tasks[static_cast<std::size_t>(i)].works[0]);
        ++row;
    }
    EXPECT_EQ(plan->Rows.Count(), row);
    EXPECT_EQ(plan->Rows.GetRow(nullptr), -1);
    // Lookups that jump about, not only from one row to the next.
    for (int i = 599; i >= 0; i -= 13)
        EXPECT_EQ(plan->Rows.GetRow(tree.node_of(tasks[static_cast<std::size_t>(i)])), rows[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(plan->Links.Count(), 1);
    EXPECT_EQ(plan->Links[0]->To.Work, &plan->Rows[row - 1]->Works[0]);
    EXPECT_EQ(plan->Links[0]->From.Work, &plan->Rows[row - 2]->Works[0]);
}

TEST_F(PlanModelTest, LinkToANodeWithoutARowResolvesOnlyItsOtherEnd)
{
    // The two missing ends differ: b has a node but is hidden, while stray is not in the tree at
    // all.
    Task a{"a", {{0, 3}}}, b{"b", {{3, 6}}}, stray{"stray"};
    b.shown = false;
    TaskTree tree;
    tree.add(a);
    tree.add(b);
    tree.links.push_back({&a, ltStop, 3, &b, ltStart, 3});
    tree.links.push_back({&stray, ltStop, 3, &a, ltStart, 0});
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());

    ASSERT_EQ(plan->Links.Count(), 2);
    const KV::TLink* hidden_end = plan->Links[0];
    EXPECT_EQ(hidden_end->From.Row, 0);
    EXPECT_EQ(hidden_end->From.Work, &plan->Rows[0]->Works[0]);
    // An end without a row holds -1 and a null work, and the link is still kept in the list with
    // its other end resolved.
    EXPECT_EQ(hidden_end->To.Row, -1);
    EXPECT_EQ(hidden_end->To.Work, nullptr);
    EXPECT_EQ(hidden_end->Plan, plan.get());
    const KV::TLink* no_node = plan->Links[1];
    EXPECT_EQ(no_node->From.Row, -1);
    EXPECT_EQ(no_node->To.Work, &plan->Rows[0]->Works[0]);
    // Empties the window's update region first, so that anything found there afterwards would come
    // from the link's Invalidate.
    ValidateRect(plan->Handle(), nullptr);
    hidden_end->Invalidate();
    EXPECT_TRUE(win::invalid_rects(plan->Handle()).empty());
}

TEST_F(PlanModelTest, LinkEndsOnAbuttingWorksAndAMilestoneTakeTheWorkOfTheirType)
{
    // Row a: [0, 5) and [5, 9) meet on day 5; row b: a milestone on day 9.
    Task a{"a", {{0, 5}, {5, 9}}}, b{"b", {{9, 9}}};
    TaskTree tree;
    tree.add(a);
    tree.add(b);
    // Day 5 is both the end of the first work and the beginning of the second, so the day alone
    // cannot decide; the type of each end does.
    tree.links.push_back({&a, ltStop, 5, &a, ltStart, 5});
    tree.links.push_back({&a, ltStop, 9, &b, ltStart, 9});
    tree.links.push_back({&b, ltStop, 9, &a, ltStart, 1});
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());

    const auto& row_a = plan->Rows[0]->Works;
    const auto& row_b = plan->Rows[1]->Works;
    EXPECT_EQ(plan->Links[0]->From.Work, &row_a[0]);
    EXPECT_EQ(plan->Links[0]->To.Work, &row_a[1]);
    EXPECT_TRUE(plan->Links[0]->From.Work->End == 5);
    EXPECT_EQ(plan->Links[1]->From.Work, &row_a[1]);
    EXPECT_EQ(plan->Links[1]->To.Work, &row_b[0]);
    // A milestone begins and ends on the same day, so it answers to a stop end here as well as to
    // the start end of the link before.
    EXPECT_EQ(plan->Links[2]->From.Work, &row_b[0]);
    EXPECT_EQ(plan->Links[2]->To.Work, nullptr);  // no work begins on day 1
    EXPECT_TRUE(row_b[0].IsMilestone());
}

TEST_F(PlanModelTest, RebuildAndClearForgetTheLinkButtonsAndTheSelectedLink)
{
    Task a{"a", {{0, 3}}}, b{"b", {{3, 6}}};
    TaskTree tree;
    tree.add(a);
    tree.add(b);
    tree.links.push_back({&a, ltStop, 3, &b, ltStart, 3});
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());
    plan->LinkButtons.Add(plan->Links[0], TRect(10, 10, 20, 20));
    // The button's rectangle includes its left and top edges but not its right and bottom ones: x
    // = 10 and y = 19 hit, x = 20 misses.
    EXPECT_EQ(plan->LinkButtons.GetLinkFromCursor(10, 19), plan->Links[0]);
    EXPECT_EQ(plan->LinkButtons.GetLinkFromCursor(20, 10), nullptr);
    plan->SelectedLink = plan->Links[0];

    plan->ForceRedraw();
    // The rebuild makes the links anew, so a button or selection kept from before would point to a
    // deleted link.
    EXPECT_EQ(plan->LinkButtons.GetLinkFromCursor(15, 15), nullptr);
    EXPECT_EQ(plan->SelectedLink, nullptr);

    // Deleting the links outside a rebuild forgets the selected one too.
    plan->SelectedLink = plan->Links[0];
    plan->Links.Clear();
    EXPECT_EQ(plan->Links.Count(), 0);
    EXPECT_EQ(plan->SelectedLink, nullptr);
}

TEST_F(PlanModelTest, SelectLinksMarksExactlyTheLinksOfTheWork)
{
    Task a{"a", {{0, 3}}}, b{"b", {{3, 6}}}, c{"c", {{6, 8}}};
    TaskTree tree;
    tree.add(a);
    tree.add(b);
    tree.add(c);
    tree.links.push_back({&a, ltStop, 3, &b, ltStart, 3});
    tree.links.push_back({&b, ltStop, 6, &c, ltStart, 6});
    auto plan = make_plan(400, 300);
    tree.connect(*plan);
    plan->setRoot(tree.root());

    plan->Links.SelectLinks(&plan->Rows[0]->Works[0]);
    EXPECT_TRUE(plan->Links[0]->Selected);
    EXPECT_FALSE(plan->Links[1]->Selected);
    EXPECT_EQ(plan->Links[0]->getColor(), OffsetColor(plan->Colors()->FocusGradientMid(), -10));
    // The work of b is the target of the first link and the source of the second, so either end is
    // enough to mark a link.
    plan->Links.SelectLinks(&plan->Rows[1]->Works[0]);
    EXPECT_TRUE(plan->Links[0]->Selected);
    EXPECT_TRUE(plan->Links[1]->Selected);
    plan->Links.SelectLinks(nullptr);
    EXPECT_FALSE(plan->Links[0]->Selected);
    plan->Links[1]->Warning = true;
    EXPECT_EQ(plan->Links[1]->getColor(), 0x1E2DFF);
    // The warning is still set here, so this also shows that an error takes precedence over it in
    // the color.
    plan->Links[1]->Error = true;
    EXPECT_EQ(plan->Links[1]->getColor(), clRed);
}

TEST(EditorValueTest, ComparesByTypeAndNeverEqualsWithoutOne)
{
    using KV::TEditorValue;
    TEditorValue none_a, none_b;
    // Two values without a type differ even though their contents are the same.
    EXPECT_TRUE(none_a != none_b);
    TEditorValue text(KV::etText), multi(KV::etMultiLine), number(KV::etNumber);
    EXPECT_TRUE(text != multi);
    EXPECT_FALSE(text != TEditorValue(KV::etText));
    // Only the field that belongs to the type counts: text in a number value changes nothing,
    // while a number of 3 against the default one does.
    number.Text = u"ignored";
    EXPECT_FALSE(number != TEditorValue(KV::etNumber));
    number.Number = 3;
    EXPECT_TRUE(number != TEditorValue(KV::etNumber));
    TEditorValue day(KV::etDateTime), same_day(KV::etDateTime);
    day.Date = 45000.0;
    same_day.Date = 45000.0;
    EXPECT_FALSE(day != same_day);
    same_day.Date = 45001.0;
    EXPECT_TRUE(day != same_day);
    // Check states compare by their mark alone.
    TEditorValue checked(KV::etBool), unchecked(KV::etBool);
    checked.Checked = true;
    checked.Text = u"ignored";
    EXPECT_TRUE(checked != unchecked);
    unchecked.Checked = true;
    EXPECT_FALSE(checked != unchecked);
}

}
}
