/*
 * Keeps an intrusive tree consistent while nodes are inserted, moved, sorted, copied and
 * destroyed. The insertion methods link a node beside its neighbours and then call take_place,
 * which gives the whole branch its level and tree and adds it to the tree's size; detaching
 * unlinks first, corrects the size and then clears both through the same method. Destruction
 * relies on detaching, because each deleted node unlinks itself and so advances the loop that
 * deletes it. Between begin_update and end_update detaching leaves the size alone, and the last
 * end_update recounts it.
 */
#include "common/Smp_Tree.h"

#include "common/ErrorOutput.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {

// The next node of the branch below `top` in depth-first order, or null past its end.
Smp_Node* next_in_branch(const Smp_Node* node, const Smp_Node* top)
{
    if (node->firstChild != nullptr)
        return node->firstChild;
    // Climbing stops at `top` before its siblings are looked at, so the walk cannot leave the
    // branch. For a childless `top` it ends at once.
    while (node != top) {
        if (node->next != nullptr)
            return node->next;
        node = node->parent;
    }
    return nullptr;
}

// qsort passes no context: the comparator of the running sort. Sorting recurses into a child's
// branch only before its own qsort call, so one slot per thread is enough.
thread_local SMP_CMP_FN running_cmp = nullptr;

int compare_nodes(const void* a, const void* b)
{
    // qsort hands over the addresses of array elements, which are themselves Smp_Node pointers;
    // the casts only restore the type the comparator expects.
    return running_cmp(static_cast<Smp_Node**>(const_cast<void*>(a)), static_cast<Smp_Node**>(const_cast<void*>(b)));
}

// The children in an array grown by realloc, each child's branch sorted first when asked; the
// caller frees it.
Smp_Node** collect_children(Smp_Node* node, int& count, void (*sort_child)(Smp_Node*, const void*), const void* how)
{
    Smp_Node** items = nullptr;
    int capacity = 0;
    count = 0;
    for (Smp_Node* child = node->firstChild; child != nullptr; child = child->next) {
        if (count == capacity) {
            // Capacity triples when full: 0, 1, 3, 9, 27. Since count equals capacity here, adding
            // 2 * count to 3 gives 9.
            capacity = capacity == 0 ? 1 : capacity + 2 * count;
            auto* grown = static_cast<Smp_Node**>(std::realloc(items, sizeof(Smp_Node*) * static_cast<size_t>(capacity)));
            if (grown == nullptr) {
                std::free(items);
                dispaly_out_of_memory_and_exit();
            }
            items = grown;
        }
        // Sorting a child's branch rearranges only links below that child, so the `next` this loop
        // follows stays valid.
        if (sort_child != nullptr && child->firstChild != nullptr)
            sort_child(child, how);
        items[count++] = child;
    }
    return items;
}

// Rebuilds the sibling links and both end pointers in array order. Needs at least one item; the
// sort methods return early for fewer than two children. Parent, level and tree are unchanged by a
// reordering.
void relink_children(Smp_Node* node, Smp_Node** items, int count)
{
    Smp_Node* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        items[i]->prev = prev;
        if (prev != nullptr)
            prev->next = items[i];
        prev = items[i];
    }
    prev->next = nullptr;
    node->firstChild = items[0];
    node->lastChild = items[count - 1];
}

void sort_child_unstable(Smp_Node* child, const void* how)
{
    // `how` is the address of the caller's comparator variable, not the function itself, because a
    // function pointer does not portably fit a void pointer. The call is virtual, so a derived
    // sort_branch takes part in the recursion.
    child->sort_branch(*static_cast<const SMP_CMP_FN*>(how), true);
}

void sort_child_stable(Smp_Node* child, const void* how)
{
    child->sort_branch_stable(*static_cast<const SMP_LESS_FN*>(how), true);
}

}  // namespace

// ---- Smp_Node --------------------------------------------------------------------------------

Smp_Node::~Smp_Node()
{
    // Deleting a child runs remove_prev_next_links on it, which moves firstChild on to the next
    // one; that is what ends the loop.
    while (firstChild != nullptr)
        delete firstChild;
    // The children are gone by now, so the tree's size drops by one without a full recount.
    remove_prev_next_links();
}

