/*
 * Checks the linked tree of Smp_Tree and Smp_Node: placing, detaching, moving, replacing, sorting,
 * copying and walking nodes, and the flags that decide what is visible. Tests typically change a
 * small tree of named nodes, compare its depth-first listing from dump with a text, and then call
 * expect_consistent, which checks links against their counterparts, and the size. A branch taken
 * out of a tree belongs to the test, which adds it again or deletes it. Between begin_update and
 * end_update the size is not kept up.
 */
#include "common/Smp_Tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A node with a name, for listings and comparisons. Its copy gets an apostrophe, so it can be told
// from the source in one listing.
struct Named : Smp_Node {
    explicit Named(std::string text) : name(std::move(text)) {}
    // Copies this node alone; create_copy_branch goes down to the children. A name with ! gives
    // null, which lets a test have a node that cannot be copied.
    Smp_Node* create_copy_node(SMP_COPY_FN) override
    {
        if (name.find('!') != std::string::npos)
            return nullptr;
        return new Named(name + "'");
    }
    std::string name;
};

// The cast holds for trees made of Named nodes alone; dump and expect_consistent rely on it, so a
// tree of plain Smp_Node must not go through them.
Named* named(Smp_Node* node)
{
    return static_cast<Named*>(node);
}

// Depth-first "name/level" list of the whole tree; links gone round in a circle end it early.
std::string dump(const Smp_Tree& tree)
{
    std::string out;
    int left = 1000;
    for (Smp_Node* node = tree.firstRoot; node != nullptr && left-- > 0; node = node->get_next())
        out += (out.empty() ? "" : " ") + named(node)->name + "/" + std::to_string(node->level);
    return left < 0 ? out + " ..." : out;
}

// Every link agrees with its counterpart, levels and trees follow the parents, and the size is
// the number of nodes; a failure names the first broken node.
void expect_consistent(const Smp_Tree& tree)
{
    int count = 0;
    for (Smp_Node* node = tree.firstRoot; node != nullptr; node = node->get_next()) {
        if (++count > 1000) {
            ADD_FAILURE() << "the links go round in a circle";
            return;
        }
        SCOPED_TRACE(named(node)->name);
        EXPECT_EQ(node->tree, &tree);
        EXPECT_EQ(node->level, node->parent != nullptr ? node->parent->level + 1 : 0);
        if (node->prev != nullptr) {
            EXPECT_EQ(node->prev->next, node);
        } else if (node->parent != nullptr) {
            EXPECT_EQ(node->parent->firstChild, node);
        } else {
            EXPECT_EQ(tree.firstRoot, node);
        }
        if (node->next != nullptr) {
            EXPECT_EQ(node->next->prev, node);
        } else if (node->parent != nullptr) {
            EXPECT_EQ(node->parent->lastChild, node);
        }
        for (Smp_Node* child = node->firstChild; child != nullptr; child = child->next)
            EXPECT_EQ(child->parent, node);
    }
    EXPECT_EQ(tree.size, count);
}

// A: B (D, E), C; F.
class SmpTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // add_root puts the node behind the roots already there, and add_last_child returns the
        // node added, so the pointers can be used for building on.
        a = tree.add_root(new Named("A"));
        b = a->add_last_child(new Named("B"));
        c = a->add_last_child(new Named("C"));
        d = b->add_last_child(new Named("D"));
        e = b->add_last_child(new Named("E"));
        f = tree.add_root(new Named("F"));
    }

    std::string visible_order() const
    {
        std::string out;
        for (Smp_Node* node = tree.firstRoot; node != nullptr; node = node->get_next_visible())
            out += named(node)->name;
        return out;
    }

public:  // the cases of the tables set nodes up through the fixture
    Smp_Tree tree;
    Smp_Node* a{};
    Smp_Node* b{};
    Smp_Node* c{};
    Smp_Node* d{};
    Smp_Node* e{};
    Smp_Node* f{};
};

Smp_Node* find_node(const Smp_Tree& tree, const std::string& name)
{
    for (Smp_Node* node = tree.firstRoot; node != nullptr; node = node->get_next())
        if (named(node)->name == name)
            return node;
    return nullptr;
}

