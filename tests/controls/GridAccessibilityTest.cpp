// What a screen reader learns from the grids: the accessibility object through WM_GETOBJECT,
// its answers for the grid and its cells, the enumeration of child ids, the object outliving its
// grid, and the events of cell moves.

#include "common/Localization.h"
#include "controls/GridAccessible.h"
#include "controls/KV_column_grid.h"
#include "platform/testing/WindowTest.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/UserInput.h"
#include "platform/win/Input.h"
#include "platform/win/WindowRecords.h"
#include "tests/controls/DefaultGridFonts.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using test_support::WindowTest;

namespace {

const GRID_COLUMN kColumns[] = {
    {"number", u"Nr", u"000", 0, false},
    {"name", u"Name", u"WWWWWW", 0, false},
    {"load", u"Load", u"0000", 0, false},
};

// Builds the child id the accessibility calls take. Id 0 means the grid itself; a cell's id is row
// * 1000 + column + 1, so 2002 is row 2, column 1, and the header row has the ids 1 to 3.
VARIANT child(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Results are compared as hexadecimal text, so that a failing comparison shows the code in its
// usual form.
std::string hr_text(HRESULT hr)
{
    std::ostringstream out;
    out << "hr 0x" << std::hex << static_cast<std::uint32_t>(hr);
    return out.str();
}

// Line breaks become bars, which keeps a name of several lines on one line of the transcript. A
// null string has length 0 and gives an empty text. The cast keeps one byte a character, enough
// for the plain texts used here.
std::string narrow(BSTR text)
{
    std::string out;
    for (UINT i = 0; i < SysStringLen(text); ++i)
        out += text[i] == u'\n' ? '|' : static_cast<char>(text[i]);
    return out;
}

// A client's reference to an accessibility object, released when it goes.
class ClientRef {
public:
    // Takes over a reference the caller already holds and adds none, so the object passed in must
    // come with one to give away.
    explicit ClientRef(IAccessible* object = nullptr) : m_object(object) {}
    ~ClientRef()
    {
        if (m_object != nullptr)
            m_object->Release();
    }
    // Copying is deleted because two holders of one reference would release it twice.
    ClientRef(const ClientRef&) = delete;
    ClientRef& operator=(const ClientRef&) = delete;
    IAccessible* operator->() const { return m_object; }
    IAccessible* get() const { return m_object; }

private:
    IAccessible* m_object;
};

class GridAccessibilityTest : public WindowTest {
protected:
    // Builds a shown grid of three columns and five rows, row 0 being the header. The tests count
    // on these sizes: the child count is 5 * 1000 + 3 = 5003.
    GridAccessibilityTest()
    {
        SetLocalizationEvent(nullptr);  // the library's own texts, whatever an earlier test left
        m_form.SetBorderStyle(bsNone);
        m_form.SetBounds(0, 0, 400, 200);
        m_grid = new KV_column_grid(&m_form);
        m_grid->setFontTable(m_fonts.table);
        m_grid->setTextElemTable(default_text_elem);
        m_grid->SetParent(&m_form);
        m_grid->SetBounds(0, 0, 380, 180);
        INIT_GRID init{3, 5, -1, 0, 1, {}, -1, false};
        std::strcpy(init.id, "transports");
        m_grid->init_grid(&init, kColumns);
        // Row 0 is left alone, so the header keeps the captions of the column table. Other cells
        // name their place, for example r2c1 for row 2, column 1, which lets a test see from the
        // text which cell an id reached.
        m_grid->OnCellData = [](TObject*, GridCellData& cell) {
            if (cell.row == 0)
                return;
            // Row 3 has a blank load.
            cell.text = cell.row == 3 && cell.colId == 2 ? UnicodeString(u"  ")
                                                          : UnicodeString(u"r") + IntToStr(cell.row) + u"c" + IntToStr(cell.colId);
        };
        m_form.Show();
        process_messages();
    }

    // As a screen reader does: WM_GETOBJECT to the window, then the object from the answer.
    IAccessible* ask_object()
    {
        // The answer to the message is not a pointer but a token, which ObjectFromLresult turns
        // into an interface pointer. That pointer carries a reference for the caller, which the
        // tests hand to a ClientRef. On failure the result stays null.
        LRESULT answer = SendMessageW(m_grid->Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        void* object = nullptr;
        EXPECT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, &object), S_OK);
        return static_cast<IAccessible*>(object);
    }

    // An empty name and a refused question stay distinguishable: S_OK gives the text, even an
    // empty one, and any other result gives its code.
    std::string name(IAccessible* object, LONG id)
    {
        BSTR text = nullptr;
        HRESULT hr = object->get_accName(child(id), &text);
        std::string result = hr == S_OK ? narrow(text) : hr_text(hr);
        SysFreeString(text);
        return result;
    }
    // The value is written even when the call failed, after the result code, so the transcript
    // also shows what was left in the output: "hr 0x80070057 vt 0" is a refusal with an empty
    // variant.
    static std::string variant(HRESULT hr, const VARIANT& v)
    {
        std::ostringstream out;
        if (hr != S_OK)
            out << hr_text(hr) << " ";
        if (v.vt == VT_I4)
            out << "0x" << std::hex << v.lVal;
        else
            out << "vt " << v.vt;
        return out.str();
    }
    // Takes a whole variant where its neighbours take a number, so that a test can pass one that
    // holds no number at all.
    std::string role(IAccessible* object, VARIANT id)
    {
        VARIANT v;
        HRESULT hr = object->get_accRole(id, &v);
        return variant(hr, v);
    }
    std::string state(IAccessible* object, LONG id)
    {
        VARIANT v;
        HRESULT hr = object->get_accState(child(id), &v);
        return variant(hr, v);
    }

    // Members are destroyed in reverse order: the form goes first and takes the grid it owns with
    // it, and the fonts whose table the grid was given go last.
    DefaultGridFonts m_fonts;
    TForm m_form{nullptr, 0};
    // Owned by the form. A test that deletes the grid itself sets this to null, so that nothing
    // uses it afterwards.
    KV_column_grid* m_grid{nullptr};
};

// The questions form one conversation and their order matters: the name of a cell depends on which
// column was read before, and later questions depend on the current cell, the options and the
// focus set on the way. Moving or adding a question can change the answers after it.
TEST_F(GridAccessibilityTest, AScreenReaderReadsTheGrid)
{
    ClientRef object(ask_object());
    ASSERT_NE(object.get(), nullptr);
    m_grid->SetFocus();
    m_grid->SetCol(0);
    m_grid->SetRow(2);
    VARIANT empty;

    // Each question, and what the screen reader hears.
    std::vector<std::pair<std::string, std::string>> transcript;
    auto hear = [&](std::string question, std::string answer) { transcript.emplace_back(std::move(question), std::move(answer)); };
    long count = 0;
    object->get_accChildCount(&count);
    hear("child count", std::to_string(count));
    hear("name of the grid", name(object.get(), 0));
    hear("role of the grid", role(object.get(), child(0)));
    hear("role of a cell", role(object.get(), child(2002)));
    hear("name of the current cell", name(object.get(), 2001));
    m_grid->SetCol(1);
    // The first name read after a move to another column is preceded by the column's caption.
    // Asking for the same cell again gives the bare text, so asking has a side effect on the next
    // answer.
    hear("name after moving to a new column", name(object.get(), 2002));
    hear("the same name again", name(object.get(), 2002));
    hear("a header in that column", name(object.get(), 2));
    hear("a column past the last", name(object.get(), 2004));
    hear("a row past the last", name(object.get(), 5001));
    m_grid->SetCol(2);
    // Id 3003 is the blank load in row 3. Its name comes back as the two blanks without a caption,
    // and the next cell read in that column, 2003, has no caption either.
    hear("a blank cell in a new column", name(object.get(), 3003));
    hear("then a cell of that column", name(object.get(), 2003));
    // The current cell answers 0x300004 and another one 0x300000; the difference, 4, is the
    // focused state. It disappears from the same cell in the last question, once the focus is
    // taken away.
    hear("state of the current cell", state(object.get(), 2003));
    hear("state of another cell", state(object.get(), 2002));
    VARIANT selection;
    // The selection is the id of the current cell: 0x7d3 is 2003, row 2, column 2.
    hear("selection", variant(object->get_accSelection(&selection), selection));
    hear("state of the grid", state(object.get(), 0));
    hear("a child beyond the count", name(object.get(), 5004));
    // The variant was never given a number, so the call is refused before any cell is looked up.
    hear("role of a child that is no number", role(object.get(), empty));
    TGridOptions options = m_grid->Options();
    options << goRowSelect;
    m_grid->SetOptions(options);
    // With whole rows selected, any id in the row stands for the row: the name lists all its
    // cells, each on a line of its own starting with a dash, and the role changes from cell to
    // row. The grid's own role stays the same.
    hear("a cell with whole rows selected", name(object.get(), 2002));
    hear("role of a row", role(object.get(), child(2002)));
    hear("role of the grid with rows", role(object.get(), child(0)));
    // Both steps take the focus away, first as the form knows it and then as the system does, so
    // that the state asked for next is that of an unfocused grid.
    m_form.SetActiveControl(nullptr);
    SetFocus(nullptr);
    hear("state of the current cell, unfocused", state(object.get(), 2003));

    const std::vector<std::pair<std::string, std::string>> expected{
        {"child count", "5003"},
        {"name of the grid", "transports"},
        {"role of the grid", "0x18"},
        {"role of a cell", "0x1d"},
        {"name of the current cell", "r2c0"},
        {"name after moving to a new column", "Kolumna:Name:r2c1"},
        {"the same name again", "r2c1"},
        {"a header in that column", "Name"},
        {"a column past the last", ""},
        {"a row past the last", ""},
        {"a blank cell in a new column", "  "},
        {"then a cell of that column", "r2c2"},
        {"state of the current cell", "0x300004"},
        {"state of another cell", "0x300000"},
        {"selection", "0x7d3"},
        {"state of the grid", "0x100004"},
        {"a child beyond the count", "hr 0x80070057"},
        {"role of a child that is no number", "hr 0x80070057 vt 0"},
        {"a cell with whole rows selected", "|- r2c0|- r2c1|- r2c2"},
        {"role of a row", "0x1c"},
        {"role of the grid with rows", "0x18"},
        {"state of the current cell, unfocused", "0x300000"},
    };
    // Printed before the comparison, so that the output holds the whole conversation whether or
    // not it matches.
    for (const auto& [question, answer] : transcript)
        std::cout << question << ": " << answer << '\n';
    // The conversation is compared as a whole, so a single failure shows all the answers in their
    // context.
    EXPECT_EQ(transcript, expected);
}

TEST_F(GridAccessibilityTest, EnumerationHandsOutTheChildIdsInOrder)
{
    // This client reference is one of those counted below and keeps the object alive through the
    // test.
    ClientRef object(ask_object());
    void* asked = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, &asked), S_OK);
    auto* items = static_cast<IEnumVARIANT*>(asked);
    // Through the enumeration interface back to the object itself.
    void* back = nullptr;
    ASSERT_EQ(items->QueryInterface(IID_IAccessible, &back), S_OK);
    // Asking across the two interfaces must lead to the same address, because clients compare such
    // pointers to tell whether they hold one object.
    EXPECT_EQ(back, object.get());
    EXPECT_EQ(m_grid->accessibleObject()->references(), 4u);  // the grid's, the client's and these two
    // Gives back the reference the question added; the one of the enumeration interface is
    // released at the end.
    static_cast<IAccessible*>(back)->Release();

    VARIANT got[10];
    // Starts at a number no call here can return, so an output left unwritten shows.
    ULONG fetched = 99;
    EXPECT_EQ(items->Reset(), S_OK);
    EXPECT_EQ(items->Next(10, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 10u);
    // The ids start at 1, as 0 is the grid itself, and run on without gaps: 4 to 10 are handed out
    // although the header row has only three columns.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(got[i].lVal, i + 1);
    // A missing array is refused, and the count of fetched items is still set to 0 and not left at
    // the 10 of the call before.
    EXPECT_EQ(items->Next(1, nullptr, &fetched), E_INVALIDARG);
    EXPECT_EQ(fetched, 0u);

    struct Case {
        int from;
        ULONG skip;
        HRESULT answer;
        LONG next;  // the id Next hands out afterwards, 0 for none
    };
    // The first skip leads to the starting place and the second is the one tested. From 4999,
    // skipping 2 leads to 5001, so 5002 comes next; from 5000, skipping 10 would pass the last id,
    // 5003, so the answer is S_FALSE and nothing is left.
    for (const Case& c : {Case{0, 2, S_OK, 3}, Case{5000, 10, S_FALSE, 0}, Case{4999, 4, S_FALSE, 0}, Case{4999, 2, S_OK, 5002},
                          Case{5000, 2, S_OK, 5003}}) {
        items->Reset();
        items->Skip(static_cast<ULONG>(c.from));
        EXPECT_EQ(items->Skip(c.skip), c.answer) << c.from << "+" << c.skip;
        // A clone goes on from the same place.
        IEnumVARIANT* copy = nullptr;
        ASSERT_EQ(items->Clone(&copy), S_OK);
        // The original is read first and moves on by one. The copy must still give the same id,
        // which shows that it keeps a place of its own.
        for (IEnumVARIANT* e : {items, copy}) {
            VARIANT one;
            EXPECT_EQ(e->Next(1, &one, &fetched), c.next != 0 ? S_OK : S_FALSE) << c.from << "+" << c.skip;
            EXPECT_EQ(fetched, c.next != 0 ? 1u : 0u);
            if (c.next != 0) {
                EXPECT_EQ(one.lVal, c.next);
            }
        }
        copy->Release();
    }
    items->Release();
}

