/*
 * Looks up display texts by id or by key. One constant table pairs each id with a key and a Polish
 * default, and one global callback decides where a text comes from. While the callback is set,
 * both text lookups ask it by key; otherwise they answer the table's default or the caller's
 * fallback. The key and default accessors read the table alone, so they give the same answer
 * whatever is installed.
 */
#include "common/Localization.h"

#include <cassert>

namespace {

// Both pointers refer to string literals, which live as long as the program, so a key or default
// handed out is never freed and stays valid.
struct TextRow {
    const char* key;
    const char16_t* text;
};

// The row position is the id, so the order here must follow TextId exactly: TXT_DAY_MO is 55 and
// "day.mo" has to be row 55. A row too many does not compile, but a missing one does: the rows
// after it shift and the last is left with null pointers. Texts with % placeholders or |
// separators are handed out raw; splitting and formatting is left to the caller.
constexpr TextRow kTexts[TXT_COUNT] = {
    {"common.close", u"Zamknij"},
    {"common.name", u"Nazwa"},
    {"grid.choose_columns", u"Wybierz kolumny"},
    {"grid.export_into_file", u"Eksportuj do pliku"},
    {"grid.one_row_list", u"Lista jednowierszowa"},
    {"grid.adjust_col_size", u"Dopasuj szerokość kolumn"},
    {"grid.print", u"Drukuj"},
    {"grid.selection", u"Zaznaczenie"},
    {"grid.calc_column", u"Przelicz kolumnę"},
    {"grid.calc_columns", u"Przelicz kolumny"},
    {"grid.move_up", u"Przesuń w górę"},
    {"grid.move_down", u"Przesuń w dół"},
    {"grid.get_defaults", u"Przywróć domyślne"},
    {"grid.expand_all", u"Rozwiń wszystko"},
    {"grid.collapse_all", u"Zwiń wszystko"},
    {"grid.cant_write_file", u"Nie można zapisać pliku. Plik może być używany przez inny program."},
    {"editor.too_high_value", u"Zbyt duża wartość.\n\nMaksymalna wartość to %lf"},
    {"editor.too_low_value", u"Zbyt mała wartość.\n\nMinimalna wartość to %lf"},
    {"warning.ok", u"OK"},
    {"warning.cancel", u"Anuluj"},
    {"warning.ok_cancel", u"OK|Anuluj"},
    {"warning.abort_retry_ignore", u"Porzuć|Ponów|Ignoruj"},
    {"warning.yes_no_cancel", u"Tak|Nie|Anuluj"},
    {"warning.yes_no", u"Tak|Nie"},
    {"warning.retry_cancel", u"Ponów|Anuluj"},
    {"warning.fatal_error", u"Błąd Fatalny"},
    {"warning.error", u"Błąd"},
    {"warning.warning", u"Ostrzeżenie"},
    {"warning.message", u"Wiadomość"},
    {"warning.question", u"Pytanie"},
    {"warning.attention", u"Uwaga"},
    {"warning.auto_safe", u"Autozapis - Ulrax"},
    {"progress.please_wait", u"Proszę czekać ..."},
    {"progress.in_progress", u"W toku"},
    {"progress.break", u"&Przerwij"},
    {"download.minutes_left", u"Pozostało %d m %d s"},
    {"download.kbytes_downloaded", u"Ściągnięto %d z %d KB"},
    {"print.zoom", u"Powiększenie"},
    {"print.page", u"Strona"},
    {"print.index", u"Spis treści"},
    {"print.index_hint", u"Spis treści|Pokazuje panel ze spisem treści"},
    {"print.first_page", u"Pierwsza strona|Wyświetlaj od pierwszej strony"},
    {"print.prev_page", u"Poprzednia strona|Wyświetlaj od poprzedniej strony"},
    {"print.next_page", u"Następna strona|Wyświetlaj od następnej strony"},
    {"print.last_page", u"Ostatnia strona|Wyświetlaj od ostatniej strony"},
    {"print.preview", u"Podgląd wydruku"},
    {"print.page_width", u"Szerokość strony"},
    {"print.whole_page", u"Cała strona"},
    {"print.page_range", u"Zakres stron"},
    {"combo.show_menu", u"Wysuń menu"},
    {"check.dont_show_again", u"Nie pokazuj więcej komunikatu"},
    {"error.out_of_memory", u"Brak dostępnej pamięci."},
    {"common.reserved_52", u""},
    {"common.reserved_53", u""},
    {"common.reserved_54", u""},
    {"day.mo", u"Pn"},
    {"day.tu", u"Wt"},
    {"day.we", u"Śr"},
    {"day.th", u"Cz"},
    {"day.fr", u"Pt"},
    {"day.sa", u"So"},
    {"day.su", u"N"},
    {"schedule.day_no_short", u"%d. dzień"},
    {"schedule.week_no_short", u"%d. tyd."},
    {"schedule.week_no_long", u"%d. tydzień"},
    {"schedule.month_no_short", u"%d. m-c"},
    {"schedule.month_no_long", u"%d. miesiąc"},
    {"schedule.quarter_no_short", u"%d. kw."},
    {"schedule.quarter_no_long", u"%d. kwartał"},
    {"schedule.quarter_year_short", u"%s kw. %d"},
    {"month.january", u"Styczeń"},
    {"month.february", u"Luty"},
    {"month.march", u"Marzec"},
    {"month.april", u"Kwiecień"},
    {"month.may", u"Maj"},
    {"month.june", u"Czerwiec"},
    {"month.july", u"Lipiec"},
    {"month.august", u"Sierpień"},
    {"month.september", u"Wrzesień"},
    {"month.october", u"Październik"},
    {"month.november", u"Listopad"},
    {"month.december", u"Grudzień"},
    {"number.first", u"I"},
    {"number.second", u"II"},
    {"number.third", u"III"},
    {"number.fourth", u"IV"},
    {"open.open_in_default_app", u"Otwórz w domyślnym programie"},
};

// Null selects the defaults. It is read on each lookup, so a change takes effect from the next
// call, while texts fetched earlier stay as they were.
LocalizationEvent g_callback = nullptr;

}

void SetLocalizationEvent(LocalizationEvent callback) { g_callback = callback; }

const char16_t* GetLocalizationText(TextId id)
{
    // TXT_COUNT itself is outside the table. With NDEBUG the check disappears, so a valid id is a
    // precondition and not something callers can probe for.
    assert(id >= 0 && id < TXT_COUNT && "callers pass only the ids of the table");
    const TextRow& row = kTexts[id];
    return g_callback != nullptr ? g_callback(row.key) : row.text;
}

// Serves keys that need not have a row here. The fallback is not looked at while a callback is
// installed, and without one the key is not looked at.
const char16_t* GetLocalizationText(const char* key, const char16_t* fallback)
{
    return g_callback != nullptr ? g_callback(key) : fallback;
}

const char* GetLocalizationKey(TextId id)
{
    assert(id >= 0 && id < TXT_COUNT);
    return kTexts[id].key;
}

// Lets a caller reach the Polish text even while a callback is installed, for instance to pass it
// on as a fallback.
const char16_t* GetLocalizationDefault(TextId id)
{
    assert(id >= 0 && id < TXT_COUNT);
    return kTexts[id].text;
}