TEST(SmpTreeInsertion, PlacesAndCountsEachType)
{
    struct Case {
        const char* target;
        int type;
        const char* expected;
    };
    // Over A: B (D, E), C (G), H; F. X comes with its child Y.
    const Case cases[] = {
        {"C", ADDND_ROOT, "A/0 B/1 D/2 E/2 C/1 G/2 H/1 F/0 X/0 Y/1"},
        {"C", ADDND_FIRST_CHILD, "A/0 B/1 D/2 E/2 C/1 X/2 Y/3 G/2 H/1 F/0"},
        {"C", ADDND_LAST_CHILD, "A/0 B/1 D/2 E/2 C/1 G/2 X/2 Y/3 H/1 F/0"},
        {"C", ADDND_PREV, "A/0 B/1 D/2 E/2 X/1 Y/2 C/1 G/2 H/1 F/0"},
        {"C", ADDND_NEXT, "A/0 B/1 D/2 E/2 C/1 G/2 X/1 Y/2 H/1 F/0"},
        {"C", ADDND_FIRST_SIBLING, "A/0 X/1 Y/2 B/1 D/2 E/2 C/1 G/2 H/1 F/0"},
        {"C", ADDND_LAST_SIBLING, "A/0 B/1 D/2 E/2 C/1 G/2 H/1 X/1 Y/2 F/0"},
        {"G", ADDND_PREV, "A/0 B/1 D/2 E/2 C/1 X/2 Y/3 G/2 H/1 F/0"},
        {"E", ADDND_NEXT, "A/0 B/1 D/2 E/2 X/2 Y/3 C/1 G/2 H/1 F/0"},
        {"A", ADDND_PREV, "X/0 Y/1 A/0 B/1 D/2 E/2 C/1 G/2 H/1 F/0"},
        {"F", ADDND_FIRST_SIBLING, "X/0 Y/1 A/0 B/1 D/2 E/2 C/1 G/2 H/1 F/0"},
        {"A", ADDND_LAST_SIBLING, "A/0 B/1 D/2 E/2 C/1 G/2 H/1 F/0 X/0 Y/1"},
        {"A", ADDND_NEXT, "A/0 B/1 D/2 E/2 C/1 G/2 H/1 X/0 Y/1 F/0"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.target) + " " + std::to_string(one.type));
        Smp_Tree tree;
        Smp_Node* a = tree.add_root(new Named("A"));
        Smp_Node* b = a->add_last_child(new Named("B"));
        b->add_last_child(new Named("D"));
        b->add_last_child(new Named("E"));
        a->add_last_child(new Named("C"))->add_last_child(new Named("G"));
        a->add_last_child(new Named("H"));
        tree.add_root(new Named("F"));

        // X gets its child before it is in a tree, so the insertion must carry tree and level down
        // to Y and count two nodes: as first child of C, at level 1, X lands on 2 and Y on 3.
        auto* x = new Named("X");
        x->add_last_child(new Named("Y"));
        EXPECT_EQ(find_node(tree, one.target)->add_to_as(x, one.type), x);
        EXPECT_EQ(dump(tree), one.expected);
        expect_consistent(tree);
    }
}

TEST_F(SmpTreeTest, InsertingNothingWhereTheTypeOrTreeIsMissing)
{
    // x and loose live on the stack, so a refused insertion must not leave them linked into the
    // tree.
    Named x("X");
    EXPECT_EQ(b->add_to_as(&x, 7), nullptr);
    EXPECT_EQ(b->add_to_as(&x, -1), nullptr);
    Named loose("L");
    EXPECT_EQ(loose.add_to_as(&x, ADDND_ROOT), nullptr);
    EXPECT_EQ(x.tree, nullptr);
    expect_consistent(tree);
    EXPECT_EQ(tree.size, 6);
}