// Every operation's answer while the grid lives, and after it is gone: the operations that test
// the disconnected state answer RPC_E_DISCONNECTED, the others answer as before. The last child id
// (the child count, 5003) is valid, the one after it is not.
TEST_F(GridAccessibilityTest, EachOperationAnswersConnectedAndDisconnected)
{
    ClientRef object(ask_object());
    void* asked = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, &asked), S_OK);
    auto* items = static_cast<IEnumVARIANT*>(asked);
    IAccessible* o = object.get();
    // The calls are stored as functions because each is made twice, once with the grid alive and
    // once after it is gone. The last field says whether the operation looks at the disconnected
    // state and so changes its answer in the second round.
    struct Case {
        const char* what;
        std::function<HRESULT()> call;
        HRESULT connected;
        bool tests;
    };
    BSTR text = nullptr;
    IDispatch* dispatch = nullptr;
    VARIANT v;
    long n = 0;
    // A text an earlier call handed out is freed before the next call clears the pointer.
    auto fresh = [&] {
        SysFreeString(text);
        text = nullptr;
        return &text;
    };
    const Case cases[] = {
        {"GetTypeInfoCount", [&] { UINT count = 9; return o->GetTypeInfoCount(&count); }, E_NOTIMPL, false},
        {"GetTypeInfo", [&] { ITypeInfo* info = nullptr; return o->GetTypeInfo(0, 0, &info); }, E_NOTIMPL, false},
        {"GetIDsOfNames",
         [&] {
             LPOLESTR names[] = {nullptr};
             DISPID id = 7;
             return o->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
         },
         E_NOTIMPL, false},
        {"Invoke", [&] { return o->Invoke(0, IID_NULL, 0, 0, nullptr, &v, nullptr, nullptr); }, E_NOTIMPL, true},
        {"get_accChild of the last id", [&] { return o->get_accChild(child(5003), &dispatch); }, S_FALSE, true},
        {"get_accChild past it", [&] { return o->get_accChild(child(5004), &dispatch); }, E_INVALIDARG, true},
        {"get_accName of the last id", [&] { return o->get_accName(child(5003), fresh()); }, S_OK, true},
        {"get_accName past it", [&] { return o->get_accName(child(5004), fresh()); }, E_INVALIDARG, true},
        {"get_accValue", [&] { return o->get_accValue(child(1), fresh()); }, E_NOTIMPL, true},
        {"get_accValue of a negative id", [&] { return o->get_accValue(child(-1), fresh()); }, E_INVALIDARG, true},
        {"get_accDescription", [&] { return o->get_accDescription(child(5003), fresh()); }, E_NOTIMPL, true},
        {"get_accRole past the last id", [&] { return o->get_accRole(child(5004), &v); }, E_INVALIDARG, true},
        {"get_accState of the last id", [&] { return o->get_accState(child(5003), &v); }, S_OK, true},
        {"get_accHelp", [&] { return o->get_accHelp(child(1), fresh()); }, S_FALSE, true},
        {"get_accHelpTopic", [&] { return o->get_accHelpTopic(fresh(), child(1), &n); }, S_FALSE, true},
        // The standard object's answer for the same child: none for the grid, and a cell is
        // no child of its window.
        {"get_accKeyboardShortcut of the grid", [&] { return o->get_accKeyboardShortcut(child(0), fresh()); }, S_FALSE, true},
        {"get_accKeyboardShortcut of a cell", [&] { return o->get_accKeyboardShortcut(child(1), fresh()); }, E_INVALIDARG, true},
        {"get_accSelection", [&] { return o->get_accSelection(&v); }, S_OK, true},
        {"get_accDefaultAction", [&] { return o->get_accDefaultAction(child(1), fresh()); }, S_FALSE, true},
        {"accSelect", [&] { return o->accSelect(0, child(1)); }, E_NOTIMPL, false},
        {"accLocation", [&] { long l = 1, t = 1, w = 1, h = 1; return o->accLocation(&l, &t, &w, &h, child(1)); }, E_NOTIMPL, false},
        {"accNavigate", [&] { return o->accNavigate(0, child(1), &v); }, E_NOTIMPL, false},
        {"accHitTest", [&] { return o->accHitTest(1, 1, &v); }, E_NOTIMPL, false},
        {"accDoDefaultAction", [&] { return o->accDoDefaultAction(child(1)); }, DISP_E_MEMBERNOTFOUND, true},
        {"put_accName", [&] { return o->put_accName(child(1), nullptr); }, E_NOTIMPL, true},
        {"put_accValue", [&] { return o->put_accValue(child(1), nullptr); }, DISP_E_MEMBERNOTFOUND, true},
        {"Skip", [&] { return items->Skip(1); }, S_OK, true},
        {"Reset", [&] { return items->Reset(); }, S_OK, true},
    };
    // The living grid comes first, as the second round starts by deleting it for good. The object
    // survives that through the references held by the client and the enumeration.
    for (bool alive : {true, false}) {
        if (!alive) {
            delete m_grid;
            m_grid = nullptr;
        }
        for (const Case& c : cases) {
            // The disconnected state goes before the check of the id: get_accChild with 5004
            // answers E_INVALIDARG while the grid lives and RPC_E_DISCONNECTED afterwards.
            const HRESULT want = !alive && c.tests ? RPC_E_DISCONNECTED : c.connected;
            EXPECT_EQ(hr_text(c.call()), hr_text(want)) << c.what << (alive ? "" : ", disconnected");
        }
    }
    // Each text is freed only when the next one is asked for, so the last one has to be freed
    // here.
    SysFreeString(text);
    items->Release();
}

