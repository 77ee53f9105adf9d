/*
 * Breaks text into lines in two ways and hands it out in chunks. wrap_at_characters works on its
 * own copy, which may grow, because it can add line feeds after break characters or inside a word.
 * wrap_scan never adds a character: it only turns existing ones into blanks or line feeds, and
 * gives up at a word that is too long. Both copies then go through split_copy, which makes the
 * array of lines. The tokenizer is separate and keeps its place in one global, so only one text
 * can be walked at a time.
 */
#include "common/WordWrap.h"

#include "common/CStringCopy.h"
#include "common/ErrorOutput.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

template<typename Char>
std::size_t length_of(const Char* text)
{
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

template<typename Char>
bool contains(const Char* set, Char c)
{
    for (; set != nullptr && *set != 0; ++set) {
        if (*set == c)
            return true;
    }
    return false;
}

// Splits the copy at its line feeds; frees it when the array cannot be had.
template<typename Char>
Char** split_copy(Char* copy, int* count)
{
    int longest = 0;
    Char** lines = line_no_length(count, &longest, copy);
    if (lines == nullptr) {
        std::free(copy);
        *count = 0;
    }
    return lines;
}

template<typename Char>
Char** wrap_at_characters(const Char* text, int width, int* count, const Char* breaks, int spare)
{
    *count = 0;
    if (text == nullptr || *text == 0)
        return nullptr;
    // A width below one would break before every character for ever.
    std::size_t limit = width > 0 ? static_cast<std::size_t>(width) : 1;
    std::size_t extra = spare > 0 ? static_cast<std::size_t>(spare) : 0;
    std::size_t length = length_of(text);
    std::size_t capacity = length + 1 + extra;
    auto* copy = static_cast<Char*>(std::malloc(capacity * sizeof(Char)));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text, (length + 1) * sizeof(Char));

    auto insert_feed = [&](std::size_t at) -> bool {
        // Room is needed for the text, the new line feed and the terminator. Each growth adds the
        // spare characters again, and a failed realloc leaves the old copy valid, wrapped as far
        // as it got.
        if (length + 2 > capacity) {
            std::size_t grown = length + extra + 2;
            auto* bigger = static_cast<Char*>(std::realloc(copy, grown * sizeof(Char)));
            if (bigger == nullptr)
                return false;
            copy = bigger;
            capacity = grown;
        }
        // The extra 1 in the count moves the terminator along with the tail.
        std::memmove(copy + at + 1, copy + at, (length - at + 1) * sizeof(Char));
        copy[at] = '\n';
        ++length;
        return true;
    };

    std::size_t line_start = 0;
    // Column of the last possible break within the current line. 0 means none, so a blank in the
    // first column is not used as a break.
    std::size_t brk = 0;
    for (std::size_t i = 0;; ++i) {
        Char c = copy[i];
        if (c == '\n') {
            line_start = i + 1;
            brk = 0;
            continue;
        }
        // -1 just after a break at the current blank; the blank is then already handled.
        auto column = static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(line_start);
        // A blank is noted before the width test because it will be replaced by the line feed: it
        // may stand one column past the limit and still end a full line.
        if (c == ' ')
            brk = static_cast<std::size_t>(column);
        // The end of the text is exempt, so a line of exactly `limit` characters is not broken
        // there.
        if (column >= static_cast<std::ptrdiff_t>(limit) && c != 0) {
            if (brk > 0 && copy[line_start + brk] == ' ') {
                // "ab cdef" at width 4 gets here on 'd': the blank in column 2 becomes the line
                // feed and the new line starts at 'c', so 'd' is now in column 1.
                copy[line_start + brk] = '\n';
                line_start += brk + 1;
            } else if (brk > 0) {
                // A break character stays on its line and the feed goes in after it: "ab,cdef" at
                // width 4 becomes "ab," and "cdef". The insertion shifts the current character by
                // one, hence the ++i.
                if (!insert_feed(line_start + brk + 1))
                    break;
                line_start += brk + 2;
                ++i;
            } else {
                // With nowhere to break, the word is split at the limit: "abcdef" at width 4
                // becomes "abcd" and "ef".
                if (!insert_feed(line_start + limit))
                    break;
                line_start += limit + 1;
                ++i;
            }
            brk = 0;
            column = static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(line_start);
            c = copy[i];
        }
        // Noted only after the width test, since the character remains on the line and so has to
        // fit within the limit itself.
        if (c != 0 && c != ' ' && contains(breaks, c))
            brk = static_cast<std::size_t>(column);
        if (c == 0)
            break;
    }
    return split_copy(copy, count);
}