// Writes level and tree over the whole branch in depth-first order, so a parent's level is set
// before its children derive theirs. It only ever adds to the new tree's size: the caller must
// have settled the old tree's count, and the branch must not already be counted in the new one.
void Smp_Node::take_place(std::uint16_t new_level, Smp_Tree* new_tree)
{
    for (Smp_Node* node = this; node != nullptr; node = next_in_branch(node, this)) {
        node->level = node == this ? new_level : static_cast<std::uint16_t>(node->parent->level + 1);
        node->tree = new_tree;
        if (new_tree != nullptr)
            ++new_tree->size;
    }
}

int Smp_Node::branch_size() const
{
    int count = 0;
    for (const Smp_Node* node = this; node != nullptr; node = next_in_branch(node, this))
        ++count;
    return count;
}

// ---- insertion --------------------------------------------------------------------------------

Smp_Node* Smp_Node::add_first_child(Smp_Node* node)
{
    if (firstChild == nullptr)
        return add_last_child(node);
    return firstChild->add_prev(node);
}

Smp_Node* Smp_Node::add_last_child(Smp_Node* node)
{
    assert(node != nullptr && node != this && node->parent == nullptr && node->prev == nullptr && node->tree == nullptr);
    // Only the head's `prev` is set; its `next` is kept so that a chain stays joined. With child A
    // and chain X, Y the result is A, X, Y.
    node->prev = lastChild;
    if (lastChild != nullptr)
        lastChild->next = node;
    else
        firstChild = node;
    // A chain of siblings comes along whole: each member is a child like the first.
    for (Smp_Node* member = node; member != nullptr; member = member->next) {
        assert(member != this && !has_parent(member));
        member->parent = this;
        member->take_place(static_cast<std::uint16_t>(level + 1), tree);
        // Moves along with the loop, so it ends on the chain's last member.
        lastChild = member;
    }
    return node;
}

Smp_Node* Smp_Node::add_next(Smp_Node* node)
{
    assert(node != nullptr && node != this && node->is_detached());
    node->parent = parent;
    node->prev = this;
    node->next = next;
    // Without a following sibling the node becomes the parent's last child. Roots need no such
    // update, as the tree stores only its first root and finds the last by walking.
    if (next != nullptr)
        next->prev = node;
    else if (parent != nullptr)
        parent->lastChild = node;
    next = node;
    node->take_place(level, tree);
    return node;
}

Smp_Node* Smp_Node::add_prev(Smp_Node* node)
{
    assert(node != nullptr && node != this && node->is_detached());
    node->parent = parent;
    node->next = this;
    node->prev = prev;
    // Without a previous sibling the node becomes the new head, either of the parent's children or
    // of the tree's roots; missing the latter would hide it from every walk that starts at
    // firstRoot.
    if (prev != nullptr)
        prev->next = node;
    else if (parent != nullptr)
        parent->firstChild = node;
    else if (tree != nullptr && tree->firstRoot == this)
        tree->firstRoot = node;
    prev = node;
    node->take_place(level, tree);
    return node;
}

Smp_Node* Smp_Node::add_first_sibling(Smp_Node* node)
{
    return get_first_sibling()->add_prev(node);
}

Smp_Node* Smp_Node::add_last_sibling(Smp_Node* node)
{
    return get_last_sibling()->add_next(node);
}

Smp_Node* Smp_Node::add_to_as(Smp_Node* node, int type)
{
    switch (type) {
    case ADDND_ROOT:
        return tree != nullptr ? tree->add_root(node) : nullptr;
    case ADDND_FIRST_CHILD:
        return add_first_child(node);
    case ADDND_LAST_CHILD:
        return add_last_child(node);
    case ADDND_PREV:
        return add_prev(node);
    case ADDND_NEXT:
        return add_next(node);
    case ADDND_FIRST_SIBLING:
        return add_first_sibling(node);
    case ADDND_LAST_SIBLING:
        return add_last_sibling(node);
    default:
        return nullptr;
    }
}

