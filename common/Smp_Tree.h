#pragma once
// The library's general-purpose tree: intrusive nodes linked to their parent, children and
// siblings, under a tree object that owns its roots and keeps a node count. A tree owns its roots
// and a node its children: destroying a node destroys its branch and unlinks it. Detaching a node
// does not free it. Applications derive their own nodes and override the virtual operations.
// Not synchronised; links are plain pointers and insertion allocates nothing.

#include <cstdint>

class Smp_Tree;
class Smp_Node;
class Smp_Node_Ex;

// Two-bit visibility: 0 and 1 the plain states, 2 a branch whose nodes differ, 3 no state (ignored
// when states are combined).
enum VISIBLE_3_type : std::uint8_t { VISIBLE_3_0 = 0, VISIBLE_3_1 = 1, VISIBLE_3_MIXED = 2, VISIBLE_3_NONE = 3 };

// Where add_to_as puts a node relative to the target node.
enum ADDND_type : int {
    ADDND_ROOT = 0,  // the last root of the target's tree; nothing when the target has no tree
    ADDND_FIRST_CHILD = 1,
    ADDND_LAST_CHILD = 2,
    ADDND_PREV = 3,
    ADDND_NEXT = 4,
    ADDND_FIRST_SIBLING = 5,
    ADDND_LAST_SIBLING = 6,
};

// Negative, zero or positive, as for qsort.
using SMP_CMP_FN = int (*)(Smp_Node** a, Smp_Node** b);
// True when `a` belongs before `b`.
using SMP_LESS_FN = bool (*)(Smp_Node* const& a, Smp_Node* const& b);
// Runs for each node copied, with the source and its copy.
using SMP_COPY_FN = void (*)(Smp_Node* source, Smp_Node* copy);
using SMP_COPY_EX_FN = void (*)(Smp_Node_Ex* source, Smp_Node_Ex* copy, void* data);

class Smp_Node {
public:
    static constexpr std::uint8_t kVisible3Mask = 0x03;
    static constexpr std::uint8_t kHidden = 0x04;
    // Never descended into in the visible order and never expanded by change_state.
    static constexpr std::uint8_t kChildless = 0x08;
    static constexpr std::uint8_t kExpanded = 0x10;
    static constexpr std::uint8_t kChecked = 0x20;

    Smp_Node() = default;
    Smp_Node(const Smp_Node&) = delete;
    Smp_Node& operator=(const Smp_Node&) = delete;
    // Destroys the children one by one, then detaches the node.
    virtual ~Smp_Node();

    // Sorts the children with qsort (equal ones keep no particular order); with `recursive`, each
    // child's branch first. Nothing without a comparator. Ends the program when out of memory.
    virtual void sort_branch(SMP_CMP_FN cmp, bool recursive);
    // The base makes no copy: null.
    virtual Smp_Node* create_copy_node(SMP_COPY_FN fn);
    // The copy of this node with the copies of its children appended; null when this node yields
    // no copy. `fn`, when given, runs for every copy made.
    virtual Smp_Node* create_copy_branch(SMP_COPY_FN fn);
    // The base reads and writes the same two bits as set_visible_3.
    virtual int get_extern_visibility_3();
    virtual void set_extern_visibility_3(int value);
    // For diagnostics of derived nodes; the base does nothing and answers 0.
    virtual int print_data();
    virtual bool get_expanded() const;
    virtual void set_expanded(bool value);

    // The same with a stable merge sort: equal children keep their order.
    void sort_branch_stable(SMP_LESS_FN less, bool recursive);

    // Insertion: each answers the inserted node and gives it, and its branch, the level and tree of
    // the insertion point; a node with a tree counts in its size. The node must be detached.
    Smp_Node* add_first_child(Smp_Node* node);
    // The node may head a chain of siblings (as remove_all_childs_links leaves them): the whole
    // chain becomes the last children.
    Smp_Node* add_last_child(Smp_Node* node);
    Smp_Node* add_next(Smp_Node* node);
    Smp_Node* add_prev(Smp_Node* node);
    Smp_Node* add_first_sibling(Smp_Node* node);
    Smp_Node* add_last_sibling(Smp_Node* node);
    // Inserts by type; null (nothing inserted) for a type outside ADDND_type, or for ADDND_ROOT on a
    // node without a tree.
    Smp_Node* add_to_as(Smp_Node* node, int type);
    // Detaches the node first, then add_to_as.
    Smp_Node* move_to_as(Smp_Node* node, int type);
    // Moves every child of `source` under this node: as last children (order kept) or as first
    // children (order reversed). Nothing when `source` is null or this node.
    void move_all_childrens_from(Smp_Node* source, bool asLast);
    // `other` takes this node's place and children; this node is left detached and childless.
    void repleace_by(Smp_Node* other);

    // Unlinks the node from its parent, siblings and tree; the branch keeps its links below the
    // node and restarts its levels at 0.
    void remove_prev_next_links();
    // Detaches every child, leaving them linked to one another as one chain whose head is answered
    // (null without children). The tree's size drops by the nodes that left it.
    Smp_Node* remove_all_childs_links();
    void del_all_children();
    // Destroys every sibling after this node.
    void del_all_siblings();