namespace {

// The smallest object of the library's kind: one child and no window.
class OneChildObject : public KV::Accessible {
protected:
    // Returning null means this object cannot be cloned; the test using it makes no clone.
    Accessible* create_new_instance() override { return nullptr; }
    int get_child_count() override { return 1; }
    // Allocates a new string at each call, which then belongs to whoever receives it.
    BSTR get_name(int) override { return SysAllocString(u"child"); }
    int get_role(int) override { return ROLE_SYSTEM_CELL; }
    int get_state(int) override { return 0; }
    int get_selection() override { return 0; }
};

}

TEST(AccessibleTest, EveryAnswerClearsWhatTheClientLeftInItsOutputsAlsoWhenDisconnected)
{
    // Starts with the one reference that the last line of the test releases. There is no window
    // and no grid, so the second round disconnects the object by hand.
    auto* object = new OneChildObject;
    BSTR stale = SysAllocString(u"stale");
    VARIANT v;
    BSTR text = nullptr;
    IDispatch* dispatch = nullptr;
    long left = 0, top = 0, width = 0, height = 0;
    // Each output starts as something a client left there; answers that hand out nothing clear it.
    auto old_variant = [&] {
        // A plain integer owns nothing, so overwriting it loses no memory, and its type differs
        // from the empty one expected afterwards.
        v.vt = VT_I4;
        v.lVal = 77;
        return &v;
    };
    auto old_text = [&] {
        // The same string is lent to every text call and freed once at the end. An operation must
        // therefore only clear the pointer: if it freed the string, the later cases would pass on
        // a dead one.
        text = stale;
        return &text;
    };
    auto old_dispatch = [&] {
        // Only a pointer that is not null, with no reference added for it. An operation must
        // overwrite it without releasing what it points to, or the object would lose a reference
        // it still needs.
        dispatch = reinterpret_cast<IDispatch*>(object);
        return &dispatch;
    };
    struct Case {
        const char* what;
        std::function<void()> call;
        bool variant;  // else the text, the dispatch pointer or the location is the output
    };
    // Child 2 is past the only child, so that no answer hands out a value.
    const Case cases[] = {
        {"Invoke", [&] { object->Invoke(0, IID_NULL, 0, 0, nullptr, old_variant(), nullptr, nullptr); }, true},
        {"get_accRole", [&] { object->get_accRole(child(2), old_variant()); }, true},
        {"get_accState", [&] { object->get_accState(child(2), old_variant()); }, true},
        {"get_accFocus", [&] { object->get_accFocus(old_variant()); }, true},
        {"accNavigate", [&] { object->accNavigate(5, child(0), old_variant()); }, true},
        {"accHitTest", [&] { object->accHitTest(1, 1, old_variant()); }, true},
        {"get_accName", [&] { object->get_accName(child(2), old_text()); }, false},
        {"get_accValue", [&] { object->get_accValue(child(1), old_text()); }, false},
        {"get_accDescription", [&] { object->get_accDescription(child(1), old_text()); }, false},
        {"get_accHelp", [&] { object->get_accHelp(child(1), old_text()); }, false},
        {"get_accHelpTopic", [&] { long topic = 0; object->get_accHelpTopic(old_text(), child(1), &topic); }, false},
        {"get_accKeyboardShortcut", [&] { object->get_accKeyboardShortcut(child(1), old_text()); }, false},
        {"get_accDefaultAction", [&] { object->get_accDefaultAction(child(1), old_text()); }, false},
        {"get_accParent", [&] { object->get_accParent(old_dispatch()); }, false},
        {"get_accChild", [&] { object->get_accChild(child(1), old_dispatch()); }, false},
        {"accLocation",
         [&] {
             left = top = width = height = 5;
             object->accLocation(&left, &top, &width, &height, child(1));
         },
         false},
    };
    // The second round repeats the calls after the disconnection, because an early refusal must
    // clear the outputs just as a full answer does.
    for (bool disconnected : {false, true}) {
        if (disconnected)
            object->disconnect();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (disconnected ? ", disconnected" : ""));
            // Reset for each case so that these two checks hold also for calls that do not use
            // them. The variant is not reset and is therefore checked only in the cases that pass
            // it.
            text = nullptr;
            dispatch = nullptr;
            c.call();
            if (c.variant) {
                EXPECT_EQ(v.vt, VT_EMPTY);
            }
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(dispatch, nullptr);
            // The location starts as 5 + 5 + 5 + 5 = 20 and must end as 0, so each of the four
            // numbers has to be cleared. In the cases before it they are still 0.
            EXPECT_EQ(left + top + width + height, 0);
        }
        // The dispatch questions, which nothing answers, clear theirs as well.
        UINT count = 9;
        object->GetTypeInfoCount(&count);
        EXPECT_EQ(count, 0u);
        // Again just a pointer that is not null, to show that the refused question sets it to
        // null.
        ITypeInfo* info = reinterpret_cast<ITypeInfo*>(object);
        object->GetTypeInfo(0, 0, &info);
        EXPECT_EQ(info, nullptr);
        LPOLESTR names[] = {nullptr};
        DISPID id = 7;
        object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        // The id starts as 7 and must come back as 0 even though the question is not supported.
        EXPECT_EQ(id, 0);
    }
    SysFreeString(stale);
    object->Release();
}