Smp_Node* Smp_Node::move_to_as(Smp_Node* node, int type)
{
    // Moving a node below itself or its own descendant would close a loop in the parent links.
    assert(node != this && !has_parent(node));
    node->remove_prev_next_links();
    // When add_to_as answers null the node has already been detached and remains so, and the
    // caller has to keep hold of it.
    return add_to_as(node, type);
}

void Smp_Node::move_all_childrens_from(Smp_Node* source, bool asLast)
{
    if (source == nullptr || source == this)
        return;
    assert(!has_parent(source));
    // Detaching the child advances source->firstChild, so each pass sees the next one.
    while (Smp_Node* child = source->firstChild) {
        child->remove_prev_next_links();
        if (asLast)
            add_last_child(child);
        else
            add_first_child(child);
    }
}

void Smp_Node::repleace_by(Smp_Node* other)
{
    if (other == nullptr || other == this)
        return;
    // If `other` lay inside this branch, taking over the children would put it beneath itself.
    assert(!other->has_parent(this));
    other->move_all_childrens_from(this, true);
    other->remove_prev_next_links();
    // `other` goes in beside this node before this one leaves, since detaching erases the links
    // that mark the place: A, this, C becomes A, this, other, C and then A, other, C.
    add_next(other);
    remove_prev_next_links();
}

// ---- removal ----------------------------------------------------------------------------------

void Smp_Node::remove_prev_next_links()
{
    // The neighbours are bridged first, while this node's own links still tell where they are. If
    // this node headed the children or the roots, the head pointer moves to `next`.
    if (prev != nullptr)
        prev->next = next;
    else if (parent != nullptr)
        parent->firstChild = next;
    else if (tree != nullptr && tree->firstRoot == this)
        tree->firstRoot = next;

    if (next != nullptr)
        next->prev = prev;
    else if (parent != nullptr)
        parent->lastChild = prev;

    parent = nullptr;
    prev = nullptr;
    next = nullptr;

    // Runs after the unlinking, so that a recount no longer reaches the branch, and before
    // take_place clears `tree`. A childless node costs one decrement, a node with children a walk
    // over the whole tree; wrap bulk moves in begin_update and end_update.
    if (tree != nullptr && tree->updateCount == 0) {
        if (firstChild != nullptr)
            tree->calc_size();
        else
            --tree->size;
    }
    take_place(0, nullptr);
}

Smp_Node* Smp_Node::remove_all_childs_links()
{
    Smp_Node* first = firstChild;
    int gone = 0;
    // Only parent, level and tree are cleared. The prev and next links survive, which keeps the
    // chain whole and lets add_last_child take it back in one call.
    for (Smp_Node* child = first; child != nullptr; child = child->next) {
        gone += child->branch_size();
        child->parent = nullptr;
        child->take_place(0, nullptr);
    }
    if (tree != nullptr && tree->updateCount == 0)
        tree->size -= gone;
    firstChild = nullptr;
    lastChild = nullptr;
    return first;
}

void Smp_Node::del_all_children()
{
    while (firstChild != nullptr)
        delete firstChild;
}

void Smp_Node::del_all_siblings()
{
    // Each deleted sibling rewrites this node's `next` as it unlinks itself.
    while (next != nullptr)
        delete next;
}

// ---- navigation -------------------------------------------------------------------------------

Smp_Node* Smp_Node::get_next() const
{
    if (firstChild != nullptr)
        return firstChild;
    return get_next_parental_node();
}

// The reverse of get_next: the node before this one is the deepest last descendant of the previous
// sibling or, for a first child, the parent.
Smp_Node* Smp_Node::get_prev() const
{
    if (prev != nullptr)
        return prev->get_last_last_child();
    return parent;
}

Smp_Node* Smp_Node::get_next_visible() const
{
    Smp_Node* candidate = nullptr;
    if (!is_childless() && get_expanded() && firstChild != nullptr)
        candidate = firstChild;
    else
        candidate = get_next_parental_node();
    // Stepping by get_next_parental_node skips a hidden node's descendants too, whatever their own
    // flags say.
    while (candidate != nullptr && candidate->is_hidden())
        candidate = candidate->get_next_parental_node();
    return candidate;
}

