/*
 * Shows a tree of nodes as grid rows. Counting the rows walks the visible nodes and records one
 * entry per row, and drawing, mouse, keys and check marks then find their node by row number. One
 * column carries the tree; a state flag on the cell marks it, and the drawing hooks use that flag
 * to indent the text and draw the lines. Replacing the root, limiting the roots, or opening and
 * closing nodes by menu, mouse or key ends with a forced redraw, because the set of rows may have
 * changed.
 */
#include "controls/KV_tree_grid.h"

#include "common/Localization.h"
#include "controls/DrawingHelpers.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/win/Input.h"

namespace {

// The column comparison takes pointers to void*, so the node pointers are first copied into real
// void* variables instead of casting Smp_Node** to void**. The addresses passed on are those of
// locals and die with the call.
int sort_nodes(Smp_Node** a, Smp_Node** b)
{
    void* itemA = *a;
    void* itemB = *b;
    return KV_common_grid::sort_col_proc(&itemA, &itemB);
}

// The width of the zone left of a node's text indent that toggles it.
constexpr int kSignZone = 18;

}

KV_tree_grid::KV_tree_grid(TComponent* owner) : KV_common_grid(owner)
{
    TPopupMenu* menu = gridMenu();
    auto add = [&](const UnicodeString& caption, int image) {
        // The menu owns the item and frees it, so the grid keeps plain pointers and never deletes
        // them.
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        item->SetImageIndex(image);
        item->SetVisible(false);
        menu->Items()->Add(item);
        return item;
    };
    m_separator = add(u"-", -1);
    m_expandAll = add(GetLocalizationText("grid.expand_all", u"Rozwiń wszystkie"), 4);
    m_collapseAll = add(GetLocalizationText("grid.collapse_all", u"Zwiń wszystkie"), 5);
    m_expandAll->OnClick = [this](TObject*) { expandCollapseOnClick(m_expandAll); };
    m_collapseAll->OnClick = [this](TObject*) { expandCollapseOnClick(m_collapseAll); };
}

// ---- set-up and roots --------------------------------------------------------------------------

void KV_tree_grid::init_grid(const INIT_GRID* init, const GRID_COLUMN* columns, Smp_Node* root, bool toggleChecks)
{
    // The columns have to exist before updateRealTreeColId asks which are hidden, and the tree
    // column must be settled before setRoot redraws.
    KV_column_grid::init_grid(init, columns);
    m_treeColId = init->treeColId;
    updateRealTreeColId();
    setRoot(root);
    m_toggleChecks = toggleChecks;
}

void KV_tree_grid::internalAddRoot(Smp_Node* node)
{
    // A null node is skipped, which is how setRoot(nullptr) leaves the grid without roots.
    // Duplicates are not detected, and nothing is redrawn here; that is up to the caller.
    if (node != nullptr)
        m_roots.push_back(node);
}

void KV_tree_grid::showTreeMenuItems(bool visible)
{
    m_separator->SetVisible(visible);
    m_expandAll->SetVisible(visible);
    m_collapseAll->SetVisible(visible);
}

void KV_tree_grid::setRoot(Smp_Node* node)
{
    internalClearRoots();
    internalAddRoot(node);
    showTreeMenuItems(node != nullptr);
    ForceRedraw(true);
}

// The cast is unchecked and relies on the row entries being nodes or null. Null is a normal
// answer, since fixed and additional rows have no node.
Smp_Node* KV_tree_grid::getNode(int row) const { return static_cast<Smp_Node*>(getItem(AdjustRowNumber(row))); }

Smp_Node* KV_tree_grid::get_current_node() const { return static_cast<Smp_Node*>(getItem(Row())); }

int KV_tree_grid::GetNodeOffset(const Smp_Node* node, bool withSign) const
{
    const Smp_Node* root = getRoot();
    if (node == nullptr || root == nullptr)
        return 0;
    // Indents count from the level of the first root, not from zero, so a tree whose root sits at
    // level 3 still starts at the left edge. The leading :: is needed, as the member of the same
    // name hides the free function.
    return ::GetNodeOffset(node, root->level, withSign);
}

void KV_tree_grid::setRootCount(int n)
{
    if (n == m_rootCount)
        return;
    m_rootCount = n;
    ForceRedraw(true);
}

void KV_tree_grid::setTreeLines(TreeLinesType lines)
{
    if (lines == m_treeLines)
        return;
    m_treeLines = lines;
    // Only the look of the lines changes, not the rows, so a plain repaint is enough where
    // setRootCount needs ForceRedraw.
    Invalidate();
}

// ---- rows --------------------------------------------------------------------------------------

