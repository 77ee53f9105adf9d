// The common grid and the tree grid: rows from a tree of nodes (or flat), header-click sorting,
// the tree column with its signs and indentation, expanding by mouse, keys and menu, checks on
// nodes, and the hover hint. Pictures: tree_grid.png and tree_grid_hint.png.

#include "common/Localization.h"
#include "common/Smp_Tree.h"
#include "controls/KV_line_edit.h"
#include "controls/KV_tree_grid.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/testing/WindowPicture.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPopupMenu.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/UserInput.h"
#include "platform/vcl/WindowImage.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Input.h"
#include "platform/win/WinEvents.h"
#include "platform/win/WindowPainting.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

constexpr int kNameId = 1;
constexpr int kMassId = 2;

struct Item {
    UnicodeString name;
    int mass;
};

// The precast tree in depth-first order: level, name, mass. Siblings are out of name order so
// that sorting shows.
struct Precast {
    int level;
    const char16_t* name;
    int mass;
};
const Precast kTree[] = {
    {0, u"Hall B", 0},
    {1, u"B storey 2", 0},
    {2, u"B frame 9", 0},
    {3, u"Part k", 5},
    {1, u"B storey 1", 0},
    {2, u"B frame 2", 0},
    {3, u"Part c", 30},
    {3, u"Part a", 10},
    {3, u"Part b", 20},
    {2, u"B frame 1", 0},
    {3, u"Part d", 40},
    {0, u"Hall A", 0},
    {1, u"A storey 1", 0},
    {2, u"A frame 3", 0},
    {3, u"Part e", 50},
    {0, u"Hall D", 0},
    {0, u"Hall C", 0},
    {1, u"C storey 1", 0},
};

const GRID_COLUMN kColumns[] = {
    {"mark", nullptr, nullptr, 16, false},
    {"name", u"Name", u"WWWWWWWWWWWWWW", 0, false},
    {"mass", u"Mass", u"00000", 0, false},
};

Item* item_of(const void* node)
{
    auto* ex = static_cast<const Smp_Node_Ex*>(static_cast<const Smp_Node*>(node));
    return ex != nullptr ? static_cast<Item*>(ex->data) : nullptr;
}

class TreeGridTest : public WindowTest {
protected:
    TreeGridTest()
    {
        SetLocalizationEvent(nullptr);
        build_tree();
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 420, 320);
        m_grid = new KV_tree_grid(&m_form);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(10, 10, 400, 300);
        m_other = new TEdit(&m_form);
        m_other->SetParent(&m_form);
        m_other->SetBounds(10, 312, 100, 6);
        // The edit takes the focus when the form is shown; a test gives it to the grid.
        m_other->SetTabOrder(0);
        m_grid->OnCellData = [](TObject*, GridCellData& cell) {
            Item* item = item_of(cell.item);
            if (item == nullptr || cell.row < 1)
                return;
            if (cell.colId == kNameId)
                cell.text = item->name;
            else if (cell.colId == kMassId && item->mass != 0)
                cell.text = IntToStr(item->mass);
        };
        m_grid->OnSortCol = [](TObject*, int colId, void* a, void* b) {
            const Item* x = item_of(a);
            const Item* y = item_of(b);
            if (colId == kMassId)
                return x->mass - y->mass;
            return x->name < y->name ? -1 : y->name < x->name ? 1 : 0;
        };
    }

    ~TreeGridTest() override { Screen->set_monitors({TRect(0, 0, 1920, 1080)}); }

    void build_tree()
    {
        m_items.reserve(std::size(kTree));
        std::vector<Smp_Node*> path;
        for (const Precast& p : kTree) {
            m_items.push_back(Item{p.name, p.mass});
            auto* node = new Smp_Node_Ex(&m_items.back());
            path.resize(static_cast<size_t>(p.level));
            if (p.level == 0)
                m_tree.add_root(node);
            else
                path.back()->add_last_child(node);
            path.push_back(node);
        }
    }

    // Sets the grid up with the tree (or flat, without a root).
    void set_up(bool withRoot = true)
    {
        INIT_GRID init{3, 2, -1, 1, 1, {}, kNameId, false};
        std::strcpy(init.id, "tree");
        m_grid->init_grid(&init, kColumns, withRoot ? m_tree.firstRoot : nullptr, false);
    }

    Smp_Node* node(const char16_t* name) const
    {
        for (Smp_Node* n = m_tree.firstRoot; n != nullptr; n = n->get_next()) {
            if (item_of(n)->name == UnicodeString(name))
                return n;
        }
        ADD_FAILURE() << "no node " << UnicodeString(name).str().size();
        return nullptr;
    }

    void expand(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* name : names)
            node(name)->set_expanded(true);
        m_grid->ForceRedraw(true);
    }

    // The names of the data rows; "-" for a row without a node.
    std::vector<std::u16string> rows() const
    {
        std::vector<std::u16string> names;
        for (int r = m_grid->FixedRows(); r < m_grid->RowCount(); ++r) {
            const Item* item = item_of(m_grid->getNode(r));
            names.push_back(item != nullptr ? item->name.str() : u"-");
        }
        return names;
    }

    int row_of(const char16_t* name) const
    {
        for (int r = 0; r < m_grid->RowCount(); ++r) {
            if (m_grid->getNode(r) == node(name))
                return r;
        }
        ADD_FAILURE() << "no row for the node";
        return -1;
    }

    TRect cell(int colId, int row) const { return m_grid->CellRect(m_grid->get_col_nr(colId), row); }

    void click(TPoint point)
    {
        user_input::click(*m_grid, point);
        process_messages();
    }
    void press(WORD key, WORD modifier = 0)
    {
        user_input::key(key, modifier);
        process_messages();
    }
    void hover(TPoint point)
    {
        user_input::move_to(*m_grid, point);
        process_messages();
    }

    // The left edge of each painted cell's text rectangle, by column id and row.
    std::map<std::pair<int, int>, int> painted_text_lefts()
    {
        std::map<std::pair<int, int>, int> lefts;
        m_grid->OnCellTextRect = [&](TObject*, TRect& rect, GridCellData& c) { lefts[{c.colId, c.row}] = rect.Left; };
        TBitmap image;
        image.SetSize(m_form.Width(), m_form.Height());
        m_form.PaintTo(image.Canvas(), 0, 0);
        m_grid->OnCellTextRect = nullptr;
        return lefts;
    }

    test_support::FixedFontMetrics m_metrics;
    std::vector<Item> m_items;
    Smp_Tree m_tree;
    TForm m_form{nullptr, 0};
    KV_tree_grid* m_grid{nullptr};
    TEdit* m_other{nullptr};
};