TEST_F(SmpTreeTest, DetachingKeepsLinksAndSize)
{
    a->remove_prev_next_links();  // the first root, with children: the tree recounts
    EXPECT_EQ(tree.firstRoot, f);
    EXPECT_EQ(dump(tree), "F/0");
    expect_consistent(tree);
    EXPECT_EQ(a->tree, nullptr);
    EXPECT_EQ(b->tree, nullptr);
    EXPECT_EQ(d->level, 2);  // the branch keeps its shape, levels from 0
    tree.add_first_root(a);
    EXPECT_EQ(dump(tree), "A/0 B/1 D/2 E/2 C/1 F/0");
    expect_consistent(tree);

    e->remove_prev_next_links();  // the last child: the parent's lastChild moves back
    EXPECT_EQ(b->lastChild, d);
    EXPECT_EQ(e->parent, nullptr);  // no parent, siblings or tree left behind
    EXPECT_EQ(e->prev, nullptr);
    EXPECT_EQ(e->tree, nullptr);
    EXPECT_EQ(e->get_main_parent(), e);
    expect_consistent(tree);
    delete e;

    tree.begin_update();
    c->remove_prev_next_links();
    d->remove_prev_next_links();
    EXPECT_EQ(tree.size, 5);  // a batch leaves the count alone
    tree.end_update();
    EXPECT_EQ(tree.size, 3);
    expect_consistent(tree);
    delete c;
    delete d;

    delete b;  // destroying a node unlinks it
    EXPECT_EQ(dump(tree), "A/0 F/0");
    expect_consistent(tree);
}