int KV_tree_grid::countGridRows()
{
    // The index in m_items must equal the grid row, so rows without a node get null entries. With
    // 1 fixed row, 2 additional rows on top and 5 nodes, entries 0 to 2 are null and nodes fill 3
    // to 7; with the additional rows at the bottom, nodes fill 1 to 5 and 6 and 7 are null. Both
    // give 8 rows.
    int rows = FixedRows() + (AdditionalRowsOnTop ? AdditionalsRows : 0);
    m_items.assign(static_cast<size_t>(rows), nullptr);
    // Passed by reference through all roots, so the limit applies to the whole grid and not to
    // each root separately.
    int rootsCounted = 0;
    for (Smp_Node* root : m_roots)
        rows += countGridRowsForRoot(root, rootsCounted);
    if (!AdditionalRowsOnTop) {
        rows += AdditionalsRows;
        m_items.insert(m_items.end(), static_cast<size_t>(AdditionalsRows), nullptr);
    }
    return rows;
}

int KV_tree_grid::countGridRowsForRoot(Smp_Node* root, int& rootsCounted)
{
    Smp_Node* node = getFirstVisibleNode(root);
    if (node == nullptr)
        return 0;
    const int baseLevel = root->level;
    int added = 0;
    // Siblings that follow the root have its level and are listed too; the walk ends at the first
    // node above that level. From a root at level 1, levels 1, 2, 2, 1 are taken and a following 0
    // stops it.
    for (; node != nullptr && node->level >= baseLevel; node = node->get_next_visible()) {
        const bool topLevel = node->level == baseLevel;
        // Tested on arrival at a top-level node, so the children of the last permitted root are
        // still listed. With a limit of 2 the third root ends the walk; 0 means no limit.
        if (m_rootCount > 0 && topLevel && rootsCounted >= m_rootCount)
            break;
        bool count = true;
        if (OnNodeCount)
            OnNodeCount(this, node, count);
        // Leaves out this node only: the walk goes on into its visible children. A top-level node
        // left out does not use up the root limit either.
        if (!count)
            continue;
        if (topLevel)
            ++rootsCounted;
        m_items.push_back(node);
        ++added;
    }
    return added;
}

Smp_Node* KV_tree_grid::getFirstVisibleNode(Smp_Node* node) const
{
    // Moves along the siblings only. If all of them are hidden the result is null and the root
    // adds no rows.
    while (node != nullptr && node->is_hidden())
        node = node->next;
    return node;
}

// ---- tree column -------------------------------------------------------------------------------

void KV_tree_grid::updateRealTreeColId()
{
    // m_treeColId keeps the column asked for, so the tree returns to it once that column is
    // visible again.
    m_realTreeColId = getColHidden(m_treeColId) ? GetFirstVisibleColId(m_treeColId) : m_treeColId;
}

void KV_tree_grid::ColWidthsChanged()
{
    KV_common_grid::ColWidthsChanged();
    updateRealTreeColId();
}

bool KV_tree_grid::initCellDrawing(int col, int row, const TRect& rect, TGridDrawState drawState)
{
    if (!KV_common_grid::initCellDrawing(col, row, rect, drawState))
        return false;
    if (m_cell.colId == m_realTreeColId)
        m_cell.AddStateFlag(GCS_TREE_COLUMN);
    return true;
}

void KV_tree_grid::invokeCellDataEvent()
{
    KV_common_grid::invokeCellDataEvent();
    // Only the left edge moves, so the text loses width: with Left at 100 and an offset of 36 it
    // starts at 136. Rows without a node keep the full width.
    if (m_cell.IsStateFlag(GCS_TREE_COLUMN) && m_cell.item != nullptr)
        m_textRect.Left += GetNodeOffset(static_cast<Smp_Node*>(m_cell.item), true);
}

void KV_tree_grid::drawCellBackground()
{
    // The background goes first, or it would paint over the tree lines.
    KV_common_grid::drawCellBackground();
    if (!m_cell.IsStateFlag(GCS_TREE_COLUMN))
        return;
    auto* node = static_cast<const Smp_Node*>(m_cell.item);
    // On the last row this asks for an entry one past the end, so getItem must go on accepting
    // such a row.
    auto* next = static_cast<const Smp_Node*>(getItem(m_cell.row + 1));
    DrawTreeStructure(m_canvas->Handle(), m_cellRect, node, next, getRoot(), m_rootCount == 1, 0, m_treeLines == tlGray);
}

void KV_tree_grid::setEditorRect(TRect rect)
{
    if ((savedStateFlags & GCS_TREE_COLUMN) != 0) {
        // The editor starts 2 pixels left of the indented text: an offset of 36 moves it by 34.
        // The rectangle is a copy, so the caller's stays unchanged.
        if (const Smp_Node* node = get_current_node())
            rect.Left += GetNodeOffset(node, true) - 2;
    }
    KV_common_grid::setEditorRect(rect);
}

// ---- expanding and collapsing ------------------------------------------------------------------

void KV_tree_grid::expandWithEvent(Smp_Node* node, bool expand)
{
    if (node == nullptr)
        return;
    // The handler's answer replaces the requested state, so it can refuse or reverse the change.
    // No redraw follows here, which lets a caller change many nodes and redraw once.
    if (OnExpandCollapse)
        expand = OnExpandCollapse(this, node, expand);
    node->set_expanded(expand);
}