TEST_F(GridAccessibilityTest, AnObjectOutlivingItsGridAnswersDisconnected)
{
    ClientRef object(ask_object());
    // The standard object follows the window: without one the questions about the grid itself
    // answer nothing.
    m_grid->DestroyHandle();
    // This variant is used for several answers in turn, so the type is checked after a call that
    // should have emptied it.
    VARIANT v;
    EXPECT_EQ(object->get_accState(child(0), &v), S_FALSE);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // The address of the variant serves only as a stale value that is not null. It is never
    // followed; the call must replace it with null.
    IDispatch* parent = reinterpret_cast<IDispatch*>(&v);
    EXPECT_EQ(object->get_accParent(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(object->get_accFocus(&v), S_FALSE);
    BSTR shortcut = reinterpret_cast<BSTR>(&v);
    EXPECT_EQ(object->get_accKeyboardShortcut(child(0), &shortcut), S_FALSE);
    EXPECT_EQ(shortcut, nullptr);
    // Gives the same grid a new window. The object the client already holds must then answer for
    // that window without being asked for anew.
    m_grid->HandleNeeded();
    // The window without the focus: no focused child, and no claim to be focused itself.
    ASSERT_NE(GetFocus(), m_grid->Handle());
    EXPECT_EQ(object->get_accFocus(&v), S_FALSE);
    EXPECT_EQ(v.vt, VT_EMPTY);
    m_grid->SetFocus();
    // The grid itself is now focused: 0x100004 is the state of the focused cell without the
    // 0x200000 that the cells have in addition.
    EXPECT_EQ(state(object.get(), 0), "0x100004");
    EXPECT_EQ(object->get_accFocus(&v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    // The focus is reported as the grid itself and not as the current cell's id.
    EXPECT_EQ(v.lVal, CHILDID_SELF);
    EXPECT_EQ(object->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    // A parent that is handed out comes with a reference of its own, which the caller has to give
    // back.
    parent->Release();

    // Deleted by hand before the form goes, while the client still holds its reference. From here
    // on the object lives on that reference alone.
    delete m_grid;
    m_grid = nullptr;
    long count = 7;
    EXPECT_EQ(object->get_accChildCount(&count), RPC_E_DISCONNECTED);
    // The refused call still clears the 7 the client left in the output.
    EXPECT_EQ(count, 0);
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accName(child(0), &text), RPC_E_DISCONNECTED);
    EXPECT_EQ(text, nullptr);
    VARIANT items[1];
    void* asked = nullptr;
    // Asking for an interface concerns only the object and its reference count, so it works even
    // without the grid.
    ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, &asked), S_OK);
    auto* enumeration = static_cast<IEnumVARIANT*>(asked);
    EXPECT_EQ(enumeration->Next(1, items, nullptr), RPC_E_DISCONNECTED);
    IEnumVARIANT* copy = nullptr;
    // The copy fails with a different code from Next above, and its output is set to null, so
    // there is nothing to release.
    EXPECT_EQ(enumeration->Clone(&copy), E_OUTOFMEMORY);
    EXPECT_EQ(copy, nullptr);
    enumeration->Release();
}

TEST_F(GridAccessibilityTest, CellMovesReportSelectionAndFocus)
{
    m_grid->SetFocus();
    m_grid->SetCol(1);
    m_grid->SetRow(1);
    // The moves that set up the starting cell are handled first and their events thrown away, so
    // that only those of the key press are counted.
    process_messages();
    win_testing::clear_win_events();
    // Moves from row 1 to row 2 in column 1, which is the child id 2 * 1000 + 1 + 1 = 2002.
    user_input::key(VK_DOWN);
    process_messages();
    std::vector<std::pair<DWORD, LONG>> events;
    for (const win_testing::WinEvent& e : win_testing::win_events()) {
        EXPECT_EQ(e.window, m_grid->Handle());
        EXPECT_EQ(e.idObject, OBJID_CLIENT);
        events.emplace_back(e.event, e.idChild);
    }
    // Exactly one event of each kind is expected, the selection before the focus, both for the new
    // cell.
    EXPECT_EQ(events, (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_SELECTION, 2002}, {EVENT_OBJECT_FOCUS, 2002}}));
    // No answer at all while the grid keeps accessibility to itself.
    KV_column_grid::EnableAccessibility = false;
    EXPECT_EQ(SendMessageW(m_grid->Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
    // The switch is static and shared by all grids, so it has to be back on before another test
    // asks for an object.
    KV_column_grid::EnableAccessibility = true;
    EXPECT_EQ(SendMessageW(m_grid->Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_WINDOW)), 0);
    // The object is made only on request: neither the cell moves nor the two unanswered questions
    // have created one.
    EXPECT_EQ(m_grid->accessibleObject(), nullptr);
}


// The object answers for the accessibility interface and the ones it builds on with itself, for
// the enumeration with its enumeration, each answer holding one more reference; any other
// interface gets nothing.
TEST_F(GridAccessibilityTest, TheObjectHandsOutItsFourInterfacesOnly)
{
    ClientRef object(ask_object());
    KV::GridAccessible* own = m_grid->accessibleObject();
    void* items = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, &items), S_OK);
    // Taken after the enumeration was asked for, so its reference is already included and each
    // successful question below must add exactly one.
    const ULONG before = own->references();
    struct Case {
        const char* name;
        const IID* iid;
        void* expected;
    };
    const Case cases[] = {
        {"unknown", &IID_IUnknown, object.get()},
        {"dispatch", &IID_IDispatch, object.get()},
        {"accessible", &IID_IAccessible, object.get()},
        {"enumeration", &IID_IEnumVARIANT, items},
        {"another", &IID_NULL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a pointer that is not null, so that the refused interface is seen to clear it.
        void* answer = &items;
        EXPECT_EQ(object->QueryInterface(*c.iid, &answer), c.expected != nullptr ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(own->references(), before + (c.expected != nullptr ? 1 : 0));
        // Releasing through the first pointer is right for all four interfaces, as they share one
        // count. It brings the count back to its starting value for the next case.
        if (c.expected != nullptr)
            object->Release();
    }
    // Without a place for the answer the question is refused, and no reference is added that
    // somebody would have to release.
    EXPECT_EQ(object->QueryInterface(IID_IAccessible, nullptr), E_POINTER);
    static_cast<IEnumVARIANT*>(items)->Release();
}

}
