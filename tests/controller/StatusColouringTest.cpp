// Colouring by production status: the CSV reader, the colour table's lookup, and the controller's
// colouring of the model from a status list in a temporary folder.

#include "tests/controller/YardModelFixture.h"

#include "host/ColorValue.h"
#include "parameter_ui/Tfrm_coloring_settings.h"
#include "parameters/CSV.h"
#include "parameters/StatusLookupWork.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/UserInput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// The text's UTF-16 bytes after their byte-order mark.
std::string utf16_file(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

Rows rows_of(const CSV& csv)
{
    Rows rows;
    for (const auto& row : csv.getMatrixCSV()) {
        rows.emplace_back();
        for (const UnicodeString& field : row)
            rows.back().push_back(field.str());
    }
    return rows;
}

class StatusColouringTest : public test_support::YardModelFixture {
protected:
    Tfrm_coloring_settings& window() { return *frm_coloring_settings; }
    StatusColorTable& settings() { return controller().statusColors; }
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const auto& call : m_viewer.calls().calls_named("message_box"))
            texts.push_back(call.args.at(1));
        return texts;
    }
    std::string quoted(const char* key) { return '"' + win::utf16_to_utf8(text(key)) + '"'; }
    UnicodeString write(const std::string& name, const std::string& content)
    {
        return UnicodeString(m_files.write(name, content).u16string());
    }
    // The shipped colour table with these lines after its own.
    void add_table_lines(const std::string& lines)
    {
        std::ifstream shipped(std::filesystem::path(controller().get_file(u"coloring.csv")), std::ios::binary);
        std::string table((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
        // A row without a colour is told once as the table is read; these tests look at what the
        // colouring says, so that message leaves the log.
        const std::size_t before = m_viewer.calls().calls().size();
        settings().readColorTable(write("coloring.csv", table + lines));
        m_viewer.calls().truncate(before);
    }

    test_support::TemporaryFolder m_files;
};

TEST_F(StatusColouringTest, ReaderSplitsLinesAtEverySemicolonInTheAnsiCodePage)
{
    CSV csv(&controller());
    csv.readCSV(write("list.csv", "a;b;\r\nsingle\n\n\"q;\"\xB9\nlast"));
    ASSERT_TRUE(csv.checkIfFileOpened());
    EXPECT_EQ(rows_of(csv), (Rows{{u"a", u"b", u""}, {u"single"}, {}, {u"\"q", u"\"\u0105"}, {u"last"}}));
    csv.closeFile();
    EXPECT_FALSE(csv.checkIfFileOpened());
    EXPECT_EQ(rows_of(csv).size(), 5u);

    // A missing file and one of another extension (".CSV" too) are reported and read nothing.
    for (const UnicodeString& path : {write("upper.CSV", "x;y\n"), write("list.txt", "x;y\n"),
                                      UnicodeString(u"/nowhere/list.csv")}) {
        CSV refused(&controller());
        refused.readCSV(path);
        EXPECT_FALSE(refused.checkIfFileOpened());
        EXPECT_TRUE(refused.getMatrixCSV().empty());
    }
    EXPECT_EQ(messages(), std::vector<std::string>(3, quoted("message.FileMissing")));
    m_viewer.dialogs().clear_unexpected();
}

// Empty fields at a line's end beyond the first three are not kept, so a file of bare separators
// costs a few strings a line, not one a byte.
TEST_F(StatusColouringTest, ReaderKeepsNoRunOfEmptyFieldsAtALinesEnd)
{
    CSV csv(&controller());
    csv.readCSV(write("list.csv", std::string(100000, ';') + "\na;;;;;;\na;;;;x;\n;"));
    EXPECT_EQ(rows_of(csv), (Rows{{u"", u"", u""}, {u"a", u"", u""}, {u"a", u"", u"", u"", u"x"}, {u"", u""}}));
}

TEST_F(StatusColouringTest, ColourTextIsRedGreenBlueEachFrom0To255)
{
    EXPECT_EQ(StatusColorTable::stringToColor(u"255,128,0").value(), 0xFF0080FFu);
    EXPECT_EQ(StatusColorTable::stringToColor(u"0,255,1,7").value(), 0xFF01FF00u);
    // A part past a byte is no part of a colour: 300 is not taken as 44, nor -1 as 255.
    for (const char16_t* bad : {u"1,2", u"1,x,3", u"", u"1,2,", u"256,0,0", u"300,0,0,7", u"0,-1,0", u"0,0,256"})
        EXPECT_THROW(StatusColorTable::stringToColor(bad), EConvertError) << win::utf16_to_utf8(bad);
}

TEST_F(StatusColouringTest, StatusLooksUpAnyFieldOfTheColourTableAndReportsWhatItCannotColour)
{
    // The shipped table: the status in the first field, the description in the second.
    EXPECT_EQ(settings().statusToColor(u"Produced").value(), 0xFF00C8FFu);
    EXPECT_EQ(settings().statusToColor(u"Delivered to the site").value(), 0xFF00AA00u);
    EXPECT_TRUE(messages().empty());

    EXPECT_EQ(settings().statusToColor(u"Unknown").value(), 0xFFFFFFFFu);
    // Rows too short for a colour, or with a malformed one, are reported the same way: white.
    add_table_lines("Short;no colour\nBad;;1,2\n");
    EXPECT_EQ(settings().statusToColor(u"Short").value(), 0xFFFFFFFFu);
    EXPECT_EQ(settings().statusToColor(u"Bad").value(), 0xFFFFFFFFu);
    EXPECT_EQ(messages(), (std::vector<std::string>{quoted("message.StatusToColorError"), quoted("message.StatusColorInvalid"),
                                                    quoted("message.StatusColorInvalid")}));
    m_viewer.dialogs().clear_unexpected();
}

TEST_F(StatusColouringTest, ColorizeGivesEachPositionTheColourOfItsLastStatus)
{
    // W-2 is listed twice: the last row counts. W-3 is not listed and takes the colour of "-", as
    // does everything outside the classified assemblies, also when the list names a position
    // like the text of the group of the unclassified. A row without a position is skipped.
    settings().setPathToMainCSV(write("status.csv", "Produced;W-1\nDelivered;W-2\nProduced;W-2\nMounted\nProduced;" +
                                                          win::utf16_to_utf8(text("uncategorized")) + "\n"));
    controller().on_button_click(static_cast<int>(controller().btnShowStatusId));

    auto colour = [&](talmera::ObjectId id) {
        talmera::Color c = model().find(id)->shown_color();
        return color_value(viewer::Color{c.red, c.green, c.blue, c.alpha});
    };
    EXPECT_EQ(colour(10), 0xFF00C8FFu);
    EXPECT_EQ(colour(11), 0xFF00C8FFu);
    EXPECT_EQ(colour(20), 0xFF00C8FFu);
    EXPECT_EQ(colour(30), 0xFFC8C8C8u);
    EXPECT_EQ(colour(40), 0xFFC8C8C8u);
    EXPECT_EQ(colour(4), 0xFFC8C8C8u);
    EXPECT_TRUE(messages().empty());
    // The view is drawn again once every colour is set.
    std::vector<std::string> calls = m_viewer.calls().names();
    auto lastColour = std::find(calls.rbegin(), calls.rend(), "set_object_color");
    ASSERT_NE(lastColour, calls.rend());
    EXPECT_TRUE(std::find(calls.rbegin(), lastColour, "invalidate") != lastColour) << "no redraw after the last colour";
}

TEST_F(StatusColouringTest, ColorizeWarnsOnceNamingHowManyRowsWentWithoutAColour)
{
    // W-1 and W-2 have statuses the colour table does not know, among a thousand such rows of
    // positions that no assembly has: only the two are shown in white.
    std::string list = "Produced;W-3\nUnknown;W-1\n";
    for (int row = 0; row < 999; ++row)
        list += "Lost " + std::to_string(row) + ";X-" + std::to_string(row) + "\n";
    list += "Short;W-2\n";
    add_table_lines("Short;no colour\n");
    settings().setPathToMainCSV(write("status.csv", list));
    controller().colorize();

    std::u16string expected = text("message.StatusesWithoutColor");
    expected.replace(expected.find(u"%d"), 2, u"2");
    EXPECT_EQ(messages(), std::vector<std::string>{'"' + win::utf16_to_utf8(expected) + '"'});
    talmera::Color white = model().find(10)->shown_color();
    EXPECT_EQ(color_value(viewer::Color{white.red, white.green, white.blue, white.alpha}), 0xFFFFFFFFu);
    m_viewer.dialogs().clear_unexpected();
}

// The box counts the rows whose assemblies the view shows in white, and no other: each position
// of the yard is one assembly, so the count is that of the white assemblies.
TEST_F(StatusColouringTest, TheRowsSaidToBeWhiteAreThoseShownInWhite)
{
    struct Case {
        const char* what;
        std::string list;
        int white;
    };
    const Case cases[] = {
        {"a header line", "Status;Position\nProduced;W-1\nDelivered;W-2\nMounted;W-3\n", 0},
        {"an unknown status of a position not in the model", "Lost;X-1\nProduced;W-1\n", 0},
        {"an unknown status overridden by a later row", "Lost;W-1\nProduced;W-1\n", 0},
        {"a known status overridden by an unknown one", "Produced;W-1\nLost;W-1\n", 1},
        {"an unknown status repeated for one position", "Lost;W-1\nGone;W-1\nLost;W-2\n", 2},
        // Blanks are part of the text: a blank status has no colour, a blank position no assembly.
        {"blanks around the fields", "Lost ;W-1\n Lost;W-2\nLost; W-3\nProduced;W-3\n", 2},
        {"a status the table lacks and one whose colour is malformed", "Lost;W-1\nShort;W-2\nProduced;W-3\n", 2},
    };
    add_table_lines("Short;no colour\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().setPathToMainCSV(write("status.csv", c.list));
        m_viewer.calls().clear();
        controller().colorize();

        int white = 0;
        for (talmera::ObjectId id : {10, 20, 30}) {
            talmera::Color shown = model().find(id)->shown_color();
            white += color_value(viewer::Color{shown.red, shown.green, shown.blue, shown.alpha}) == 0xFFFFFFFFu;
        }
        EXPECT_EQ(white, c.white);
        // Nothing else goes amiss in these lists but the blanks, which have a line of their own.
        std::u16string line = text("message.StatusesWithoutColor");
        line.replace(line.find(u"%d"), 2, IntToStr(c.white).str());
        const std::vector<std::string> said = messages();
        if (c.white == 0) {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(win::utf16_to_utf8(line)), std::string::npos) << said[0];
        }
        m_viewer.dialogs().clear_unexpected();
    }
}