TEST_F(SmpTreeTest, VisibleOrderSkipsHiddenChildlessAndCollapsedBranches)
{
    struct Case {
        const char* what;
        void (*setup)(SmpTreeTest&);
        const char* expected;
    };
    // A branch is entered when its node is expanded, not hidden and not childless. Hiding B
    // therefore takes D and E away with it, while a childless B still shows itself.
    const Case cases[] = {
        {"all collapsed", [](SmpTreeTest&) {}, "AF"},
        {"all expanded", [](SmpTreeTest& t) { t.a->set_expanded(true), t.b->set_expanded(true); }, "ABDECF"},
        {"inner collapsed", [](SmpTreeTest& t) { t.a->set_expanded(true); }, "ABCF"},
        {"hidden with its branch",
         [](SmpTreeTest& t) { t.a->set_expanded(true), t.b->set_expanded(true), t.b->set_hidden(true); }, "ACF"},
        {"hidden last child leaves to the next root",
         [](SmpTreeTest& t) { t.a->set_expanded(true), t.c->set_hidden(true); }, "ABF"},
        {"childless though expanded",
         [](SmpTreeTest& t) { t.a->set_expanded(true), t.b->set_expanded(true), t.b->set_childless(true); }, "ABCF"},
        {"expanded leaf", [](SmpTreeTest& t) { t.f->set_expanded(true); }, "AF"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // The rows share one tree, so flags set by the row before are cleared first; get_next
        // reaches hidden nodes as well.
        for (Smp_Node* node = tree.firstRoot; node != nullptr; node = node->get_next())
            node->flags = 0;
        one.setup(*this);
        EXPECT_EQ(visible_order(), one.expected);
    }

    b->set_hidden(true);
    e->set_hidden(true);
    c->set_hidden(true);
    // B stays hidden, since it comes before D in the walk.
    d->show_all();  // D and every node after it
    EXPECT_TRUE(b->is_hidden());
    EXPECT_FALSE(e->is_hidden());
    EXPECT_FALSE(c->is_hidden());
    tree.show_all();
    EXPECT_FALSE(b->is_hidden());
}

TEST_F(SmpTreeTest, ExpansionState)
{
    // Expanding the leaf D opens B and A above it, which is what makes D visible.
    d->expand();
    EXPECT_TRUE(b->get_expanded());
    EXPECT_TRUE(a->get_expanded());
    EXPECT_TRUE(d->visible());
    // Collapsing A hides D though B is still expanded: every node above must be open.
    a->change_state();
    EXPECT_FALSE(d->visible());
    EXPECT_TRUE(a->visible());
    b->set_childless(true);
    // On a childless node the toggle does nothing, so B stays expanded.
    b->change_state();
    EXPECT_TRUE(b->get_expanded());
}

TEST_F(SmpTreeTest, MovingChildren)
{
    // With false the children arrive in reverse, D and E as E and D; with true they keep their
    // order. The call is made on the new parent.
    f->move_all_childrens_from(b, false);
    EXPECT_EQ(dump(tree), "A/0 B/1 C/1 F/0 E/1 D/1");
    expect_consistent(tree);
    c->move_all_childrens_from(f, true);
    EXPECT_EQ(dump(tree), "A/0 B/1 C/1 E/2 D/2 F/0");
    expect_consistent(tree);
    c->move_all_childrens_from(c, true);  // onto itself: nothing
    EXPECT_EQ(tree.size, 6);

    // The argument moves and the object is the target: B becomes the first child of F.
    EXPECT_EQ(f->move_to_as(b, ADDND_FIRST_CHILD), b);
    EXPECT_EQ(dump(tree), "A/0 C/1 E/2 D/2 F/0 B/1");
    expect_consistent(tree);
}

TEST_F(SmpTreeTest, ReplacingANodeHandsOverItsPlaceAndChildren)
{
    // F leaves its place as a root and takes over B's position and children, with their levels
    // unchanged. B is left empty and outside the tree, for the test to delete.
    b->repleace_by(f);
    EXPECT_EQ(dump(tree), "A/0 F/1 D/2 E/2 C/1");
    expect_consistent(tree);
    EXPECT_EQ(b->tree, nullptr);
    EXPECT_EQ(b->firstChild, nullptr);
    delete b;
}

// Gets pointers to the node pointers, as a qsort comparison does; swapping x and y in the call
// gives descending order.
int by_name_descending(Smp_Node** x, Smp_Node** y)
{
    return named(*y)->name.compare(named(*x)->name);
}

// A less-than test, as std::stable_sort takes: it must say false for equals. Names with the same
// first letter count as equal.
bool by_first_letter(Smp_Node* const& x, Smp_Node* const& y)
{
    return named(x)->name[0] < named(y)->name[0];
}

TEST_F(SmpTreeTest, SortingKeepsRootsAndTheStableFormKeepsEquals)
{
    a->add_last_child(new Named("B2"));
    d->add_last_child(new Named("P"));  // three levels down, below children that have siblings
    d->add_last_child(new Named("Q"));
    // Roots are not sorted: in descending order F would come before A.
    tree.sort(by_name_descending);
    EXPECT_EQ(dump(tree), "A/0 C/1 B2/1 B/1 E/2 D/2 Q/3 P/3 F/0");
    expect_consistent(tree);

    tree.sort_stable(by_first_letter);  // B2 and B compare equal and keep their order
    EXPECT_EQ(dump(tree), "A/0 B2/1 B/1 D/2 P/3 Q/3 E/2 C/1 F/0");
    expect_consistent(tree);

    // A null comparison changes nothing, even with the branches below asked for.
    a->sort_branch(nullptr, true);
    EXPECT_EQ(dump(tree), "A/0 B2/1 B/1 D/2 P/3 Q/3 E/2 C/1 F/0");
}

// An only child is not sorted against anything, but its branch is, as deep as asked.
TEST_F(SmpTreeTest, SortingReachesBelowOnlyChildrenAndStopsWhereNotRecursive)
{
    // Makes the line G, K below F, so a recursive sort must pass two only children before it
    // reaches H and J.
    Smp_Node* k = f->add_last_child(new Named("G"))->add_last_child(new Named("K"));
    k->add_last_child(new Named("H"));
    k->add_last_child(new Named("J"));
    tree.sort(by_name_descending);
    EXPECT_EQ(dump(tree), "A/0 C/1 B/1 E/2 D/2 F/0 G/1 K/2 J/3 H/3");
    tree.sort_stable(by_first_letter);
    EXPECT_EQ(dump(tree), "A/0 B/1 D/2 E/2 C/1 F/0 G/1 K/2 H/3 J/3");

    f->sort_branch(by_name_descending, false);  // its only child is not sorted deeper
    a->sort_branch(by_name_descending, false);
    EXPECT_EQ(dump(tree), "A/0 C/1 B/1 D/2 E/2 F/0 G/1 K/2 H/3 J/3");
    f->sort_branch_stable([](Smp_Node* const& x, Smp_Node* const& y) { return named(y)->name < named(x)->name; }, false);
    a->sort_branch_stable(by_first_letter, false);
    EXPECT_EQ(dump(tree), "A/0 B/1 D/2 E/2 C/1 F/0 G/1 K/2 H/3 J/3");
    expect_consistent(tree);
}

TEST_F(SmpTreeTest, BranchVisibilityCombinesChildrenAndOwnValue)
{
    struct Case {
        int child1, child2, own, expected;
    };
    // 3 stands for no state and is passed over. Equal values are kept and differing ones give 2:
    // children 0, 0 with own 1 give 2, while 3, 0 with own 3 give 0.
    const Case cases[] = {
        {0, 1, 0, 2}, {1, 1, 1, 1}, {3, 3, 3, 3}, {3, 0, 3, 0}, {3, 3, 1, 1}, {0, 0, 1, 2}, {2, 3, 3, 2},
    };
    for (const Case& one : cases) {
        // The check stores its result in B, so all three values are set again for each row.
        d->set_visible_3(one.child1);
        e->set_visible_3(one.child2);
        b->set_visible_3(one.own);
        EXPECT_EQ(b->check_branch_visibility_3(), one.expected) << one.child1 << one.child2 << one.own;
        EXPECT_EQ(b->get_visible_3(), one.expected);
    }
    f->set_visible_3(3);
    EXPECT_EQ(f->check_branch_visibility_3(), 3);  // a leaf with no state
}

TEST_F(SmpTreeTest, LevelConnectionCodes)
{
    Smp_Node* g = d->add_last_child(new Named("G"));  // level 3, under the first of two children
    b->set_expanded(true);
    struct Case {
        Smp_Node* node;
        int column, expected;
    };
    // A node's own column is its level, and its connector stands one column to the left: 2, plus
    // 0x10 with a next sibling and 8 with a parent or previous sibling. Further left, column n
    // shows 4 if the ancestor at level n + 1 has a next sibling. G in column 1 looks at D, level
    // 2, which is followed by E, hence 4.
    const Case cases[] = {
        {b, 1, 0x11},        // own column, children and expanded
        {c, 1, 1},           // own column, no children
        {d, 2, 1},           // children but collapsed
        {b, 0, 2 + 0x10 + 8},  // connector with a next sibling
        {c, 0, 2 + 8},       // last child
        {a, -1, 2 + 0x10},   // a root without parent or previous sibling
        {f, -1, 2 + 8},      // the last root
        {g, 1, 4},           // D has a next sibling: its line passes
        {g, 0, 4},           // B has one too
        {e, 0, 4},
        {c, 2, 0},           // beyond the node
    };
    for (const Case& one : cases)
        EXPECT_EQ(one.node->get_level_connection(one.column), one.expected)
            << named(one.node)->name << " column " << one.column;
    Smp_Node* h = e->add_last_child(new Named("H"));
    EXPECT_EQ(h->get_level_connection(1), 0);  // E is the last child: no line
    EXPECT_EQ(h->get_level_connection(0), 4);  // but B is not
    EXPECT_EQ(dump(tree), "A/0 B/1 D/2 G/3 E/2 H/3 C/1 F/0");
}

TEST_F(SmpTreeTest, CopyingABranchWithACallback)
{
    // Static, because the callback captures nothing; it outlives the test, hence the clear.
    static std::vector<std::string> seen;
    seen.clear();
    auto* bang = b->add_last_child(new Named("!"));
    bang->add_last_child(new Named("under"));
    Smp_Node* copy = a->create_copy_branch([](Smp_Node* source, Smp_Node* made) {
        seen.push_back(named(source)->name + ">" + named(made)->name);
    });
    ASSERT_NE(copy, nullptr);
    // The node that yields no copy yields none for its branch either.
    EXPECT_EQ(seen, (std::vector<std::string>{"A>A'", "B>B'", "D>D'", "E>E'", "C>C'"}));
    tree.add_root(copy);
    EXPECT_EQ(dump(tree), "A/0 B/1 D/2 E/2 !/2 under/3 C/1 F/0 A'/0 B'/1 D'/2 E'/2 C'/1");
    expect_consistent(tree);

    Smp_Node base;
    EXPECT_EQ(base.create_copy_branch(nullptr), nullptr);
    EXPECT_EQ(base.print_data(), 0);
}

struct Payload : Smp_Node_Ex {
    using Smp_Node_Ex::Smp_Node_Ex;
    // extra is what the caller gave to create_copy_branch_ex; it becomes the copy's data in place
    // of the source's own.
    Smp_Node_Ex* create_copy_node_ex(SMP_COPY_EX_FN, void* extra) override { return new Payload(extra); }
};

TEST(SmpNodeEx, CopiesCarryTheGivenData)
{
    int one = 1;
    int two = 2;
    Payload root(&one);
    root.add_last_child(new Payload(&one));
    root.add_last_child(new Smp_Node);  // not an _ex node: no copy
    static int calls;
    calls = 0;
    Smp_Node_Ex* copy = root.create_copy_branch_ex([](Smp_Node_Ex*, Smp_Node_Ex*, void*) { ++calls; }, &two);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->data, &two);
    // The root has two children, but the plain Smp_Node yields no copy, so one child and two
    // callback calls remain.
    EXPECT_EQ(copy->get_children_count(), 1);
    EXPECT_EQ(static_cast<Smp_Node_Ex*>(copy->firstChild)->data, &two);
    EXPECT_EQ(calls, 2);
    delete copy;

    Smp_Node_Ex plain;
    EXPECT_EQ(plain.data, nullptr);
    EXPECT_EQ(plain.create_copy_branch_ex(nullptr, &two), nullptr);
}