using Names = std::vector<std::u16string>;

// ---- rows --------------------------------------------------------------------------------------

TEST_F(TreeGridTest, RowsComeFromTheVisibleOrder)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Names expected;
    };
    const Case cases[] = {
        {"flat, extra rows below",
         [this] {
             m_grid->AdditionalsRows = 2;
             m_grid->setRoot(nullptr);
         },
         {u"-", u"-"}},
        {"several roots", [] {}, {u"Hall B", u"Hall A", u"Hall D", u"Hall C"}},
        {"expanded branches", [this] { expand({u"Hall B", u"B storey 2", u"Hall C"}); },
         {u"Hall B", u"B storey 2", u"B frame 9", u"B storey 1", u"Hall A", u"Hall D", u"Hall C", u"C storey 1"}},
        {"two roots of four",
         [this] {
             expand({u"Hall A"});
             m_grid->setRootCount(2);
         },
         {u"Hall B", u"Hall A", u"A storey 1"}},
        {"hidden root",
         [this] {
             node(u"Hall B")->set_hidden(true);
             m_grid->ForceRedraw(true);
         },
         {u"Hall A", u"Hall D", u"Hall C"}},
        {"node not counted",
         [this] {
             m_grid->OnNodeCount = [this](TObject*, Smp_Node* n, bool& count) { count = n != node(u"Hall A"); };
             m_grid->ForceRedraw(true);
         },
         {u"Hall B", u"Hall D", u"Hall C"}},
        {"extra rows on top",
         [this] {
             m_grid->AdditionalsRows = 1;
             m_grid->AdditionalRowsOnTop = true;
             m_grid->setRootCount(1);
         },
         {u"-", u"Hall B"}},
        {"extra rows below",
         [this] {
             m_grid->AdditionalsRows = 1;
             m_grid->setRootCount(1);
         },
         {u"Hall B", u"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Smp_Node* n = m_tree.firstRoot; n != nullptr; n = n->get_next()) {
            n->set_expanded(false);
            n->set_hidden(false);
        }
        m_grid->AdditionalsRows = 0;
        m_grid->AdditionalRowsOnTop = false;
        m_grid->OnNodeCount = nullptr;
        m_grid->setRootCount(0);
        set_up();
        c.arrange();
        EXPECT_EQ(rows(), c.expected);
        EXPECT_EQ(m_grid->m_items.size(), static_cast<size_t>(m_grid->RowCount()));
    }
}

TEST_F(TreeGridTest, ForceRedrawKeepsOneEmptyRowAndTheCurrentRowInside)
{
    set_up(false);
    EXPECT_EQ(m_grid->RowCount(), 2);
    EXPECT_EQ(m_grid->getNode(1), nullptr);

    m_grid->setRoot(m_tree.firstRoot);
    expand({u"Hall B", u"B storey 1", u"B frame 2"});
    m_grid->SetRow(m_grid->RowCount() - 1);
    m_grid->change_all_state(false);
    EXPECT_EQ(m_grid->RowCount(), 5);
    EXPECT_EQ(m_grid->Row(), 4);

    m_grid->setRoot(nullptr);
    EXPECT_EQ(m_grid->RowCount(), 2);
    EXPECT_EQ(m_grid->Row(), 1);
}

// A screen reader hears of cell moves after a rebuild as before it: the rebuild lifts its hold
// on the notifications.
TEST_F(TreeGridTest, CellMovesAfterARebuildAreReportedAgain)
{
    set_up();
    m_form.Show();
    m_grid->SetFocus();
    m_grid->SetRow(1);
    process_messages();
    m_grid->ForceRedraw(true);
    win_testing::clear_win_events();
    press(VK_DOWN);
    ASSERT_EQ(m_grid->Row(), 2);
    const LONG child = m_grid->Col() + 2 * 1000 + 1;
    std::vector<std::pair<DWORD, LONG>> events;
    for (const win_testing::WinEvent& e : win_testing::win_events())
        events.emplace_back(e.event, e.idChild);
    EXPECT_EQ(events, (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_SELECTION, child}, {EVENT_OBJECT_FOCUS, child}}));
}

// Rebuilt without an update, the rows are there but the view waits for its caller: no cell is
// filled until UpdateView ends the batch.
TEST_F(TreeGridTest, ForceRedrawWithoutUpdateLeavesTheBatchToTheCaller)
{
    set_up();
    node(u"Hall B")->set_expanded(true);
    m_grid->ForceRedraw(false);
    const int storey = row_of(u"B storey 2");
    const int name = m_grid->get_col_nr(kNameId);
    EXPECT_EQ(m_grid->GetCellText(name, storey), u"");
    m_grid->UpdateView();
    EXPECT_EQ(m_grid->GetCellText(name, storey), u"B storey 2");
}

// Rows the application adds beyond the grid's items have none, even after a rebuild that left
// fewer items than there were.
TEST_F(TreeGridTest, RowsBeyondTheItemsHaveNoItem)
{
    set_up();
    expand({u"Hall B", u"B storey 1"});
    m_grid->setRoot(nullptr);
    m_grid->SetRowCount(8);
    std::vector<void*> drawn;
    m_grid->OnCellData = [&](TObject*, GridCellData& c) { drawn.push_back(c.item); };
    std::vector<void*> selected;
    m_grid->OnSelectCellEx = [&](TObject*, GridSelectCell& select) { selected.push_back(select.item); };
    for (int r = 1; r < m_grid->RowCount(); ++r) {
        m_grid->GetCellText(m_grid->get_col_nr(kNameId), r);
        m_grid->SetRow(r);
    }
    const auto none = [](const std::vector<void*>& items) {
        return std::all_of(items.begin(), items.end(), [](void* item) { return item == nullptr; });
    };
    EXPECT_GE(drawn.size(), 7u);
    EXPECT_TRUE(none(drawn));
    EXPECT_EQ(selected.size(), 6u);
    EXPECT_TRUE(none(selected));
}

