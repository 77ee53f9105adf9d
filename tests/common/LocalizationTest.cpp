#include "common/Localization.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The callbacks are plain functions installed by address and can't carry state of their own, so
// the keys they receive are collected here in call order.
std::vector<std::string> g_asked;

const char16_t* answer_empty(const char* key)
{
    g_asked.push_back(key);
    return u"";
}

// Gives a real text for one key and "?" for the others, so a test can tell a callback answer from
// a built-in default.
const char16_t* answer_english(const char* key)
{
    g_asked.push_back(key);
    // The key is wrapped in a string to compare characters; comparing the two pointers would
    // compare addresses.
    return std::string(key) == "warning.yes_no" ? u"Yes|No" : u"?";
}

class LocalizationTest : public testing::Test {
protected:
    void SetUp() override { g_asked.clear(); }
    // The installed callback outlives the test object, so without this a later test that expects
    // Polish defaults would get a callback's answers. It also runs after a failed ASSERT.
    void TearDown() override { SetLocalizationEvent(nullptr); }
};

}

// Every row of the built-in table by its number: the key the callback is asked for and, where the
// text is fixed, the Polish default. A row out of place answers another row's key.
TEST_F(LocalizationTest, EveryRowAnswersItsKeyAndItsDefaultText)
{
    struct Row {
        int id;
        const char* key;
        const char16_t* text;  // null where the words are free
    };
    // The numbers jump from 51 to 55, so a row's index is not its id: the last of the 84 rows has
    // index 83 and id 86.
    const Row rows[] = {
        {0, "common.close", u"Zamknij"},
        {1, "common.name", nullptr},
        {2, "grid.choose_columns", nullptr},
        {3, "grid.export_into_file", nullptr},
        {4, "grid.one_row_list", nullptr},
        {5, "grid.adjust_col_size", nullptr},
        {6, "grid.print", nullptr},
        {7, "grid.selection", nullptr},
        {8, "grid.calc_column", nullptr},
        {9, "grid.calc_columns", nullptr},
        {10, "grid.move_up", nullptr},
        {11, "grid.move_down", nullptr},
        {12, "grid.get_defaults", nullptr},
        {13, "grid.expand_all", nullptr},
        {14, "grid.collapse_all", nullptr},
        {15, "grid.cant_write_file", u"Nie można zapisać pliku. Plik może być używany przez inny program."},
        {16, "editor.too_high_value", u"Zbyt duża wartość.\n\nMaksymalna wartość to %lf"},
        {17, "editor.too_low_value", u"Zbyt mała wartość.\n\nMinimalna wartość to %lf"},
        {18, "warning.ok", u"OK"},
        {19, "warning.cancel", u"Anuluj"},
        {20, "warning.ok_cancel", u"OK|Anuluj"},
        {21, "warning.abort_retry_ignore", u"Porzuć|Ponów|Ignoruj"},
        {22, "warning.yes_no_cancel", u"Tak|Nie|Anuluj"},
        {23, "warning.yes_no", u"Tak|Nie"},
        {24, "warning.retry_cancel", u"Ponów|Anuluj"},
        {25, "warning.fatal_error", u"Błąd Fatalny"},
        {26, "warning.error", u"Błąd"},
        {27, "warning.warning", u"Ostrzeżenie"},
        {28, "warning.message", u"Wiadomość"},
        {29, "warning.question", u"Pytanie"},
        {30, "warning.attention", u"Uwaga"},
        {31, "warning.auto_safe", u"Autozapis - Ulrax"},
        {32, "progress.please_wait", u"Proszę czekać ..."},
        {33, "progress.in_progress", nullptr},
        {34, "progress.break", u"&Przerwij"},
        {35, "download.minutes_left", u"Pozostało %d m %d s"},
        {36, "download.kbytes_downloaded", u"Ściągnięto %d z %d KB"},
        {37, "print.zoom", nullptr},
        {38, "print.page", nullptr},
        {39, "print.index", nullptr},
        {40, "print.index_hint", u"Spis treści|Pokazuje panel ze spisem treści"},
        {41, "print.first_page", u"Pierwsza strona|Wyświetlaj od pierwszej strony"},
        {42, "print.prev_page", u"Poprzednia strona|Wyświetlaj od poprzedniej strony"},
        {43, "print.next_page", u"Następna strona|Wyświetlaj od następnej strony"},
        {44, "print.last_page", u"Ostatnia strona|Wyświetlaj od ostatniej strony"},
        {45, "print.preview", nullptr},
        {46, "print.page_width", nullptr},
        {47, "print.whole_page", nullptr},
        {48, "print.page_range", nullptr},
        {49, "combo.show_menu", nullptr},
        {50, "check.dont_show_again", nullptr},
        {51, "error.out_of_memory", u"Brak dostępnej pamięci."},
        {55, "day.mo", u"Pn"},
        {56, "day.tu", u"Wt"},
        {57, "day.we", u"Śr"},
        {58, "day.th", u"Cz"},
        {59, "day.fr", u"Pt"},
        {60, "day.sa", u"So"},
        {61, "day.su", u"N"},
        {62, "schedule.day_no_short", u"%d. dzień"},
        {63, "schedule.week_no_short", u"%d. tyd."},
        {64, "schedule.week_no_long", u"%d. tydzień"},
        {65, "schedule.month_no_short", u"%d. m-c"},
        {66, "schedule.month_no_long", u"%d. miesiąc"},
        {67, "schedule.quarter_no_short", u"%d. kw."},
        {68, "schedule.quarter_no_long", u"%d. kwartał"},
        {69, "schedule.quarter_year_short", u"%s kw. %d"},
        {70, "month.january", u"Styczeń"},
        {71, "month.february", u"Luty"},
        {72, "month.march", u"Marzec"},
        {73, "month.april", u"Kwiecień"},
        {74, "month.may", u"Maj"},
        {75, "month.june", u"Czerwiec"},
        {76, "month.july", u"Lipiec"},
        {77, "month.august", u"Sierpień"},
        {78, "month.september", u"Wrzesień"},
        {79, "month.october", u"Październik"},
        {80, "month.november", u"Listopad"},
        {81, "month.december", u"Grudzień"},
        {82, "number.first", u"I"},
        {83, "number.second", u"II"},
        {84, "number.third", u"III"},
        {85, "number.fourth", u"IV"},
        {86, "open.open_in_default_app", u"Otwórz w domyślnym programie"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const auto id = static_cast<TextId>(row.id);
        EXPECT_STREQ(GetLocalizationKey(id), row.key);
        if (row.text != nullptr) {
            // Wrapped in a string because EXPECT_STREQ has no form for char16_t, and EXPECT_EQ on
            // two pointers would compare addresses.
            EXPECT_EQ(std::u16string(GetLocalizationText(id)), row.text);
        }
        // Stands outside the condition so that rows with free wording are checked too: their text
        // may change but not be empty.
        EXPECT_NE(*GetLocalizationText(id), u'\0');
    }

    // The first loop ran without a callback and recorded nothing, so the list now receives exactly
    // one key per row.
    SetLocalizationEvent(&answer_empty);
    for (const Row& row : rows)
        GetLocalizationText(static_cast<TextId>(row.id));
    // Must be an ASSERT: with fewer keys than rows, the loop below would index past the end of the
    // list.
    ASSERT_EQ(g_asked.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(g_asked[i], rows[i].key);
}

TEST_F(LocalizationTest, AnInstalledCallbackAnswersEveryTextEvenWithAnEmptyOne)
{
    SetLocalizationEvent(&answer_empty);
    // An empty answer counts as an answer; it is not replaced by the default "Błąd".
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_ERROR)), u"");
    EXPECT_EQ(g_asked, std::vector<std::string>{"warning.error"});

    SetLocalizationEvent(&answer_english);
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_YES_NO)), u"Yes|No");

    SetLocalizationEvent(nullptr);
    EXPECT_EQ(std::u16string(GetLocalizationText(TXT_WARNING_YES_NO)), u"Tak|Nie");
    // Still the two keys from the calls above: the lookup after uninstalling reached no callback.
    EXPECT_EQ(g_asked.size(), 2u);
}

TEST_F(LocalizationTest, KeyAndDefaultFormHandsBackTheDefaultItselfWithoutCallback)
{
    const char16_t caption[] = u"Waga";
    // Compares addresses, so a copy with the same letters would fail. No callback is installed
    // yet, so "Waga" is missing from the keys checked at the end.
    EXPECT_EQ(GetLocalizationText("Waga", caption), caption);

    SetLocalizationEvent(&answer_english);
    EXPECT_EQ(std::u16string(GetLocalizationText("column.weight", caption)), u"?");
    EXPECT_EQ(g_asked, std::vector<std::string>{"column.weight"});
}