TEST_F(SmpTreeTest, AddingAChainOfSiblingsAsLastChildren)
{
    Smp_Tree other;
    Smp_Node* target = other.add_root(new Named("T"));
    target->add_last_child(new Named("S"));

    Smp_Node* chain = b->remove_all_childs_links();  // D E leave the tree as one chain
    EXPECT_EQ(chain, d);
    EXPECT_EQ(d->next, e);
    EXPECT_EQ(e->tree, nullptr);
    EXPECT_EQ(b->firstChild, nullptr);
    expect_consistent(tree);
    EXPECT_EQ(tree.size, 4);

    d->add_last_child(new Named("K"));  // the branch of a chain member comes along too
    e->add_last_child(new Named("M"));
    // The node's next siblings come with it: adding D also adds E. To add one node alone, its next
    // link must be null first.
    EXPECT_EQ(target->add_last_child(chain), d);
    EXPECT_EQ(dump(other), "T/0 S/1 D/1 K/2 E/1 M/2");
    EXPECT_EQ(target->lastChild, e);
    expect_consistent(other);

    Smp_Node* all = target->remove_all_childs_links();
    EXPECT_EQ(named(all)->name, "S");
    EXPECT_EQ(other.size, 1);
    EXPECT_EQ(target->add_last_child(all), all);  // and back: the whole chain counts again
    // T, S, D, K, E and M: the members of the chain count with their branches.
    EXPECT_EQ(other.size, 6);
    expect_consistent(other);
}

