// The tree column's routines: the text indent of a node, where its sign is hit, and the signs and
// dotted lines drawn row by row, read back from the pixels; the tree lands in tree_lines.png.

#include "common/Smp_Tree.h"
#include "controls/DrawingHelpers.h"
#include "controls/Static.h"
#include "platform/testing/FixedFontMetrics.h"
#include "platform/vcl/TBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NamedNode : public Smp_Node {
public:
    explicit NamedNode(const char16_t* name) : m_name(name) {}
    const char16_t* name() const { return m_name; }

private:
    const char16_t* m_name;
};

constexpr int kRowHeight = 18;
constexpr int kTextInset = 2;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kGrey = 0x808080;

// R: A (A1, A2), B (B1, collapsed), C; D.
class TreeDrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        r = add_root(u"R");
        a = child(r, u"A");
        a1 = child(a, u"A1");
        a2 = child(a, u"A2");
        b = child(r, u"B");
        child(b, u"B1");
        c = child(r, u"C");
        d = add_root(u"D");
        r->set_expanded(true);
        a->set_expanded(true);
        for (Smp_Node* n = tree.firstRoot; n != nullptr; n = n->get_next_visible())
            rows.push_back(n);
        picture.SetSize(160, kRowHeight * static_cast<int>(rows.size()));
    }

    NamedNode* add_root(const char16_t* name) { return static_cast<NamedNode*>(tree.add_root(new NamedNode(name))); }
    NamedNode* child(Smp_Node* parent, const char16_t* name)
    {
        return static_cast<NamedNode*>(parent->add_last_child(new NamedNode(name)));
    }

    // Draws every row with its text after the tree's indent; answers the rows' tops.
    void draw(bool gray, bool singleRoot = false)
    {
        TCanvas* canvas = picture.Canvas();
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(TRect(0, 0, picture.Width(), picture.Height()));
        for (size_t i = 0; i < rows.size(); ++i) {
            TRect rect(0, top(i), picture.Width(), top(i) + kRowHeight);
            Smp_Node* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
            DrawTreeStructure(canvas->Handle(), rect, rows[i], next, r, singleRoot, kTextInset, gray);
            canvas->Brush()->SetColor(clWhite);
            canvas->TextOut(GetNodeOffset(rows[i], r->level, true) + 4, rect.Top + kTextInset,
                            static_cast<NamedNode*>(rows[i])->name());
        }
    }
    static int top(size_t row) { return static_cast<int>(row) * kRowHeight; }
    int line_y(size_t row) const { return top(row) + kTextInset + m_text_height / 2 + 2; }
    int box_top(size_t row) const { return top(row) + kTextInset + m_text_height / 2 - 2; }

    // Pen pixels in the column from y1 up to, not including, y2 (dotted: every other one).
    int in_column(int x, int y1, int y2, TColor pen)
    {
        int count = 0;
        for (int y = y1; y < y2; ++y)
            count += picture.Canvas()->Pixels(x, y) == pen;
        return count;
    }
    int in_row(int y, int x1, int x2, TColor pen)
    {
        int count = 0;
        for (int x = x1; x < x2; ++x)
            count += picture.Canvas()->Pixels(x, y) == pen;
        return count;
    }

    test_support::FixedFontMetrics fixed;
    Smp_Tree tree;
    NamedNode *r{}, *a{}, *a1{}, *a2{}, *b{}, *c{}, *d{};
    std::vector<Smp_Node*> rows;
    TBitmap picture;
    const int m_text_height = 11;  // "Wy" in the canvas's 8-point font with fixed metrics
};

}

TEST_F(TreeDrawingTest, NodeOffsetsAndSignHits)
{
    EXPECT_EQ(GetNodeOffset(d, 0, true), 0);  // a childless base-level node
    EXPECT_EQ(GetNodeOffset(r, 0, false), 10);
    EXPECT_EQ(GetNodeOffset(a1, 0, true), 36);
    EXPECT_EQ(GetNodeOffset(a1, 1, true), 26);
    r->set_childless(true);
    EXPECT_EQ(GetNodeOffset(r, 0, true), 0);
    r->set_childless(false);

    struct Hit {
        const Smp_Node* node;
        int x;
        bool hit;
    };
    // A's sign ends at d = 26: d - 18 < x < d.
    for (Hit h : {Hit{a, 8, false}, Hit{a, 9, true}, Hit{a, 25, true}, Hit{a, 26, false}, Hit{r, 15, true},
                  Hit{d, 0, false}, Hit{d, -5, false}}) {
        SCOPED_TRACE(h.x);
        EXPECT_EQ(IsTreeClicked(h.node, 0, h.x), h.hit);
    }
}