// A common grid without tables of its own draws with the shared default fonts, each made from its
// definition: the same face, size and styles, measured.
TEST_F(TreeGridTest, WithoutTablesOfItsOwnTheGridUsesTheDefaultFonts)
{
    for (int i = 0; i < kDefaultFontCount; ++i) {
        SCOPED_TRACE(i);
        KV_FONT made[kDefaultFontCount];
        SetKvFont(made, default_font_elem[i], i);
        const KV_FONT& used = m_grid->getKvFont(i);
        LOGFONTW expected{}, actual{};
        ASSERT_NE(GetObjectW(made[i].font, sizeof expected, &expected), 0);
        ASSERT_NE(GetObjectW(used.font, sizeof actual, &actual), 0);
        EXPECT_EQ(std::u16string(actual.lfFaceName), std::u16string(expected.lfFaceName));
        EXPECT_EQ((std::vector<long>{actual.lfHeight, actual.lfWeight, actual.lfItalic, actual.lfStrikeOut}),
                  (std::vector<long>{expected.lfHeight, expected.lfWeight, expected.lfItalic, expected.lfStrikeOut}));
        EXPECT_EQ(used.height, made[i].height);
        EXPECT_EQ(used.avgWidth, made[i].avgWidth);
        EXPECT_GT(used.avgWidth, 0);
        FreeKvFont(made[i]);
    }
}

// The shared fonts and hint window live as long as some common grid does: the last to go frees
// them and leaves none behind, and the next grid makes them again.
TEST(CommonGridSharedTest, TheLastGridFreesTheSharedFontsAndHint)
{
    ASSERT_EQ(KV_common_grid::m_ref_count, 0) << "no common grid is left from an earlier test";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* first = new KV_tree_grid(nullptr);
        auto* second = new KV_tree_grid(nullptr);
        EXPECT_NE(KV_common_grid::DefFonts, nullptr);
        EXPECT_NE(KV_common_grid::m_hint, nullptr);
        delete first;
        EXPECT_NE(KV_common_grid::DefFonts, nullptr);
        delete second;
        EXPECT_EQ(KV_common_grid::DefFonts, nullptr);
        EXPECT_EQ(KV_common_grid::m_hint, nullptr);
        EXPECT_EQ(KV_common_grid::m_ref_count, 0);
    }
}

TEST_F(TreeGridTest, CellAndSelectRecordsCarryTheRowsNode)
{
    m_grid->AdditionalsRows = 1;
    set_up();
    std::vector<void*> selected;
    m_grid->OnSelectCellEx = [&](TObject*, GridSelectCell& select) { selected.push_back(select.item); };
    m_grid->SetRow(row_of(u"Hall A"));
    m_grid->SetRow(m_grid->RowCount() - 1);
    EXPECT_EQ(selected, (std::vector<void*>{node(u"Hall A"), nullptr}));
    m_grid->OnSelectCellEx = nullptr;

    std::vector<void*> drawn;
    m_grid->OnCellData = [&](TObject*, GridCellData& c) {
        if (c.colId == kNameId)
            drawn.push_back(c.item);
    };
    for (int r = 0; r < m_grid->RowCount(); ++r)
        m_grid->GetCellText(m_grid->get_col_nr(kNameId), r);
    EXPECT_EQ(drawn, (std::vector<void*>{nullptr, node(u"Hall B"), node(u"Hall A"), node(u"Hall D"), node(u"Hall C"), nullptr}));
    m_grid->OnCellData = nullptr;
}

// ---- sorting -----------------------------------------------------------------------------------

TEST_F(TreeGridTest, HeaderClickSortsOnlyFourPixelsAwayFromTheBorders)
{
    set_up();
    const TRect header = cell(kNameId, 0);
    const int y = (header.Top + header.Bottom) / 2;
    struct Case {
        int x;
        bool sorts;
    };
    for (const Case& c : {Case{header.Left + 3, false}, Case{header.Left + 4, true}, Case{header.Right - 3, false},
                          Case{header.Right - 4, true}}) {
        SCOPED_TRACE(c.x - header.Left);
        m_grid->setSortColNumber(-1);
        click({c.x, y});
        EXPECT_EQ(m_grid->getSortColId(), c.sorts ? kNameId : -1);
    }
}