TEST_F(SmpTreeTest, DetachingAllChildrenInABatchLeavesTheCountToTheEnd)
{
    tree.begin_update();
    Smp_Node* chain = a->remove_all_childs_links();
    EXPECT_EQ(tree.size, 6);
    tree.end_update();
    EXPECT_EQ(tree.size, 2);
    expect_consistent(tree);
    // The detached chain is the caller's now.
    while (chain != nullptr) {
        // The next node is read before the delete, and the link is cut on both sides, because a
        // node that is destroyed unlinks itself from its neighbours.
        Smp_Node* following = chain->next;
        chain->next = nullptr;
        if (following != nullptr)
            following->prev = nullptr;
        delete chain;
        chain = following;
    }
    EXPECT_EQ(a->remove_all_childs_links(), nullptr);
}

TEST_F(SmpTreeTest, Navigation)
{
    // get_prev goes back in depth-first order: before C comes E, the last node of B's branch, not
    // B.
    EXPECT_EQ(e->get_prev(), d);
    EXPECT_EQ(c->get_prev(), e);
    EXPECT_EQ(f->get_prev(), c);
    EXPECT_EQ(a->get_prev(), nullptr);
    // Gives the next sibling or, for a last child such as E, that of the nearest ancestor with
    // one: B's, which is C.
    EXPECT_EQ(e->get_next_parental_node(), c);
    EXPECT_EQ(c->get_next_parental_node(), f);
    EXPECT_EQ(d->get_prev_parental_node(), nullptr);
    EXPECT_EQ(e->get_prev_parental_node(), d);
    EXPECT_EQ(a->get_last_last_child(), c);
    EXPECT_EQ(b->get_last_last_child(), e);
    EXPECT_EQ(f->get_last_last_child(), f);
    EXPECT_EQ(e->get_root(), a);
    // get_root gives the first root of the tree, even for F, which is a root itself.
    EXPECT_EQ(f->get_root(), a);
    EXPECT_EQ(e->get_main_parent(), a);
    EXPECT_EQ(f->get_first_sibling(), a);
    EXPECT_EQ(d->get_last_sibling(), e);
    EXPECT_EQ(b->get_children_count(), 2);
    // Children are numbered from 1, so 0 and 3 find nothing.
    EXPECT_EQ(a->get_child_no(2), c);
    EXPECT_EQ(a->get_child_no(3), nullptr);
    EXPECT_EQ(a->get_child_no(0), nullptr);
    EXPECT_TRUE(e->has_parent(a));
    EXPECT_FALSE(e->has_parent(e));
    EXPECT_FALSE(e->has_parent(c));
    EXPECT_EQ(tree.get_last_root(), f);
    EXPECT_EQ(tree.tree_get_last_child(nullptr), f);
    EXPECT_EQ(tree.tree_get_last_child(b), e);
}

