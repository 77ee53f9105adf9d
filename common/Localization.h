#pragma once
// The library's own texts: each has a dotted ASCII key and a built-in Polish default. While a text
// callback is installed, every text comes from it, even an empty one; without one the defaults
// apply.

// The built-in texts; the value is the row of the table.
enum TextId : int {
    TXT_COMMON_CLOSE = 0,
    TXT_COMMON_NAME,
    TXT_GRID_CHOOSE_COLUMNS,
    TXT_GRID_EXPORT_INTO_FILE,
    TXT_GRID_ONE_ROW_LIST,
    TXT_GRID_ADJUST_COL_SIZE,
    TXT_GRID_PRINT,
    TXT_GRID_SELECTION,
    TXT_GRID_CALC_COLUMN,
    TXT_GRID_CALC_COLUMNS,
    TXT_GRID_MOVE_UP,
    TXT_GRID_MOVE_DOWN,
    TXT_GRID_GET_DEFAULTS,
    TXT_GRID_EXPAND_ALL,
    TXT_GRID_COLLAPSE_ALL,
    TXT_GRID_CANT_WRITE_FILE,
    TXT_EDITOR_TOO_HIGH_VALUE,
    TXT_EDITOR_TOO_LOW_VALUE,
    TXT_WARNING_OK,
    TXT_WARNING_CANCEL,
    TXT_WARNING_OK_CANCEL,
    TXT_WARNING_ABORT_RETRY_IGNORE,
    TXT_WARNING_YES_NO_CANCEL,
    TXT_WARNING_YES_NO,
    TXT_WARNING_RETRY_CANCEL,
    TXT_WARNING_FATAL_ERROR,
    TXT_WARNING_ERROR,
    TXT_WARNING_WARNING,
    TXT_WARNING_MESSAGE,
    TXT_WARNING_QUESTION,
    TXT_WARNING_ATTENTION,
    TXT_WARNING_AUTO_SAFE,
    TXT_PROGRESS_PLEASE_WAIT,
    TXT_PROGRESS_IN_PROGRESS,
    TXT_PROGRESS_BREAK,
    TXT_DOWNLOAD_MINUTES_LEFT,
    TXT_DOWNLOAD_KBYTES_DOWNLOADED,
    TXT_PRINT_ZOOM,
    TXT_PRINT_PAGE,
    TXT_PRINT_INDEX,
    TXT_PRINT_INDEX_HINT,
    TXT_PRINT_FIRST_PAGE,
    TXT_PRINT_PREV_PAGE,
    TXT_PRINT_NEXT_PAGE,
    TXT_PRINT_LAST_PAGE,
    TXT_PRINT_PREVIEW,
    TXT_PRINT_PAGE_WIDTH,
    TXT_PRINT_WHOLE_PAGE,
    TXT_PRINT_PAGE_RANGE,
    TXT_COMBO_SHOW_MENU,
    TXT_CHECK_DONT_SHOW_AGAIN,
    TXT_ERROR_OUT_OF_MEMORY,
    // Rows 52 to 54 are not used by any caller.
    TXT_RESERVED_52,
    TXT_RESERVED_53,
    TXT_RESERVED_54,
    TXT_DAY_MO,
    TXT_DAY_TU,
    TXT_DAY_WE,
    TXT_DAY_TH,
    TXT_DAY_FR,
    TXT_DAY_SA,
    TXT_DAY_SU,
    TXT_SCHEDULE_DAY_NO_SHORT,
    TXT_SCHEDULE_WEEK_NO_SHORT,
    TXT_SCHEDULE_WEEK_NO_LONG,
    TXT_SCHEDULE_MONTH_NO_SHORT,
    TXT_SCHEDULE_MONTH_NO_LONG,
    TXT_SCHEDULE_QUARTER_NO_SHORT,
    TXT_SCHEDULE_QUARTER_NO_LONG,
    TXT_SCHEDULE_QUARTER_YEAR_SHORT,
    TXT_MONTH_JANUARY,
    TXT_MONTH_FEBRUARY,
    TXT_MONTH_MARCH,
    TXT_MONTH_APRIL,
    TXT_MONTH_MAY,
    TXT_MONTH_JUNE,
    TXT_MONTH_JULY,
    TXT_MONTH_AUGUST,
    TXT_MONTH_SEPTEMBER,
    TXT_MONTH_OCTOBER,
    TXT_MONTH_NOVEMBER,
    TXT_MONTH_DECEMBER,
    TXT_NUMBER_FIRST,
    TXT_NUMBER_SECOND,
    TXT_NUMBER_THIRD,
    TXT_NUMBER_FOURTH,
    TXT_OPEN_OPEN_IN_DEFAULT_APP,
    TXT_COUNT
};
static_assert(TXT_DAY_MO == 55 && TXT_OPEN_OPEN_IN_DEFAULT_APP == 86);

// Answers the text of an 8-bit key as NUL-terminated UTF-16; it keeps the text, which the caller
// copies at once. It answers an empty text for a key it does not know.
using LocalizationEvent = const char16_t* (*)(const char* key);

// Installs the callback, replacing any earlier one; null returns to the built-in defaults.
void SetLocalizationEvent(LocalizationEvent callback);
// The callback's text for the row's key, or the row's default without a callback.
const char16_t* GetLocalizationText(TextId id);
// The callback's text for the key, or, without a callback, `fallback` itself (the same pointer).
const char16_t* GetLocalizationText(const char* key, const char16_t* fallback);
// The key of a row.
const char* GetLocalizationKey(TextId id);
// The built-in default text of a row, whatever the callback answers.
const char16_t* GetLocalizationDefault(TextId id);
