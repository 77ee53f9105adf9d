#pragma once
// The grid that shows a tree of Smp_Node nodes as rows: each visible node is a row, the tree
// column draws the lines and the expand sign and indents its text by the node's depth, and nodes
// expand and collapse by a click on the sign, by Shift with Right, Left or Space, or by the grid
// menu's commands for all nodes. Without a root it is a flat grid of the rows the application
// sets. The grid does not own the nodes; changes made to them show after ForceRedraw.

#include "common/Smp_Tree.h"
#include "controls/KV_common_grid.h"

#include <functional>
#include <vector>

class TMenuItem;

enum TreeLinesType { tlSilver = 0, tlGray = 1 };

// Whether a visible node gets a row.
using TNodeCountEvent = std::function<void(TObject* Sender, Smp_Node* node, bool& count)>;
// After a click on a node's sign: the node's expanded state in, the state to keep out.
using TTreeSignClickEvent = std::function<bool(TObject* Sender, Smp_Node* node, bool expanded)>;
// Before the grid expands or collapses a node: the state asked for in, the state to apply out.
using TExpandCollapseEvent = std::function<bool(TObject* Sender, Smp_Node* node, bool expand)>;

class KV_tree_grid : public KV_common_grid {
public:
    explicit KV_tree_grid(TComponent* owner);

    using KV_column_grid::init_grid;
    // Sets the columns up, takes the tree column from the set-up record and shows the tree of
    // the root (none: a flat grid).
    void init_grid(const INIT_GRID* init, const GRID_COLUMN* columns, Smp_Node* root, bool toggleChecks);
    // The rows start at the node and go on with its following siblings; null leaves no root. The
    // expand-all and collapse-all menu items show only with a root.
    void setRoot(Smp_Node* node);
    Smp_Node* getRoot() const { return m_roots.empty() ? nullptr : m_roots.front(); }
    Smp_Node* getNode(int row) const;
    Smp_Node* get_current_node() const;
    // The node's text indent relative to the root's level; 0 without a node or a root.
    int GetNodeOffset(const Smp_Node* node, bool withSign) const;

    // OnExpandCollapse may change what is applied.
    void expandWithEvent(Smp_Node* node, bool expand);
    // The node and its branch, where a node has children and is not childless.
    void ChangeNodeState(Smp_Node* node, bool expand);
    // Every branch from the root on, then the rows again.
    void change_all_state(bool expand);
    void expandCollapseOnClick(TMenuItem* item);

    // The row's node's checked flag; the standard check bit for a row without a node.
    virtual bool get_checks(int row) const;
    bool getChecks(int row) const override { return get_checks(row); }
    // The standard check, then the row's node takes the value.
    bool checkRow(int row, bool value) override;

    int RootCount() const { return m_rootCount; }
    // 0 shows every top-level node; 1 also draws the tree as of a single root.
    void setRootCount(int n);
    TreeLinesType TreeLines() const { return m_treeLines; }
    void setTreeLines(TreeLinesType lines);
    // The extra rows come before the nodes instead of after them.
    bool AdditionalRowsOnTop{false};

    int treeColId() const { return m_treeColId; }
    int realTreeColId() const { return m_realTreeColId; }
    // The tree column, or the first visible column after it while it is hidden.
    void updateRealTreeColId();
    // Fixed rows, extra rows and one row per counted visible node; fills the row items.
    int countGridRows() override;
    int countGridRowsForRoot(Smp_Node* root, int& rootsCounted);
    // The node or its first following sibling that is not hidden; null for none.
    Smp_Node* getFirstVisibleNode(Smp_Node* node) const;

    using KV_common_grid::sort;
    void sort(int colId) override;
    // With a root: the branches of its tree (roots keep their order), or the root's own branch
    // when it belongs to no tree.
    void sort() override;

    void setEditorRect(TRect rect) override;
    void WndProc(TMessage& message) override;

    TNodeCountEvent OnNodeCount;
    TTreeSignClickEvent OnTreeSignClick;
    TExpandCollapseEvent OnExpandCollapse;

protected:
    bool initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState) override;
    void invokeCellDataEvent() override;
    void drawCellBackground() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void ColWidthsChanged() override;

private:
    void internalClearRoots() { m_roots.clear(); }
    void internalAddRoot(Smp_Node* node);
    void showTreeMenuItems(bool visible);
    // True when the click hit the sign of an expandable node in a tree cell, which it handled.
    bool clickSign(TShiftState shift, int x, int y);
    // Shift with Right, Left or Space on a node's row; true when used.
    bool treeKey(WORD key);

    std::vector<Smp_Node*> m_roots;
    int m_treeColId{1};
    int m_realTreeColId{1};
    int m_rootCount{0};
    TreeLinesType m_treeLines{tlSilver};
    TMenuItem* m_separator{nullptr};
    TMenuItem* m_expandAll{nullptr};
    TMenuItem* m_collapseAll{nullptr};
};