// Passes over the nodes whose name starts with "E".
struct SkipE : Smp_Node_Iterator<Named, Smp_Node> {
    using Smp_Node_Iterator::Smp_Node_Iterator;
    bool is_valid_curr_node() override { return curr()->name[0] != 'E'; }
};

TEST_F(SmpTreeTest, IteratorWalksOneBranch)
{
    auto walk = [](Smp_Node_Iterator<Named, Smp_Node>&& it) {
        // The iterator stands on its start node from the outset, so that one is read through curr
        // before next moves on; a null start gives nothing to read.
        std::string out = it.curr() != nullptr ? it.curr()->name : "-";
        while (Named* node = it.next())
            out += node->name;
        return out;
    };
    EXPECT_EQ(walk(Smp_Node_Iterator<Named, Smp_Node>(b)), "BDE");
    // With true the walk takes in the later siblings of the start node too: from B it goes on to C
    // but not up to F.
    EXPECT_EQ(walk(Smp_Node_Iterator<Named, Smp_Node>(b, true)), "BDEC");
    EXPECT_EQ(walk(Smp_Node_Iterator<Named, Smp_Node>(a, true)), "ABDECF");
    EXPECT_EQ(walk(Smp_Node_Iterator<Named, Smp_Node>(f)), "F");
    EXPECT_EQ(walk(Smp_Node_Iterator<Named, Smp_Node>(nullptr)), "-");
    EXPECT_EQ(walk(SkipE(a)), "ABDC");
}

TEST(SmpTree, DeletingAllNodesEmptiesTheTree)
{
    Smp_Tree tree;
    Smp_Node* root = tree.add_root(new Smp_Node);
    root->add_last_child(new Smp_Node)->add_last_child(new Smp_Node);
    tree.add_root(new Smp_Node);
    root->add_next(new Smp_Node);
    EXPECT_EQ(tree.size, 5);
    // Just the root after it goes, so 5 becomes 4: the first root stays, with two nodes below it.
    root->next->del_all_siblings();
    EXPECT_EQ(tree.size, 4);
    root->del_all_children();
    EXPECT_EQ(tree.size, 2);
    tree.del_all_nodes();
    EXPECT_EQ(tree.size, 0);
    EXPECT_EQ(tree.firstRoot, nullptr);
    // A batch left open would keep later changes from being counted.
    EXPECT_EQ(tree.updateCount, 0);
}

}  // namespace