// Each status of a list is looked up once, all of them in one walk of the colour table: N
// statuses that the table lacks, against a table of N rows of its own, cost one walk for the list
// and one for the colour of "-", whatever N, and as many host calls for a list twice as long.
// Looking each row's status up walks the table once per row. The work is counted, not timed, so
// that a busy machine cannot fail it; scripts/bench measures how the time grows.
TEST_F(StatusColouringTest, ShowStatusWalksTheColourTableOnceForTheWholeList)
{
    struct Work {
        std::size_t walks;
        std::size_t rows;
        std::size_t tableRows;
        std::size_t hostCalls;
    };
    std::vector<Work> works;
    for (int rows : {1000, 2000}) {
        SCOPED_TRACE(std::to_string(rows) + " statuses");
        std::string table;
        std::string list = "Produced;W-1\n";
        for (int row = 0; row < rows; ++row) {
            table += "Known " + std::to_string(row) + ";a status the list lacks;1,2,3\n";
            list += "Lost " + std::to_string(row) + ";X-" + std::to_string(row) + "\n";
        }
        add_table_lines(table);
        settings().setPathToMainCSV(write("status.csv", list));
        m_viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
        m_viewer.calls().clear();
        const StatusLookupWork before = status_lookup_work();
        controller().colorize();
        const StatusLookupWork after = status_lookup_work();
        works.push_back({after.walks - before.walks, after.rows - before.rows, settings().rowCount(),
                         m_viewer.calls().names().size()});
        talmera::Color w1 = model().find(10)->shown_color();
        EXPECT_EQ(color_value(viewer::Color{w1.red, w1.green, w1.blue, w1.alpha}), 0xFF00C8FFu);
        EXPECT_TRUE(m_viewer.dialogs().unexpected().empty());
    }
    for (const Work& work : works) {
        EXPECT_LE(work.walks, 2u);
        // The list's walk reads every row: the table has none of its lost statuses.
        EXPECT_GE(work.rows, work.tableRows);
        EXPECT_LE(work.rows, 2 * work.tableRows) << work.walks << " walks of a table of " << work.tableRows << " rows";
    }
    EXPECT_EQ(works[0].hostCalls, works[1].hostCalls);
}

