#pragma once
// Word wrap of NUL-terminated texts and a chunk tokenizer. Wrapped lines come back as a malloc'd
// array of line starts inside one malloc'd copy of the text; free them with free_cut_string.

// Wrap flags: line feeds become blanks; the blank chosen as a break becomes a line feed; line
// feeds are kept as forced line ends.
constexpr int kWrapFeedsToBlanks = 1;
constexpr int kWrapMarkBreaks = 2;
constexpr int kWrapKeepFeeds = 4;

// Lines after wrapping the text to `width` characters; 0 when a word is too long or the text is
// empty. Changes the text only under flags 1 and 2.
int how_many_lines(char* text, int width, int flags);
// The lines of a wrapped copy; wrapping stops where a word is too long. Null for a null text.
char** cut_string_ext(const char* text, int width, int* count, int flags);
char** cut_string(const char* text, int width, int* count);
// The lines of a copy wrapped at blanks, after break characters, or by force inside a word; the
// copy has `spare` characters of room more. Null (count 0) for a null or empty text.
char** cut_chr_string(const char* text, int width, int* count, const char* breaks, int spare);
char16_t** cut_chr_string(const char16_t* text, int width, int* count, const char16_t* breaks, int spare);
void free_cut_string(char** lines);
void free_cut_string(char16_t** lines);

// Starts handing out the text in chunks: each separator alone, or a run of other characters of
// at most `max_length` (0: any length). The text is changed while it is walked.
void set_word_string(char* text, int max_length, const char* separators, int cursor);
// The next chunk, terminated; its length (0 at the end) and the cursor's offset inside it (-1 when
// outside) go to the out-parameters.
char* get_word_string(int* length, int* cursor_offset);