TEST_F(TreeGridTest, HeaderClicksFlipTheSortColumnAndKeepTheDirectionForAnother)
{
    set_up();
    auto click_header = [&](int colId) {
        const TRect r = cell(colId, 0);
        click({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    };
    click_header(kNameId);
    EXPECT_EQ(m_grid->getSortColId(), kNameId);
    EXPECT_EQ(m_grid->SortColType(), sctDown);
    click_header(kNameId);
    EXPECT_EQ(m_grid->SortColType(), sctUp);
    click_header(kMassId);
    EXPECT_EQ(m_grid->getSortColId(), kMassId);
    EXPECT_EQ(m_grid->SortColType(), sctUp);
    // The sort ends with the view brought up to date at once, before any painting.
    const TRect mass = cell(kMassId, 0);
    const LPARAM at = MAKELPARAM((mass.Left + mass.Right) / 2, (mass.Top + mass.Bottom) / 2);
    m_grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_TRUE(m_grid->validData());
    m_grid->Perform(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(m_grid->SortColType(), sctDown);

    std::vector<int> asked;
    m_grid->OnCanSortCol = [&](TObject*, int colId) {
        asked.push_back(colId);
        return false;
    };
    click_header(kNameId);
    EXPECT_EQ(asked, std::vector<int>{kNameId});
    EXPECT_EQ(m_grid->getSortColId(), kMassId);
    EXPECT_EQ(m_grid->SortColType(), sctDown);
}

TEST_F(TreeGridTest, SortingOrdersTheBranchesAndKeepsTheRoots)
{
    set_up();
    expand({u"Hall B", u"B storey 1", u"B frame 2"});
    m_grid->sort(kNameId);
    m_grid->ForceRedraw(true);
    EXPECT_EQ(rows(), (Names{u"Hall B", u"B storey 1", u"B frame 1", u"B frame 2", u"Part a", u"Part b", u"Part c",
                             u"B storey 2", u"Hall A", u"Hall D", u"Hall C"}));
    m_grid->sort(kNameId);  // downwards now
    m_grid->ForceRedraw(true);
    EXPECT_EQ(rows(), (Names{u"Hall B", u"B storey 2", u"B storey 1", u"B frame 2", u"Part c", u"Part b", u"Part a",
                             u"B frame 1", u"Hall A", u"Hall D", u"Hall C"}));

    // A root outside any tree sorts its own branch.
    Smp_Node_Ex loose(&m_items[0]);
    Item first{u"z", 0}, second{u"y", 0}, third{u"x2", 0}, fourth{u"x1", 0};
    auto* z = new Smp_Node_Ex(&first);
    loose.add_last_child(z);
    loose.add_last_child(new Smp_Node_Ex(&second));
    z->add_last_child(new Smp_Node_Ex(&third));
    z->add_last_child(new Smp_Node_Ex(&fourth));
    loose.set_expanded(true);
    z->set_expanded(true);
    m_grid->setRoot(&loose);
    m_grid->setSortColType(sctDown);
    m_grid->sort(kMassId);
    m_grid->sort(kNameId);
    m_grid->ForceRedraw(true);
    EXPECT_EQ(rows(), (Names{u"Hall B", u"y", u"z", u"x1", u"x2"}));
    m_grid->setRoot(nullptr);
}

// ---- tree column -------------------------------------------------------------------------------

TEST_F(TreeGridTest, HiddenTreeColumnMovesTreeAndIndentationToTheNextColumn)
{
    set_up();
    expand({u"Hall B", u"B storey 1"});
    m_form.Show();
    const int frameRow = row_of(u"B frame 2");
    const int indent = m_grid->GetNodeOffset(node(u"B frame 2"), true);
    EXPECT_EQ(indent, 36);

    auto lefts = painted_text_lefts();
    EXPECT_EQ((lefts[{kNameId, frameRow}]), indent);
    EXPECT_EQ((lefts[{kMassId, frameRow}]), 0);

    m_grid->setColHidden(kNameId, true);
    EXPECT_EQ(m_grid->realTreeColId(), kMassId);
    EXPECT_NE(m_grid->GetCellState(m_grid->get_col_nr(kMassId), frameRow) & GCS_TREE_COLUMN, 0);
    node(u"B frame 2")->set_expanded(false);
    item_of(node(u"B frame 2"))->mass = 7;
    lefts = painted_text_lefts();
    EXPECT_EQ((lefts[{kMassId, frameRow}]), indent);

    m_grid->setColHidden(kNameId, false);
    EXPECT_EQ(m_grid->realTreeColId(), kNameId);

    // Without a node, or without a root to measure from, there is no indent.
    EXPECT_EQ(m_grid->GetNodeOffset(nullptr, true), 0);
    m_grid->setRoot(nullptr);
    EXPECT_EQ(m_grid->GetNodeOffset(node(u"B frame 2"), true), 0);
}

TEST_F(TreeGridTest, TreeLinesAreSilverOrGreyAsTheGridSays)
{
    set_up();
    expand({u"Hall B", u"B storey 1"});
    m_form.Show();
    // The dotted lines of the tree column, counted by colour.
    auto count = [&](TColor colour) {
        TBitmap image;
        image.SetSize(m_form.Width(), m_form.Height());
        m_form.PaintTo(image.Canvas(), 0, 0);
        TRect first = cell(kNameId, row_of(u"B storey 2"));
        TRect last = cell(kNameId, row_of(u"Hall A"));
        int found = 0;
        for (int y = first.Top; y < last.Bottom; ++y)
            for (int x = first.Left; x < first.Left + 40; ++x)
                if (image.Canvas()->Pixels(m_grid->Left() + x, m_grid->Top() + y) == colour)
                    ++found;
        return found;
    };
    // The signs and the cell lines keep their colours; the dotted lines turn from silver to grey.
    const TColor silver(0xC0C0C0), grey(0x808080);
    EXPECT_EQ(m_grid->TreeLines(), tlSilver);
    const int silverBefore = count(silver), greyBefore = count(grey);
    const TRect storey = cell(kNameId, row_of(u"B storey 2"));
    ValidateRect(m_grid->Handle(), nullptr);
    m_grid->setTreeLines(tlGray);
    EXPECT_TRUE(test_support::repainted(m_grid->Handle(), storey));
    EXPECT_GT(silverBefore - count(silver), 10);
    EXPECT_GT(count(grey) - greyBefore, 10);
    ValidateRect(m_grid->Handle(), nullptr);
    m_grid->setTreeLines(tlGray);
    EXPECT_FALSE(test_support::repainted(m_grid->Handle(), storey));
}

TEST_F(TreeGridTest, EditorInATreeCellStartsAtTheNodeOffset)
{
    m_grid->AdditionalsRows = 1;
    set_up();
    expand({u"Hall B", u"B storey 1"});
    auto* editor = new KV_line_edit(&m_form);
    editor->SetParent(&m_form);
    m_grid->setColEditors(kNameId, editor);
    m_form.Show();
    m_grid->SetFocus();
    const int col = m_grid->get_col_nr(kNameId);
    auto open_at = [&](int row) {
        m_grid->SetCol(col);
        m_grid->SetRow(row);
        EXPECT_TRUE(m_grid->showEditor(col, row));
        const int left = editor->Left();
        EXPECT_TRUE(m_grid->CheckFinishEditing(editor));
        return left;
    };
    const int plain = open_at(m_grid->RowCount() - 1);  // the extra row has no node
    const int frame = open_at(row_of(u"B frame 2"));
    EXPECT_EQ(frame - plain, m_grid->GetNodeOffset(node(u"B frame 2"), true) - 2);
    m_grid->setColEditors(kNameId, nullptr);
}

// ---- expanding ---------------------------------------------------------------------------------

TEST_F(TreeGridTest, SignZoneEndsOnePixelLeftOfTheIndent)
{
    set_up();
    expand({u"Hall B"});
    Smp_Node* storey = node(u"B storey 2");
    const int offset = m_grid->GetNodeOffset(storey, true);
    ASSERT_EQ(offset, 26);
    struct Case {
        int x;
        bool toggles;
    };
    for (const Case& c : {Case{offset - 1, true}, Case{offset, false}, Case{offset - 17, true}, Case{offset - 18, false}}) {
        SCOPED_TRACE(c.x);
        storey->set_expanded(false);
        m_grid->ForceRedraw(true);
        const TRect r = cell(kNameId, row_of(u"B storey 2"));
        click({r.Left + c.x, (r.Top + r.Bottom) / 2});
        EXPECT_EQ(storey->get_expanded(), c.toggles);
        EXPECT_EQ(rows().size(), c.toggles ? 7u : 6u);
    }

    // The handler has the last word, and the clicked row becomes current.
    Smp_Node* hall = node(u"Hall A");
    m_grid->ForceRedraw(true);
    std::vector<bool> seen;
    m_grid->OnTreeSignClick = [&](TObject*, Smp_Node*, bool expanded) {
        seen.push_back(expanded);
        return false;
    };
    const TRect r = cell(kNameId, row_of(u"Hall A"));
    click({r.Left + m_grid->GetNodeOffset(hall, true) - 5, (r.Top + r.Bottom) / 2});
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(hall->get_expanded());
    EXPECT_EQ(m_grid->getNode(m_grid->Row()), hall);
    m_grid->OnTreeSignClick = nullptr;
}

// Without a header row the first row is a node's like any other: its sign toggles it.
TEST_F(TreeGridTest, WithoutAHeaderRowTheFirstRowsSignToggles)
{
    INIT_GRID init{3, 2, -1, 1, 0, {}, kNameId, false};
    std::strcpy(init.id, "tree");
    m_grid->init_grid(&init, kColumns, m_tree.firstRoot, false);
    Smp_Node* hall = node(u"Hall B");
    ASSERT_EQ(m_grid->getNode(0), hall);
    ASSERT_FALSE(hall->get_expanded());
    m_grid->SetTopRow(0);
    const TRect r = cell(kNameId, 0);
    click({r.Left + m_grid->GetNodeOffset(hall, true) - 5, (r.Top + r.Bottom) / 2});
    EXPECT_TRUE(hall->get_expanded());
    EXPECT_EQ(m_grid->getNode(1), node(u"B storey 2"));
}

TEST_F(TreeGridTest, ShiftKeysExpandCollapseAndToggleTheCurrentNode)
{
    set_up();
    m_form.Show();
    m_grid->SetFocus();
    int checkboxClicks = 0;
    m_grid->OnCheckboxClick = [&](TObject*, GridCellData&) { ++checkboxClicks; };
    std::vector<std::pair<Smp_Node*, bool>> asked;
    m_grid->OnExpandCollapse = [&](TObject*, Smp_Node* n, bool expand) {
        asked.emplace_back(n, expand);
        return expand;
    };
    Smp_Node* hall = node(u"Hall B");
    m_grid->SetCol(m_grid->get_col_nr(kNameId));
    m_grid->SetRow(row_of(u"Hall B"));
    const int col = m_grid->Col();

    press(VK_RIGHT, VK_SHIFT);
    EXPECT_TRUE(hall->get_expanded());
    EXPECT_EQ(rows().size(), 6u);
    EXPECT_EQ(m_grid->Col(), col) << "the key is used up";
    // The rows shown anew answer with their data at once.
    EXPECT_EQ(m_grid->GetCellText(col, row_of(u"B storey 2")), u"B storey 2");
    press(VK_LEFT, VK_SHIFT);
    EXPECT_FALSE(hall->get_expanded());
    press(VK_SPACE, VK_SHIFT);
    EXPECT_TRUE(hall->get_expanded());
    EXPECT_EQ(checkboxClicks, 0) << "Shift+Space is no check-box click";

    // A childless node is still asked about and flagged, but shows no children.
    Smp_Node* storey = node(u"B storey 1");
    storey->set_childless(true);
    m_grid->SetRow(row_of(u"B storey 1"));
    asked.clear();
    press(VK_RIGHT, VK_SHIFT);
    EXPECT_EQ(asked, (std::vector<std::pair<Smp_Node*, bool>>{{storey, true}}));
    EXPECT_TRUE(storey->get_expanded());
    EXPECT_EQ(rows().size(), 6u);
    m_grid->OnExpandCollapse = nullptr;
    m_grid->OnCheckboxClick = nullptr;
}

TEST_F(TreeGridTest, MenuExpandsAndCollapsesEveryBranch)
{
    TMenuItem* items = m_grid->gridMenu()->Items();
    ASSERT_EQ(items->Count(), 7);
    // A grid not yet given a root offers none of them.
    for (int i = 4; i < 7; ++i)
        EXPECT_FALSE(items->Items(i)->Visible()) << i;
    set_up();
    TMenuItem* expandAll = items->Items(5);
    TMenuItem* collapseAll = items->Items(6);
    EXPECT_EQ(items->Items(4)->Caption(), u"-");
    EXPECT_EQ(expandAll->Caption(), u"Rozwiń wszystkie");
    EXPECT_EQ(collapseAll->Caption(), u"Zwiń wszystkie");
    EXPECT_EQ(expandAll->ImageIndex(), 4);
    EXPECT_EQ(collapseAll->ImageIndex(), 5);
    for (int i = 4; i < 7; ++i)
        EXPECT_TRUE(items->Items(i)->Visible()) << i;

    m_user.answer_popup(expandAll->Caption());
    m_grid->popupGridMenu();
    EXPECT_EQ(rows().size(), std::size(kTree));
    m_user.answer_popup(collapseAll->Caption());
    m_grid->popupGridMenu();
    EXPECT_EQ(rows(), (Names{u"Hall B", u"Hall A", u"Hall D", u"Hall C"}));
    for (Smp_Node* n = m_tree.firstRoot; n != nullptr; n = n->get_next())
        EXPECT_FALSE(n->get_expanded());

    // Without a root the items hide, and a click left over walks nothing.
    m_grid->setRoot(nullptr);
    EXPECT_EQ(m_grid->getRoot(), nullptr);
    for (int i = 4; i < 7; ++i)
        EXPECT_FALSE(items->Items(i)->Visible()) << i;
    expandAll->Click();
    EXPECT_FALSE(node(u"Hall B")->get_expanded());
    EXPECT_EQ(rows(), Names{u"-"});
    m_grid->setRoot(m_tree.firstRoot);
    for (int i = 4; i < 7; ++i)
        EXPECT_TRUE(items->Items(i)->Visible()) << i;
}

// ---- checks ------------------------------------------------------------------------------------

TEST_F(TreeGridTest, ChecksLiveOnNodesAndOnTheBitsOfRowsWithout)
{
    m_grid->AdditionalsRows = 1;
    set_up();
    const int hallB = row_of(u"Hall B");
    const int extra = m_grid->RowCount() - 1;

    EXPECT_TRUE(m_grid->checkRow(hallB, true));
    EXPECT_TRUE(node(u"Hall B")->is_checked());
    EXPECT_TRUE(m_grid->get_checks(hallB));
    node(u"Hall A")->set_checked(true);
    EXPECT_TRUE(m_grid->get_checks(row_of(u"Hall A")));
    m_grid->checkRow(row_of(u"Hall A"), false);
    EXPECT_FALSE(node(u"Hall A")->is_checked());

    EXPECT_FALSE(m_grid->get_checks(extra));
    m_grid->checkRow(extra, true);
    EXPECT_TRUE(m_grid->get_checks(extra));

    m_grid->setUseChecks(false);
    EXPECT_FALSE(m_grid->get_checks(hallB));
    EXPECT_FALSE(m_grid->get_checks(extra));
}

// ---- hover hint (a flat grid) ------------------------------------------------------------------

class HoverHintTest : public TreeGridTest {
protected:
    HoverHintTest()
    {
        Screen->set_monitors({TRect(0, 0, 800, 600)});
        m_grid->AdditionalsRows = 3;
        set_up(false);
        m_grid->Columns->getColumn(kNameId)->Hint = true;
        m_texts = {u"", u"short", u"a name too long for its column", u"mass too long for its column"};
        m_grid->OnCellData = [this](TObject*, GridCellData& c) {
            if (c.row >= 1 && c.row <= 3)
                c.text = m_texts[static_cast<size_t>(c.colId == kNameId ? c.row : 3)];
        };
        m_form.Show();
        m_grid->SetFocus();
    }

    KV_HintWindow* hint() const { return KV_common_grid::m_hint; }
    TPoint middle(int colId, int row) const
    {
        const TRect r = cell(colId, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    std::vector<UnicodeString> m_texts;
};

TEST_F(HoverHintTest, OnlyATextThatDoesNotFitRaisesTheHintOverIt)
{
    hover(middle(kNameId, 1));
    EXPECT_FALSE(hint()->Visible());

    hover(middle(kNameId, 2));
    ASSERT_TRUE(hint()->Visible());
    EXPECT_EQ(hint()->Caption(), m_texts[2]);
    EXPECT_FALSE(hint()->wrap);
    const TRect r = cell(kNameId, 2);
    const TPoint cellTopLeft = m_grid->ClientToScreen(TPoint(r.Left, r.Top));
    const TPoint cellBottom = m_grid->ClientToScreen(TPoint(r.Left, r.Bottom));
    EXPECT_EQ(hint()->Left(), cellTopLeft.X - 1);
    EXPECT_EQ(hint()->Top(), cellTopLeft.Y - 1);
    EXPECT_EQ(hint()->BoundsRect().Bottom, cellBottom.Y - 3);
    // The text's 30 characters of 6 pixels, 5 more, and the frame's pixel.
    EXPECT_EQ(hint()->BoundsRect().Right, cellTopLeft.X + 30 * 6 + 5 + 1);
    EXPECT_GT(hint()->Width(), r.Width());

    hover(middle(kNameId, 1));
    EXPECT_FALSE(hint()->Visible());
    hover(middle(kNameId, 0));
    EXPECT_FALSE(hint()->Visible()) << "no hint over the header";
}

TEST_F(HoverHintTest, ATextAsWideAsTheCellLessAFifthOfItsHeightDoesNotFit)
{
    test_support::FixedFontMetrics fixed;
    hover(middle(kNameId, 1));  // the hint's canvas takes the cells' font
    const int width = hint()->Canvas()->TextWidth(m_texts[2]);
    const int col = m_grid->get_col_nr(kNameId);
    for (auto [spare, shown] : {std::pair{0, true}, std::pair{1, false}}) {
        // The row's height follows the column's width: settle both.
        m_grid->SetColWidths(col, width + spare);
        hover(middle(kNameId, 1));
        m_grid->SetColWidths(col, width + cell(kNameId, 2).Height() / 5 + spare);
        hover(middle(kNameId, 1));
        hover(middle(kNameId, 2));
        ASSERT_EQ(cell(kNameId, 2).Width(), width + cell(kNameId, 2).Height() / 5 + spare);
        EXPECT_EQ(hint()->Visible(), shown) << spare;
    }
}

// The text is measured in the cell's own font: a size that the cell data asks for decides
// whether it fits, and the hint shows it in that font.
TEST_F(HoverHintTest, TheCellsOwnFontDecidesWhetherItsTextFits)
{
    test_support::FixedFontMetrics fixed;
    m_texts[1] = u"twelve chars";
    m_texts[3] = u"";  // nothing in the other column makes the rows taller
    m_grid->SetColWidths(m_grid->get_col_nr(kNameId), 12 * 6 + 20);
    m_grid->UpdateView();  // the row heights follow the new width
    hover(middle(kNameId, 1));
    EXPECT_FALSE(hint()->Visible()) << "fits at the grid's 8 points";

    auto fill = m_grid->OnCellData;
    m_grid->OnCellData = [fill](TObject* sender, GridCellData& c) {
        fill(sender, c);
        if (c.row == 1)
            c.fontSize = 16;
    };
    m_grid->UpdateView();
    hover(middle(kNameId, 2));
    hover(middle(kNameId, 1));
    ASSERT_TRUE(hint()->Visible()) << cell(kNameId, 1).Height();
    EXPECT_EQ(hint()->Caption(), u"twelve chars");
    EXPECT_EQ(hint()->Canvas()->Font()->Size(), 16);
}

TEST_F(HoverHintTest, HintColumnsOnlyUnlessOneLineList)
{
    hover(middle(kMassId, 1));
    EXPECT_FALSE(hint()->Visible());
    m_grid->setOneLineList(true);
    hover(middle(kMassId, 1));
    EXPECT_TRUE(hint()->Visible());
    EXPECT_EQ(hint()->Caption(), m_texts[3]);
}

TEST_F(HoverHintTest, TextWiderThanTheScreenWrapsAcrossIt)
{
    Screen->set_monitors({TRect(0, 0, 150, 600)});
    hover(middle(kNameId, 2));
    ASSERT_TRUE(hint()->Visible());
    EXPECT_TRUE(hint()->wrap);
    EXPECT_EQ(hint()->Left(), 1);
    EXPECT_EQ(hint()->BoundsRect().Right, 149);
    // Two lines, inside the frame with a pixel of room above and below.
    EXPECT_EQ(hint()->Height(), 2 * hint()->Canvas()->TextHeight(u"Wy") + 4);
}

TEST_F(HoverHintTest, HintHidesWhenTheGridLosesTheFocus)
{
    hover(middle(kNameId, 2));
    ASSERT_TRUE(hint()->Visible());
    m_other->SetFocus();
    EXPECT_FALSE(hint()->Visible());
}

TEST_F(HoverHintTest, Picture)
{
    m_texts[2] = u"Steel beam HEB 300, S355, hot-dip galvanised";
    hover(middle(kNameId, 2));
    ASSERT_TRUE(hint()->Visible());
    ASSERT_TRUE(save_window_png(*hint(), std::string(BRENSO_PICTURE_DIR) + "/tree_grid_hint.png"));
}

// ---- picture -----------------------------------------------------------------------------------

TEST_F(TreeGridTest, Picture)
{
    set_up();
    expand({u"Hall B", u"B storey 1", u"B frame 2", u"Hall C"});
    m_grid->sort(kNameId);
    m_grid->ForceRedraw(true);
    m_grid->checkRow(row_of(u"Part b"), true);
    m_grid->checkRow(row_of(u"B storey 2"), true);
    m_other->Hide();
    m_form.Show();
    m_grid->UpdateView();
    process_messages();
    ASSERT_TRUE(save_window_png(m_form, std::string(BRENSO_PICTURE_DIR) + "/tree_grid.png"));

    test_support::WindowPicture picture(m_form);
    auto inner = [this](int colId, int row) {
        const TRect rect = cell(colId, row);
        return TRect(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2);
    };
    // Names and masses are written where the part has them; a hall has no mass to show.
    EXPECT_TRUE(picture.has_ink(*m_grid, inner(kNameId, row_of(u"Part b"))));
    EXPECT_TRUE(picture.has_ink(*m_grid, inner(kMassId, row_of(u"Part b"))));
    EXPECT_FALSE(picture.has_ink(*m_grid, inner(kMassId, row_of(u"Hall D"))));
    // A checked row's mark differs from an unchecked one's beside it.
    const TRect checked = inner(0, row_of(u"Part b"));
    const TRect unchecked = inner(0, row_of(u"Part a"));
    bool differs = false;
    for (int y = 0; y < checked.Bottom - checked.Top; ++y)
        for (int x = 0; x < checked.Right - checked.Left; ++x)
            differs = differs || picture.pixel(*m_grid, TPoint{checked.Left + x, checked.Top + y}) !=
                                     picture.pixel(*m_grid, TPoint{unchecked.Left + x, unchecked.Top + y});
    EXPECT_TRUE(differs);
}


// The set-up record names the tree column, and the flag it comes with makes a plain click on a
// row's cell check the row.
TEST_F(TreeGridTest, SetUpTakesTheTreeColumnAndTheCheckToggling)
{
    INIT_GRID init{3, 2, -1, 1, 1, {}, kMassId, false};
    std::strcpy(init.id, "tree");
    m_grid->init_grid(&init, kColumns, m_tree.firstRoot, true);
    EXPECT_EQ(m_grid->treeColId(), kMassId);
    EXPECT_EQ(m_grid->realTreeColId(), kMassId);
    expand({u"Hall B"});
    m_form.Show();
    const int storey = row_of(u"B storey 2");
    const auto lefts = painted_text_lefts();
    EXPECT_EQ((lefts.at({kMassId, storey})), m_grid->GetNodeOffset(node(u"B storey 2"), true));
    EXPECT_EQ((lefts.at({kNameId, storey})), 0);

    const TRect r = cell(kNameId, row_of(u"Hall A"));
    click({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    EXPECT_TRUE(m_grid->get_checks(row_of(u"Hall A")));
    set_up();
    const TRect d = cell(kNameId, row_of(u"Hall D"));
    click({(d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2});
    EXPECT_FALSE(m_grid->get_checks(row_of(u"Hall D")));
}

// Whatever rebuilds the rows brings the view up to date with them: the new rows answer with their
// data at once.
TEST_F(TreeGridTest, EveryRebuildShowsTheNewRowsAtOnce)
{
    set_up(false);
    m_form.Show();
    const int name = m_grid->get_col_nr(kNameId);
    auto shown = [&](const char16_t* text) { return m_grid->GetCellText(name, row_of(text)) == UnicodeString(text); };
    m_grid->setRoot(m_tree.firstRoot);
    EXPECT_TRUE(shown(u"Hall C"));
    m_grid->setRootCount(2);
    m_grid->setRootCount(0);
    EXPECT_TRUE(shown(u"Hall D"));
    m_grid->change_all_state(true);
    EXPECT_TRUE(shown(u"Part e"));
    m_grid->change_all_state(false);
    EXPECT_TRUE(shown(u"Hall A"));
    const TRect r = cell(kNameId, row_of(u"Hall A"));
    click({r.Left + m_grid->GetNodeOffset(node(u"Hall A"), true) - 5, (r.Top + r.Bottom) / 2});
    EXPECT_TRUE(shown(u"A storey 1"));
}

// Expand-all opens every node that has children to show, asking the owner about each of them, and
// leaves a childless node closed even when it has children.
TEST_F(TreeGridTest, ExpandAllPassesChildlessNodesAndLeaves)
{
    set_up();
    node(u"B storey 1")->set_childless(true);
    std::vector<std::u16string> asked;
    m_grid->OnExpandCollapse = [&](TObject*, Smp_Node* n, bool expand) {
        asked.push_back(item_of(n)->name.str());
        return expand;
    };
    m_grid->change_all_state(true);
    EXPECT_FALSE(node(u"B storey 1")->get_expanded());
    EXPECT_FALSE(node(u"Part k")->get_expanded());
    EXPECT_FALSE(node(u"Hall D")->get_expanded());
    EXPECT_EQ(asked, (Names{u"Hall B", u"B storey 2", u"B frame 9", u"B frame 2", u"B frame 1", u"Hall A", u"A storey 1",
                            u"A frame 3", u"Hall C"}));
    EXPECT_EQ(rows(), (Names{u"Hall B", u"B storey 2", u"B frame 9", u"Part k", u"B storey 1", u"Hall A", u"A storey 1",
                             u"A frame 3", u"Part e", u"Hall D", u"Hall C", u"C storey 1"}));
    m_grid->OnExpandCollapse = nullptr;
}

// Only a left click on the sign of a node with children in the tree column toggles it; the same
// place in another column, on a leaf or with the right button is an ordinary click. A sign clicked
// from another column also moves the current cell to it.
TEST_F(TreeGridTest, OnlyALeftClickOnANodesSignToggles)
{
    set_up();
    expand({u"Hall B", u"B storey 2", u"B frame 9"});
    m_form.Show();
    m_grid->SetFocus();
    auto sign_of = [&](const char16_t* name, int colId) {
        const TRect r = cell(colId, row_of(name));
        return TPoint{r.Left + m_grid->GetNodeOffset(node(name), true) - 5, (r.Top + r.Bottom) / 2};
    };
    struct Case {
        const char* name;
        const char16_t* node;
        int colId;
        TMouseButton button;
    };
    const Case cases[] = {
        {"right button", u"Hall A", kNameId, mbRight},
        {"another column", u"Hall A", kMassId, mbLeft},
        {"a leaf", u"Part k", kNameId, mbLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user_input::click(*m_grid, sign_of(c.node, c.colId), c.button);
        process_messages();
        EXPECT_FALSE(node(c.node)->get_expanded());
    }
    m_grid->SetCol(m_grid->get_col_nr(kMassId));
    m_grid->SetRow(row_of(u"Hall A"));
    click(sign_of(u"Hall A", kNameId));
    EXPECT_TRUE(node(u"Hall A")->get_expanded());
    EXPECT_EQ(m_grid->Col(), m_grid->get_col_nr(kNameId));
    EXPECT_EQ(m_grid->getNode(m_grid->Row()), node(u"Hall A"));
}

// Without Shift the arrows and the space keep their ordinary meaning: Right moves to the next
// column and a typed space reaches the grid's own key handling (the check boxes'), which Shift+Space
// does not; with Shift on a row without a node the arrows do what they do in any grid.
TEST_F(TreeGridTest, ArrowsAndSpaceWithoutShiftOrWithoutANodeAreOrdinaryKeys)
{
    m_grid->AdditionalsRows = 1;
    set_up();
    m_form.Show();
    m_grid->SetFocus();
    std::vector<char16_t> pressed;
    m_grid->OnKeyPress = [&](TObject*, char16_t& key) { pressed.push_back(key); };
    Smp_Node* hall = node(u"Hall B");
    m_grid->SetCol(m_grid->get_col_nr(kNameId));
    m_grid->SetRow(row_of(u"Hall B"));
    press(VK_RIGHT);
    EXPECT_FALSE(hall->get_expanded());
    EXPECT_EQ(m_grid->Col(), m_grid->get_col_nr(kMassId));
    press(VK_SPACE);
    EXPECT_FALSE(hall->get_expanded());
    press(VK_SPACE, VK_SHIFT);
    EXPECT_TRUE(hall->get_expanded());
    EXPECT_EQ(pressed, std::vector<char16_t>{u' '});

    m_grid->SetCol(m_grid->get_col_nr(kNameId));
    m_grid->SetRow(m_grid->RowCount() - 1);
    press(VK_RIGHT, VK_SHIFT);
    EXPECT_EQ(m_grid->Col(), m_grid->get_col_nr(kMassId));
    m_grid->OnKeyPress = nullptr;
}

// The dotted lines go on into the row below where the tree goes on there: under an open node's
// sign to its first child, and down the side of a node without a sign whose next sibling follows.
// A closed root and a closed last child have nothing below their signs.
TEST_F(TreeGridTest, TreeLinesRunOnIntoTheRowBelow)
{
    set_up();
    node(u"B storey 2")->set_childless(true);
    expand({u"Hall B"});
    m_grid->SetRow(row_of(u"Hall C"));
    m_form.Show();
    TBitmap image;
    image.SetSize(m_form.Width(), m_form.Height());
    m_form.PaintTo(image.Canvas(), 0, 0);
    // The silver dots in the two bottom lines of a tree cell, left of its text, below any sign.
    auto dots_below = [&](const char16_t* name) {
        const TRect r = cell(kNameId, row_of(name));
        const int indent = m_grid->GetNodeOffset(node(name), true);
        int found = 0;
        for (int y = r.Bottom - 2; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Left + indent; ++x)
                if (image.Canvas()->Pixels(m_grid->Left() + x, m_grid->Top() + y) == TColor(0xC0C0C0))
                    ++found;
        return found;
    };
    EXPECT_GT(dots_below(u"Hall B"), 0);
    EXPECT_GT(dots_below(u"B storey 2"), 0);
    EXPECT_EQ(dots_below(u"B storey 1"), 0);
    EXPECT_EQ(dots_below(u"Hall A"), 0);
}

// A click on the grid below its last row is still a click on the grid: it ends the open edit.
TEST_F(TreeGridTest, AClickBelowTheRowsEndsTheEdit)
{
    set_up();
    auto* editor = new KV_line_edit(&m_form);
    editor->SetParent(&m_form);
    m_grid->setColEditors(kNameId, editor);
    m_form.Show();
    m_grid->SetFocus();
    const int col = m_grid->get_col_nr(kNameId);
    m_grid->SetCol(col);
    m_grid->SetRow(row_of(u"Hall A"));
    ASSERT_TRUE(m_grid->showEditor(col, m_grid->Row()));
    ASSERT_TRUE(editor->Visible());
    const TRect last = cell(kNameId, m_grid->RowCount() - 1);
    ASSERT_LT(last.Bottom + 20, m_grid->ClientHeight());
    click({last.Left + 30, last.Bottom + 20});
    EXPECT_FALSE(editor->Visible());
    EXPECT_TRUE(m_grid->Focused());
    m_grid->setColEditors(kNameId, nullptr);
}

}