// The list is chosen in the settings window (typed path, OK) and shown with the ribbon's Show
// status. A list of which no row holds a status and a position (another separator, one column,
// no line) is refused with a word and leaves the view as the last list coloured it. A list that
// is read but goes amiss says what happened: its columns swapped, none of its positions is in
// the model; blanks around a field keep the row from matching. UTF-8 and UTF-16 are read after
// their byte-order mark, and UTF-16 without one; bytes that break their mark cannot be read.
TEST_F(StatusColouringTest, ShowStatusColoursOnlyFromAListWithRowsItCanRead)
{
    struct Case {
        const char* file;
        std::string content;
        bool read;
        std::uint32_t w1;  // the colour of assembly 10 (W-1) afterwards
        std::u16string message;
    };
    // The message's lines of these keys, each with its count.
    auto said = [&](std::initializer_list<std::pair<const char*, const char16_t*>> lines) {
        std::u16string message;
        for (auto [key, count] : lines) {
            EXPECT_TRUE(has_text(key)) << key << " is in the shipped language file";
            std::u16string line = text(key);
            line.replace(line.find(u"%d"), 2, count);
            message += (message.empty() ? u"" : u"\n") + line;
        }
        return message;
    };
    const std::u16string notFound = said({{"message.StatusPositionsNotFound", u"1"}});
    const Case cases[] = {
        {"good.csv", "Produced;W-1\n", true, 0xFF00C8FFu, u""},
        {"comma.csv", "Defect,W-1\n", false, 0xFF00C8FFu, text("message.CSVnotOpen")},
        {"onecol.csv", "W-1\r\nW-2\r\n", false, 0xFF00C8FFu, text("message.CSVnotOpen")},
        {"blank.csv", "\n\n", false, 0xFF00C8FFu, text("message.CSVnotOpen")},
        {"swapped.csv", "W-1;Produced\n", true, 0xFFC8C8C8u, notFound},
        // Saved with a byte-order mark, as the plug-in's own language files are; each list read
        // gives W-1 another colour than the one before.
        {"utf16le.csv", utf16_file(u"Delivered to the site;W-1\r\n", false), true, 0xFF00AA00u, u""},
        {"utf16be.csv", utf16_file(u"Produced;W-1\r\n", true), true, 0xFF00C8FFu, u""},
        {"utf8.csv", "\xEF\xBB\xBF" "Delivered to the site;W-1\n", true, 0xFF00AA00u, u""},
        // Saved as a spreadsheet's "Unicode text", without a mark.
        {"utf16le_unmarked.csv", utf16_file(u"Produced;W-1\r\nMounted;W-2\r\n", false).substr(2), true, 0xFF00C8FFu, u""},
        {"utf16be_unmarked.csv", utf16_file(u"Delivered;W-1\r\n", true).substr(2), true, 0xFF00AA00u, u""},
        {"torn.csv", utf16_file(u"Produced;W-1\r\n", false) + "W", false, 0xFF00AA00u, text("message.CSVnotOpen")},
        {"elsewhere.csv", "Produced;X-1\nDelivered;X-2\n", true, 0xFFC8C8C8u, said({{"message.StatusPositionsNotFound", u"2"}})},
        {"again.csv", "Produced;W-1\n", true, 0xFF00C8FFu, u""},
        // Blanks around the positions: none is found, and the blanks are named as the cause.
        {"blanks.csv", " Produced ; W-1 \nDelivered; W-2\n", true, 0xFFC8C8C8u,
         said({{"message.StatusPositionsNotFound", u"2"}, {"message.StatusListBlanks", u"2"}})},
        // A blank after a status: its position is found, its status is not.
        {"status_blank.csv", "Produced ;W-1\nDelivered;W-2\n", true, 0xFFFFFFFFu,
         said({{"message.StatusListBlanks", u"1"}, {"message.StatusesWithoutColor", u"1"}})},
        // A status that the colour table writes with its blank: the row matches, nothing is amiss.
        {"known_blank.csv", " Ready;W-1\n", true, 0xFF1E140Au, u""},
    };
    add_table_lines(" Ready;Ready, written with a blank;10,20,30\n");
    auto colours = [&] {
        std::map<talmera::ObjectId, std::uint32_t> shown;
        for (talmera::ObjectId id : {10, 11, 20, 30, 40, 4}) {
            talmera::Color c = model().find(id)->shown_color();
            shown[id] = color_value(viewer::Color{c.red, c.green, c.blue, c.alpha});
        }
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path list = m_files.write(c.file, c.content);
        controller().on_button_click(static_cast<int>(controller().btnColoringSettingsId));
        process_messages();
        window().edit_path->SetFocus();
        window().edit_path->SelectAll();
        user_input::type(UnicodeString(list.u16string()));
        user_input::click(*window().btn_ok, {5, 5});
        process_messages();
        ASSERT_FALSE(window().Visible()) << "OK takes any existing .csv file";

        // Assembly 20 is hidden, as an earlier command may leave it; a list that is read shows it.
        model().set_visibility(20, talmera::Visibility::hidden);
        const auto before = colours();
        const std::size_t answered = m_viewer.dialogs().answered().size();
        if (!c.message.empty())
            m_viewer.dialogs().queue_message_box_answer(talmera::kIdOk);
        controller().on_button_click(static_cast<int>(controller().btnShowStatusId));
        process_messages();

        std::vector<std::u16string> said;
        for (std::size_t i = answered; i < m_viewer.dialogs().answered().size(); ++i)
            said.push_back(m_viewer.dialogs().answered()[i].text);
        EXPECT_EQ(said, c.message.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.message});
        EXPECT_TRUE(m_viewer.dialogs().unexpected().empty());
        EXPECT_EQ(colours().at(10), c.w1);
        if (!c.read) {
            EXPECT_EQ(colours(), before) << "the view keeps the colours of the last list read";
        }
        EXPECT_EQ(model().find(20)->visibility, c.read ? talmera::Visibility::visible : talmera::Visibility::hidden);
    }
}