    // Depth-first order over the whole tree, roots included; null at either end.
    Smp_Node* get_next() const;
    Smp_Node* get_prev() const;
    // The next node a tree view shows: into the children of an expanded node that is not
    // childless, past hidden nodes with their branches; null at the end.
    Smp_Node* get_next_visible() const;
    // The next (previous) sibling of this node or of its nearest ancestor that has one.
    Smp_Node* get_next_parental_node() const;
    Smp_Node* get_prev_parental_node() const;
    Smp_Node* get_first_sibling() const;
    Smp_Node* get_last_sibling() const;
    // The deepest last descendant; the node itself without children.
    Smp_Node* get_last_last_child() const;
    // The first root-level node: the first sibling of the topmost ancestor.
    Smp_Node* get_root() const;
    // The topmost ancestor; the node itself when it has no parent.
    Smp_Node* get_main_parent() const;
    int get_children_count() const;
    // 1-based; null for n below 1 or past the last child.
    Smp_Node* get_child_no(int n) const;
    // Whether `node` is a proper ancestor of this node.
    bool has_parent(const Smp_Node* node) const;

    void set_hidden(bool value);
    void set_childless(bool value);
    void set_checked(bool value);
    bool is_hidden() const { return (flags & kHidden) != 0; }
    bool is_childless() const { return (flags & kChildless) != 0; }
    bool is_checked() const { return (flags & kChecked) != 0; }
    // Expands the node and all its ancestors.
    void expand();
    // Toggles the expansion unless the node is childless.
    void change_state();
    // Whether every ancestor is expanded.
    bool visible() const;
    // Clears the hidden flag of this node and of every node after it in depth-first order.
    void show_all();
    void set_visible_3(int value);
    int get_visible_3() const { return flags & kVisible3Mask; }
    // Combines the children's values and the node's own (3 is ignored, different values give 2),
    // stores the result in the node's two bits and answers it.
    int check_branch_visibility_3();
    // The tree-line code of the node's row in the indentation column `level`: at its own level 1,
    // or 0x11 with children and expanded; in the connector column 2, + 0x10 with a next sibling,
    // + 8 with a parent or previous sibling; further left 4 where an ancestor's line passes, else 0.
    int get_level_connection(int level) const;

    Smp_Node* parent{nullptr};
    Smp_Node* firstChild{nullptr};
    Smp_Node* lastChild{nullptr};
    Smp_Node* prev{nullptr};
    Smp_Node* next{nullptr};
    Smp_Tree* tree{nullptr};
    std::uint16_t level{0};
    std::uint8_t flags{0};

private:
    friend class Smp_Tree;
    // Gives the node and its branch the level and tree, counting them in the tree's size.
    void take_place(std::uint16_t new_level, Smp_Tree* new_tree);
    // The nodes of the branch, the node included.
    int branch_size() const;
    bool is_detached() const { return parent == nullptr && prev == nullptr && next == nullptr && tree == nullptr; }
};

// A node with an untyped data pointer the application owns.
class Smp_Node_Ex : public Smp_Node {
public:
    Smp_Node_Ex() = default;
    explicit Smp_Node_Ex(void* value) : data(value) {}

    // The base makes no copy: null.
    virtual Smp_Node_Ex* create_copy_node_ex(SMP_COPY_EX_FN fn, void* data);
    // As create_copy_branch, over the children that are Smp_Node_Ex (others yield no copy).
    virtual Smp_Node_Ex* create_copy_branch_ex(SMP_COPY_EX_FN fn, void* data);

    void* data{nullptr};
};

class Smp_Tree {
public:
    Smp_Tree() = default;
    Smp_Tree(const Smp_Tree&) = delete;
    Smp_Tree& operator=(const Smp_Tree&) = delete;
    // Destroys the roots one by one with their branches.
    virtual ~Smp_Tree();

    // Appends the node (detached) after the last root; answers it.
    Smp_Node* add_root(Smp_Node* node);
    // Inserts the node before the first root.
    Smp_Node* add_first_root(Smp_Node* node);
    Smp_Node* get_last_root() const;
    // The last child of the node, or the last root for null.
    Smp_Node* tree_get_last_child(const Smp_Node* node) const;
    // Recounts size by walking every node; answers it.
    int calc_size();
    // While a batch is open detaching leaves size alone; the last end_update recounts it.
    void begin_update();
    void end_update();
    // Sort the children of every root, recursively; the roots keep their order.
    void sort(SMP_CMP_FN cmp);
    void sort_stable(SMP_LESS_FN less);
    // Clears the hidden flag of every node.
    void show_all();
    void del_all_nodes();

    std::int32_t size{0};
    Smp_Node* firstRoot{nullptr};
    std::int32_t updateCount{0};
};

// Walks the branch below a start node in depth-first order, passing over the nodes that
// is_valid_curr_node refuses. With `siblings` the walk goes on through the start's later siblings
// and their branches. T is the node type answered, B the node type of the tree.
template <class T = Smp_Node, class B = Smp_Node>
class Smp_Node_Iterator {
public:
    explicit Smp_Node_Iterator(B* start, bool siblings = false)
        : m_curr(start), m_level(start != nullptr ? start->level : 0), m_siblings(siblings)
    {
    }
    virtual ~Smp_Node_Iterator() = default;

    // The start node until the first step, then the node reached; null once the walk ended.
    T* curr() const { return static_cast<T*>(m_curr); }
    // Steps to the next accepted node; null at the end of the walk.
    T* next()
    {
        do {
            step();
        } while (m_curr != nullptr && !is_valid_curr_node());
        return curr();
    }

protected:
    virtual bool is_valid_curr_node() { return true; }

private:
    void step()
    {
        if (m_curr == nullptr)
            return;
        m_curr = static_cast<B*>(m_curr->get_next());
        if (m_curr != nullptr && (m_siblings ? m_curr->level < m_level : m_curr->level <= m_level))
            m_curr = nullptr;
    }

    B* m_curr;
    std::uint16_t m_level;
    bool m_siblings;
};