Smp_Node* Smp_Node::get_next_parental_node() const
{
    for (const Smp_Node* node = this; node != nullptr; node = node->parent) {
        if (node->next != nullptr)
            return node->next;
    }
    return nullptr;
}

Smp_Node* Smp_Node::get_prev_parental_node() const
{
    for (const Smp_Node* node = this; node != nullptr; node = node->parent) {
        if (node->prev != nullptr)
            return node->prev;
    }
    return nullptr;
}

Smp_Node* Smp_Node::get_first_sibling() const
{
    // The parent stores both ends of its child list, so this is immediate; root-level nodes have
    // to be walked.
    if (parent != nullptr)
        return parent->firstChild;
    const Smp_Node* node = this;
    while (node->prev != nullptr)
        node = node->prev;
    return const_cast<Smp_Node*>(node);
}

Smp_Node* Smp_Node::get_last_sibling() const
{
    if (parent != nullptr)
        return parent->lastChild;
    const Smp_Node* node = this;
    while (node->next != nullptr)
        node = node->next;
    return const_cast<Smp_Node*>(node);
}

Smp_Node* Smp_Node::get_last_last_child() const
{
    const Smp_Node* node = this;
    while (node->lastChild != nullptr)
        node = node->lastChild;
    return const_cast<Smp_Node*>(node);
}

Smp_Node* Smp_Node::get_root() const
{
    return get_main_parent()->get_first_sibling();
}

Smp_Node* Smp_Node::get_main_parent() const
{
    const Smp_Node* node = this;
    while (node->parent != nullptr)
        node = node->parent;
    return const_cast<Smp_Node*>(node);
}

int Smp_Node::get_children_count() const
{
    int count = 0;
    for (const Smp_Node* child = firstChild; child != nullptr; child = child->next)
        ++count;
    return count;
}

Smp_Node* Smp_Node::get_child_no(int n) const
{
    if (n < 1)
        return nullptr;
    Smp_Node* child = firstChild;
    // For n = 3 the decrement gives 2, 1, then 0, so two steps are taken and the third child is
    // answered.
    while (child != nullptr && --n > 0)
        child = child->next;
    return child;
}

bool Smp_Node::has_parent(const Smp_Node* node) const
{
    if (node == nullptr)
        return false;
    for (const Smp_Node* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == node)
            return true;
    }
    return false;
}

// ---- state ------------------------------------------------------------------------------------

namespace {

std::uint8_t with_flag(std::uint8_t flags, std::uint8_t flag, bool value)
{
    // For flags 0x14, clearing kHidden (0x04) leaves 0x10, so the expanded bit is untouched.
    return static_cast<std::uint8_t>(value ? flags | flag : flags & ~flag);
}

}  // namespace

void Smp_Node::set_hidden(bool value)
{
    flags = with_flag(flags, kHidden, value);
}

void Smp_Node::set_childless(bool value)
{
    flags = with_flag(flags, kChildless, value);
}

void Smp_Node::set_checked(bool value)
{
    flags = with_flag(flags, kChecked, value);
}

bool Smp_Node::get_expanded() const
{
    return (flags & kExpanded) != 0;
}

void Smp_Node::set_expanded(bool value)
{
    flags = with_flag(flags, kExpanded, value);
}

void Smp_Node::expand()
{
    for (Smp_Node* node = this; node != nullptr; node = node->parent)
        node->set_expanded(true);
}

void Smp_Node::change_state()
{
    if (!is_childless())
        set_expanded(!get_expanded());
}

// Looks only at the ancestors' expansion; the node's own expansion and every hidden flag are
// ignored.
bool Smp_Node::visible() const
{
    for (const Smp_Node* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (!ancestor->get_expanded())
            return false;
    }
    return true;
}

void Smp_Node::show_all()
{
    for (Smp_Node* node = this; node != nullptr; node = node->get_next())
        node->set_hidden(false);
}