TEST_F(StatusColouringTest, ColorizeWithoutAStatusListOrColourTableSaysSoAndChangesNothing)
{
    model().set_visibility(10, talmera::Visibility::hidden);
    settings().setPathToMainCSV(u"/nowhere/status.csv");
    controller().colorize();
    settings().setPathToMainCSV(write("status.csv", "Produced;W-1\n"));
    settings().settingsCSV.closeFile();
    controller().colorize();
    EXPECT_EQ(messages(), std::vector<std::string>(2, quoted("message.CSVnotOpen")));
    EXPECT_EQ(model().find(10)->visibility, talmera::Visibility::hidden);
    EXPECT_FALSE(model().find(10)->color.has_value());
    m_viewer.dialogs().clear_unexpected();
}

TEST_F(StatusColouringTest, MainListPathComesFromTheProjectAndIsKeptForTheNextRun)
{
    TMemoryStream stream;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><path>/data/status.csv</path>";
    stream.Write(xml.data(), static_cast<std::int64_t>(xml.size()));
    stream.SetPosition(0);
    settings().loadFromTLM(&stream);
    EXPECT_EQ(settings().getPathToMainCSV().str(), u"/data/status.csv");
    EXPECT_EQ(settings().initialPathFromProject.str(), u"/data/status.csv");

    TMemoryStream wrong;
    std::string other = "<other>/x.csv</other>";
    wrong.Write(other.data(), static_cast<std::int64_t>(other.size()));
    wrong.SetPosition(0);
    EXPECT_ANY_THROW(settings().loadFromTLM(&wrong));
    EXPECT_EQ(settings().getPathToMainCSV().str(), u"/data/status.csv");

    std::filesystem::path txt(settings().pathToTxt.str());
    unload_plugin();
    std::ifstream file(txt);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "/data/status.csv");
}