void KV_tree_grid::ChangeNodeState(Smp_Node* node, bool expand)
{
    Smp_Node_Iterator<> walk(node);
    for (Smp_Node* n = walk.curr(); n != nullptr; n = walk.next()) {
        // Nodes with nothing to open are passed over, so the event is not raised for them.
        if (n->firstChild != nullptr && !n->is_childless())
            expandWithEvent(n, expand);
    }
}

void KV_tree_grid::change_all_state(bool expand)
{
    for (Smp_Node* root = getRoot(); root != nullptr; root = root->next)
        ChangeNodeState(root, expand);
    ForceRedraw(true);
}

void KV_tree_grid::expandCollapseOnClick(TMenuItem* item)
{
    // A menu shown before the root went away must not walk a tree that is not there.
    if (getRoot() == nullptr)
        return;
    if (item == m_expandAll)
        change_all_state(true);
    else if (item == m_collapseAll)
        change_all_state(false);
}

void KV_tree_grid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A click on the sign ends here; clickSign itself calls the inherited handler when the click
    // also changes the current cell.
    if (button == mbLeft && clickSign(shift, x, y))
        return;
    KV_common_grid::MouseDown(button, shift, x, y);
}

bool KV_tree_grid::clickSign(TShiftState shift, int x, int y)
{
    int col = -1, row = -1;
    MouseToCell(x, y, col, row);
    if (col < 0 || row < 0)
        return false;
    Smp_Node* node = getNode(row);
    if (node == nullptr || node->firstChild == nullptr || (GetCellState(col, row) & GCS_TREE_COLUMN) == 0)
        return false;
    const int offset = GetNodeOffset(node, true);
    const int inCell = x - CellRect(col, row).Left;
    // Both ends are excluded. With an offset of 40 and a zone of 18, positions 23 to 39 within the
    // cell count as the sign; 22 and 40 go to normal click handling.
    if (inCell <= offset - kSignZone || inCell >= offset)
        return false;
    if (!node->is_childless())
        expandWithEvent(node, !node->get_expanded());
    // Runs after the toggle, so the handler is given the new state and its answer is final. It is
    // called for a childless node as well, although that one was not toggled.
    if (OnTreeSignClick)
        node->set_expanded(OnTreeSignClick(this, node, node->get_expanded()));
    if (col != Col() || row != Row())
        KV_common_grid::MouseDown(mbLeft, shift, x, y);
    setRow(row);
    ForceRedraw(true);
    return true;
}

// ---- keys --------------------------------------------------------------------------------------

bool KV_tree_grid::treeKey(WORD key)
{
    if (key != VK_RIGHT && key != VK_LEFT && key != VK_SPACE)
        return false;
    Smp_Node* node = get_current_node();
    if (node == nullptr)
        return false;
    // Right opens, Left closes and Space reverses the current state.
    expandWithEvent(node, key == VK_RIGHT ? true : key == VK_LEFT ? false : !node->get_expanded());
    ForceRedraw(true);
    return true;
}

void KV_tree_grid::WndProc(TMessage& message)
{
    // GetKeyState sets the high bit while a key is down, which makes the signed result negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (message.Msg == WM_KEYDOWN && shift && treeKey(static_cast<WORD>(message.WParam))) {
        // Space also produces a separate WM_CHAR even though this message is swallowed, so
        // returning here is not enough and that one is filtered below.
        message.Result = 0;
        return;
    }
    // Shift+Space toggles the node, not the row's check box.
    if (message.Msg == WM_CHAR && shift && message.WParam == u' ')
        return;
    KV_common_grid::WndProc(message);
}

// ---- checks ------------------------------------------------------------------------------------

bool KV_tree_grid::get_checks(int row) const
{
    // With check marks switched off the answer is false even if the node still carries a mark.
    if (!UseChecks())
        return false;
    if (const auto* node = static_cast<const Smp_Node*>(getItem(row)))
        return node->is_checked();
    return KV_common_grid::getChecks(row);
}

bool KV_tree_grid::checkRow(int row, bool value)
{
    const bool answer = KV_common_grid::checkRow(row, value);
    // The node gets the value whatever the inherited method answered. Kept on the node, the mark
    // follows it when sorting or folding moves it to another row.
    if (auto* node = static_cast<Smp_Node*>(getItem(row)))
        node->set_checked(value);
    return answer;
}

// ---- sorting -----------------------------------------------------------------------------------

void KV_tree_grid::sort(int colId) { KV_common_grid::sort(colId); }

void KV_tree_grid::sort()
{
    KV_common_grid::sort();
    Smp_Node* root = getRoot();
    if (root == nullptr)
        return;
    // A root that belongs to a tree object has the whole tree sorted; one without is sorted as a
    // branch starting from itself.
    if (root->tree != nullptr)
        root->tree->sort(&sort_nodes);
    else
        root->sort_branch(&sort_nodes, true);
}