void Smp_Node::set_visible_3(int value)
{
    // Keeps the other flag bits and only the low two bits of the value: 5 is stored as 1.
    flags = static_cast<std::uint8_t>((flags & ~kVisible3Mask) | (value & kVisible3Mask));
}

int Smp_Node::get_extern_visibility_3()
{
    return get_visible_3();
}

void Smp_Node::set_extern_visibility_3(int value)
{
    set_visible_3(value);
}

int Smp_Node::check_branch_visibility_3()
{
    int result = VISIBLE_3_NONE;
    // Once the result is mixed it stays mixed: 0 then 1 gives 2, and any further 0 or 1 still
    // differs from 2.
    auto combine = [&result](int value) {
        if (value == VISIBLE_3_NONE)
            return;
        if (result == VISIBLE_3_NONE)
            result = value;
        else if (result != value)
            result = VISIBLE_3_MIXED;
    };
    // Children are computed before their parent, so each stores its own branch's result along the
    // way. This node's value is read afterwards, before the result overwrites it.
    for (Smp_Node* child = firstChild; child != nullptr; child = child->next)
        combine(child->check_branch_visibility_3());
    combine(get_extern_visibility_3());
    set_visible_3(result);
    return result;
}

int Smp_Node::get_level_connection(int column) const
{
    if (column == level)
        return firstChild != nullptr && get_expanded() ? 0x11 : 1;
    // The codes add up: a middle child gets 2 + 0x10 + 8 = 0x1A, and a lone root gets 2.
    if (column == level - 1) {
        int code = 2;
        if (next != nullptr)
            code += 0x10;
        if (parent != nullptr || prev != nullptr)
            code += 8;
        return code;
    }
    if (column > level)
        return 0;
    const Smp_Node* ancestor = parent;
    // Finds the ancestor whose connector lies in this column. For a node of level 3 and column 0
    // that is the level 1 ancestor, and the line passes if it has a next sibling.
    while (ancestor != nullptr && ancestor->level > column + 1)
        ancestor = ancestor->parent;
    return ancestor == nullptr || ancestor->next != nullptr ? 4 : 0;
}

// ---- sorting and copying ----------------------------------------------------------------------

void Smp_Node::sort_branch(SMP_CMP_FN cmp, bool recursive)
{
    if (cmp == nullptr || firstChild == nullptr)
        return;
    // A single child needs no array, but its own branch may still need sorting.
    if (firstChild == lastChild) {
        if (recursive)
            firstChild->sort_branch(cmp, true);
        return;
    }
    int count = 0;
    Smp_Node** items = collect_children(this, count, recursive ? sort_child_unstable : nullptr, &cmp);
    // Saved and restored so that a comparator that itself sorts a branch leaves the slot right for
    // the qsort still running.
    SMP_CMP_FN outer = running_cmp;
    running_cmp = cmp;
    std::qsort(items, static_cast<size_t>(count), sizeof(Smp_Node*), compare_nodes);
    running_cmp = outer;
    relink_children(this, items, count);
    std::free(items);
}

void Smp_Node::sort_branch_stable(SMP_LESS_FN less, bool recursive)
{
    if (less == nullptr || firstChild == nullptr)
        return;
    if (firstChild == lastChild) {
        if (recursive)
            firstChild->sort_branch_stable(less, true);
        return;
    }
    int count = 0;
    Smp_Node** items = collect_children(this, count, recursive ? sort_child_stable : nullptr, &less);
    // The comparator is passed directly, so unlike qsort this needs no shared slot.
    std::stable_sort(items, items + count, less);
    relink_children(this, items, count);
    std::free(items);
}

Smp_Node* Smp_Node::create_copy_node(SMP_COPY_FN)
{
    return nullptr;
}

Smp_Node* Smp_Node::create_copy_branch(SMP_COPY_FN fn)
{
    Smp_Node* copy = create_copy_node(fn);
    if (copy == nullptr)
        return nullptr;
    // Runs before the children's copies are appended, so the callback sees the copy without them.
    if (fn != nullptr)
        fn(this, copy);
    for (Smp_Node* child = firstChild; child != nullptr; child = child->next) {
        // A child that yields no copy is left out together with its whole branch.
        if (Smp_Node* child_copy = child->create_copy_branch(fn))
            copy->add_last_child(child_copy);
    }
    return copy;
}