// The shared scan of how_many_lines and cut_string_ext; the line count, or 0 when wrapping fails.
int wrap_scan(char* text, int width, int flags)
{
    int lines = *text != '\0' ? 1 : 0;
    int column = 0;
    int candidate_column = 0;
    char* candidate = nullptr;
    // Breaks the line at the last candidate when it has grown past the width.
    auto break_if_long = [&]() {
        if (column <= width)
            return true;
        if (candidate == nullptr)
            return false;
        if ((flags & kWrapMarkBreaks) != 0)
            *candidate = '\n';
        // What follows the candidate is already on the new line. For "aa bb cc" at width 5 the end
        // is at column 8 and the candidate at 5, so "cc" leaves column 2.
        column = column - candidate_column - 1;
        ++lines;
        return true;
    };
    for (char* p = text;; ++p) {
        bool blank = *p == ' ' || *p == '\0';
        if (*p == '\n') {
            if ((flags & kWrapFeedsToBlanks) != 0) {
                *p = ' ';
                blank = true;
            } else if ((flags & kWrapKeepFeeds) != 0) {
                // The line the feed ends must fit too, or it is broken like any other.
                if (!break_if_long() || column > width)
                    return 0;
                column = 0;
                candidate_column = 0;
                candidate = nullptr;
                ++lines;
                // Skips the ++column below, so the character after the feed is in column 0.
                continue;
            } else {
                blank = true;
            }
        }
        if (blank) {
            if (!break_if_long())
                return 0;
            candidate = p;
            candidate_column = column;
        }
        // The stretch since the last blank is already wider than a line, so no later break can
        // help.
        if (column - candidate_column > width)
            return 0;
        if (*p == '\0')
            return lines;
        ++column;
    }
}

}

int how_many_lines(char* text, int width, int flags)
{
    return text != nullptr ? wrap_scan(text, width, flags) : 0;
}

char** cut_string_ext(const char* text, int width, int* count, int flags)
{
    *count = 0;
    char* copy = str_dup(text);
    if (copy == nullptr)
        return nullptr;
    // The result is not needed: when the scan gives up, the breaks made so far stay in the copy
    // and are still split into lines.
    wrap_scan(copy, width, flags);
    return split_copy(copy, count);
}

char** cut_string(const char* text, int width, int* count)
{
    return cut_string_ext(text, width, count, kWrapFeedsToBlanks | kWrapMarkBreaks);
}

char** cut_chr_string(const char* text, int width, int* count, const char* breaks, int spare)
{
    return wrap_at_characters(text, width, count, breaks, spare);
}

char16_t** cut_chr_string(const char16_t* text, int width, int* count, const char16_t* breaks, int spare)
{
    return wrap_at_characters(text, width, count, breaks, spare);
}

void free_cut_string(char** lines)
{
    if (lines != nullptr) {
        // The first line starts at the beginning of the copy, so freeing it frees the text of all
        // lines. Callers must leave lines[0] as it was, and it has to be read before the array is
        // freed.
        std::free(lines[0]);
        std::free(lines);
    }
}

void free_cut_string(char16_t** lines)
{
    if (lines != nullptr) {
        std::free(lines[0]);
        std::free(lines);
    }
}

namespace {

struct WordTokenizer {
    char* start{nullptr};
    char* position{nullptr};
    char saved{'\0'};
    const char* separators{nullptr};
    int max_length{0};
    int cursor{-1};
};

WordTokenizer g_words;

}

void set_word_string(char* text, int max_length, const char* separators, int cursor)
{
    // Neither the text nor the separators are copied, so both must outlive the walk. Saving the
    // first character lets the first get_word_string restore it without a special case.
    g_words = WordTokenizer{text, text, text != nullptr ? *text : '\0', separators, max_length, cursor};
}

char* get_word_string(int* length, int* cursor_offset)
{
    *length = 0;
    *cursor_offset = -1;
    char* chunk = g_words.position;
    if (chunk == nullptr)
        return nullptr;
    // Put back the character the previous chunk's terminator stood on.
    *chunk = g_words.saved;
    // At the end the position stays put, so further calls keep returning an empty chunk of length
    // 0. By then each overwritten character is back; a walk stopped earlier leaves the text cut
    // after its last chunk.
    if (*chunk == '\0')
        return chunk;
    char* end = chunk + 1;
    if (!contains(g_words.separators, *chunk)) {
        while (*end != '\0' && !contains(g_words.separators, *end) &&
               (g_words.max_length <= 0 || end - chunk < g_words.max_length))
            ++end;
    }
    // The next call puts this character back, so a chunk is terminated only until then. "ab,c"
    // with separator "," gives "ab", ",", "c" and then the empty chunk.
    g_words.saved = *end;
    *end = '\0';
    g_words.position = end;
    *length = static_cast<int>(end - chunk);
    // The cursor counts from the start of the whole text: cursor 3 in "ab,c" is offset 0 of the
    // chunk "c".
    int offset = g_words.cursor - static_cast<int>(chunk - g_words.start);
    if (offset >= 0 && offset < *length)
        *cursor_offset = offset;
    return chunk;
}