TEST_F(TreeDrawingTest, LinesAndSignsRowByRow)
{
    ASSERT_EQ(rows.size(), 7u);  // R, A, A1, A2, B, C, D
    draw(false);
    const TColor sign = kGrey;

    // R: a minus sign at 3, and the line down to its first child from the sign's bottom.
    EXPECT_EQ(picture.Canvas()->Pixels(3 + 4, box_top(0) + 4), sign);
    EXPECT_NE(picture.Canvas()->Pixels(3 + 4, box_top(0) + 2), sign);
    EXPECT_GT(in_column(7, box_top(0) + 9, top(1), kSilver), 0);
    EXPECT_EQ(in_column(7, top(0), box_top(0), kSilver), 0);  // no parent: nothing above

    // A: expanded below a non-last child: the connector column 7 runs the full height.
    EXPECT_EQ(picture.Canvas()->Pixels(13 + 4, box_top(1) + 4), sign);
    EXPECT_GE(in_column(7, top(1), top(2), kSilver), kRowHeight / 2 - 1);
    EXPECT_GT(in_row(line_y(1), 8, 11, kSilver), 0);  // to the connector
    EXPECT_GT(in_row(line_y(1), 22, 27, kSilver), 0);  // from the sign to the text

    // A1: not the last child, the next row a sibling: a full line at 17 and the ancestor's at 7.
    EXPECT_GE(in_column(17, top(2), top(3), kSilver), kRowHeight / 2 - 1);
    EXPECT_GE(in_column(7, top(2), top(3), kSilver), kRowHeight / 2 - 1);
    EXPECT_GE(in_row(line_y(2), 18, 37, kSilver), 8);
    // A2: the last child: the line at 17 stops at its row's line.
    EXPECT_GT(in_column(17, top(3), line_y(3), kSilver), 0);
    EXPECT_EQ(in_column(17, line_y(3) + 1, top(4), kSilver), 0);

    // B: collapsed: a plus sign, and nothing down from it.
    EXPECT_EQ(picture.Canvas()->Pixels(13 + 4, box_top(4) + 2), sign);
    EXPECT_EQ(in_column(17, box_top(4) + 9, top(5), kSilver), 0);

    // C: the last child of R: column 7 only above its line.
    EXPECT_GT(in_column(7, top(5), line_y(5), kSilver), 0);
    EXPECT_EQ(in_column(7, line_y(5) + 1, top(6), kSilver), 0);

    // D: a childless root draws nothing.
    EXPECT_EQ(in_row(line_y(6), 0, 30, kSilver), 0);
}

TEST_F(TreeDrawingTest, GreyLinesAndTheBareRoot)
{
    draw(true, true);
    EXPECT_EQ(in_column(17, top(2), top(3), kSilver), 0);
    EXPECT_GE(in_column(17, top(2), top(3), kGrey), kRowHeight / 2 - 1);

    // Nothing for a null node, and the pen the context had is back.
    HGDIOBJ pen = GetCurrentObject(picture.Canvas()->Handle(), OBJ_PEN);
    DrawTreeStructure(picture.Canvas()->Handle(), TRect(0, 0, 10, 10), nullptr, nullptr, r, false, 0, false);
    DrawTreeStructure(picture.Canvas()->Handle(), TRect(0, 0, 100, 18), a1, a2, r, false, 0, false);
    EXPECT_EQ(GetCurrentObject(picture.Canvas()->Handle(), OBJ_PEN), pen);
}

TEST_F(TreeDrawingTest, PictureOfTheTree)
{
    draw(false);
    ASSERT_TRUE(picture.save_png(std::string(BRENSO_PICTURE_DIR) + "/tree_lines.png"));
    // Each name stands right of its node's indent, and the dotted lines join the rows: the
    // connector of R's children down column 7, A's children's down column 17.
    auto dark = [&](int x1, int x2, int y1, int y2) {
        int count = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                count += GetRValue(COLORREF(picture.Canvas()->Pixels(x, y))) < 0x60;
        return count;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const int text = GetNodeOffset(rows[i], r->level, true) + 4;
        const int y = top(i) + kTextInset;
        EXPECT_GT(dark(text, text + 14, y, y + kRowHeight - kTextInset), 0) << i;
        EXPECT_EQ(dark(text - 3, text, y, y + kRowHeight - kTextInset), 0) << i;
    }
    EXPECT_GE(in_column(7, top(1), top(5), kSilver), 2 * kRowHeight);
    EXPECT_GE(in_column(17, top(2), line_y(3), kSilver), kRowHeight / 2);
    EXPECT_EQ(picture.Canvas()->Pixels(3 + 4, box_top(0) + 4), kGrey);  // R's minus sign
}