int Smp_Node::print_data()
{
    return 0;
}

Smp_Node_Ex* Smp_Node_Ex::create_copy_node_ex(SMP_COPY_EX_FN, void*)
{
    return nullptr;
}

Smp_Node_Ex* Smp_Node_Ex::create_copy_branch_ex(SMP_COPY_EX_FN fn, void* value)
{
    Smp_Node_Ex* copy = create_copy_node_ex(fn, value);
    if (copy == nullptr)
        return nullptr;
    if (fn != nullptr)
        fn(this, copy, value);
    for (Smp_Node* child = firstChild; child != nullptr; child = child->next) {
        // Children may be plain Smp_Node objects; those are skipped, and so are any Smp_Node_Ex
        // nodes beneath them.
        auto* child_ex = dynamic_cast<Smp_Node_Ex*>(child);
        if (child_ex == nullptr)
            continue;
        if (Smp_Node_Ex* child_copy = child_ex->create_copy_branch_ex(fn, value))
            copy->add_last_child(child_copy);
    }
    return copy;
}

// ---- Smp_Tree ---------------------------------------------------------------------------------

Smp_Tree::~Smp_Tree()
{
    // The nodes going one by one need no recounting.
    updateCount = 1;
    // Each root unlinks itself on deletion and moves firstRoot on to the next.
    while (firstRoot != nullptr)
        delete firstRoot;
}

Smp_Node* Smp_Tree::add_root(Smp_Node* node)
{
    assert(node != nullptr && node->is_detached());
    // Finding the last root walks all roots, so adding many one by one slows as their number
    // grows.
    Smp_Node* last = get_last_root();
    if (last == nullptr) {
        firstRoot = node;
        // With no sibling to link to, the first root is placed directly at level 0.
        node->take_place(0, this);
        return node;
    }
    return last->add_next(node);
}

Smp_Node* Smp_Tree::add_first_root(Smp_Node* node)
{
    if (firstRoot == nullptr)
        return add_root(node);
    return firstRoot->add_prev(node);
}

Smp_Node* Smp_Tree::get_last_root() const
{
    return firstRoot != nullptr ? firstRoot->get_last_sibling() : nullptr;
}

Smp_Node* Smp_Tree::tree_get_last_child(const Smp_Node* node) const
{
    return node != nullptr ? node->lastChild : get_last_root();
}

int Smp_Tree::calc_size()
{
    size = 0;
    for (Smp_Node* node = firstRoot; node != nullptr; node = node->get_next())
        ++size;
    return size;
}

void Smp_Tree::begin_update()
{
    ++updateCount;
}

void Smp_Tree::end_update()
{
    assert(updateCount > 0);
    // Batches nest, and only the outermost end recounts. Until then insertions still add to size
    // while removals do not subtract: moving one leaf in a tree of 5 shows 6, then 5 again after
    // the recount.
    if (--updateCount == 0)
        calc_size();
}

void Smp_Tree::sort(SMP_CMP_FN cmp)
{
    // Sorting a root changes only the links below it, so the `next` followed here is unaffected.
    for (Smp_Node* root = firstRoot; root != nullptr; root = root->next)
        root->sort_branch(cmp, true);
}

void Smp_Tree::sort_stable(SMP_LESS_FN less)
{
    for (Smp_Node* root = firstRoot; root != nullptr; root = root->next)
        root->sort_branch_stable(less, true);
}

void Smp_Tree::show_all()
{
    if (firstRoot != nullptr)
        firstRoot->show_all();
}

void Smp_Tree::del_all_nodes()
{
    // Opening a batch spares the size upkeep for each deleted node; the closing recount finds no
    // roots and sets it to 0, unless an outer batch is still open.
    begin_update();
    while (firstRoot != nullptr)
        delete firstRoot;
    end_update();
}