TEST_F(StatusColouringTest, TheKeptPathReadsBackExactlyAndEarlierWindows1250FilesStillRead)
{
    // Cyrillic and CJK are outside Windows-1250; the section sign begins with the first lead byte;
    // the folder sign and U+10FFFF begin with the first and the last of the four-byte ones; U+0800
    // and U+10000 are the least of the three- and four-byte forms.
    const std::u16string path = u"/home/user/\u0441\u0442\u0430\u0442\u0443\u0441/\u72b6\u6001 \u0105 \u00a71 "
                                u"\U0001F4C1\U0010FFFF \u0800\U00010000.csv";
    settings().setPathToMainCSV(path);
    std::filesystem::path txt(settings().pathToTxt.str());
    unload_plugin();
    load_plugin();
    EXPECT_EQ(settings().getPathToMainCSV().str(), path);
    EXPECT_EQ(settings().initialPathFromTxt.str(), path);

    // Written before in Windows-1250: "\xB9" is a-ogonek there and no UTF-8.
    std::ofstream(txt, std::ios::binary) << "/data/\xB9\x9C.csv\r\n";
    settings().readInitialPathToCSV(settings().pathToTxt);
    EXPECT_EQ(settings().getPathToMainCSV().str(), u"/data/\u0105\u015b.csv");
    // There i-acute, a no-break space and the euro sign read as UTF-8 would be a surrogate.
    std::ofstream(txt, std::ios::binary) << "/data/\xED\xA0\x80.csv\r\n";
    settings().readInitialPathToCSV(settings().pathToTxt);
    EXPECT_EQ(settings().getPathToMainCSV().str(), u"/data/\u00ed\u00a0\u20ac.csv");
}

}
