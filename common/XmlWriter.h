#pragma once
// The library's XML writer: one process-wide document at a time, written by free functions into
// one open sink (a plain file, a packed file behind its KV_HEADER, or a KvBuff). Element and
// attribute names are ids, resolved through a names table or a callback; an id the table does
// not hold writes no name. Text is escaped and written in the document's encoding:
//   "none"        the Windows-1250 bytes unchanged;
//   "iso-8859-2"  the six Polish letters that differ moved to their ISO 8859-2 bytes;
//   "utf-8"       UTF-8 of the Windows-1250 text.
// Writes without an open sink are dropped; errors of single writes are not reported.
//
// The indentation level is process-wide, starts at 0 and is never reset: each document pairs its
// starts and stops. A new line is a line feed and two blanks per level.

#include "common/KV_HEADER.h"

#include <cstdint>

class UnicodeString;

// The document encoding, shared with the reader (Xml_Tree.h).
enum ENCD_type : int { ENCD_NONE = 0, ENCD_ISO_8859_2 = 1, ENCD_UTF_8 = 2 };
// 1: CR LF in text becomes "<br/>"; otherwise carriage returns are dropped.
enum XML_NL_type : int { XML_NL_DROP_CR = 0, XML_NL_BR = 1 };

// One entry of a names table sorted by name without case. entry[j].position is where the entry
// with the id j stands, so the same array serves lookups by name and by id.
struct XML_NAME_ID {
    std::int32_t id;
    std::int32_t position;
    const char* name;  // kept alive by the caller

    // stricmp of the two entries' names, for qsort.
    static int compare(const void* a, const void* b);
};

// A new table (release with delete[]) of the names; null for a count below 1.
XML_NAME_ID* prepare_names_tbl(const char** names, int count);
// The id of the name, or -1.
int xml_bsearch_i(const char* name, const XML_NAME_ID* table, unsigned long long count);
// The name of the id through the table; null for an id the table does not hold.
const char* xml_name_of(int id, const XML_NAME_ID* table, int count);

// Set before opening a sink: the prolog names it.
void set_encoding_type(ENCD_type encoding);
ENCD_type get_encoding_type();
// "none", "iso-8859-2" or "utf-8".
const char* encoding_name(ENCD_type encoding);

// Opens the file (created or cut) as the sink and writes the prolog. Names come from `nameOf`
// when given, else from a table of `names`. False, and nothing changed, when it cannot open.
bool xml_open_file_for_save(const char16_t* fileName, const char** names, int count, const char* (*nameOf)(int),
                            XML_NL_type newlineMode);
// Opens a packed file with a header of the type, version and kind (and the description wrapped
// into its lines) as the sink; the document follows the header and is packed on close.
bool xml_open_file_for_kvzip_save(const char16_t* fileName, KVFL_type type, const char** names, int count,
                                  const char* kind, const char* description, int version);
// Takes new names and a newline mode and writes the prolog to the open sink.
void xml_initialize(const char** names, int count, const char* (*nameOf)(int), XML_NL_type newlineMode);
// Releases the names; saves and closes a file sink (a buffer keeps its text); no sink after.
void xml_close_file();
void xml_free_buffer_for_save();
// The indentation level now.
int xml_level();

// printf-formatted text, its characters only.
void xml_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void xml_put(char c);
// The escaped text in the document's encoding; nothing for null.
void xml_txt(const char* text);
// The text's bytes as they are.
void xml_txt_raw(const char* text);
// The escaped text in double quotes.
void xml_txt_ap(const char* text);
// The escaped text and a line feed; nothing for null or empty text.
void xml_txt_nl(const char* text);
void xml_txt_apnl(const char* text);

// New line, "<name>"; the level goes up.
void elem_start(int id);
// The level goes down; new line, "</name>".
void elem_stop(int id);
// "</name>" right after the text; the level goes down.
void elem_stop_txt(int id);
// New line, "<name" and the attributes: pairs of an int id and a const char* value, ended by
// the id -1. The level goes up.
void elem_arg_start(int id, ...);
// The same, then ">".
void elem_start_end_arg(int id, ...);
// " name=" and the value in double quotes.
void elem_arg(int attrId, const char* value);
// The value in Windows-1250.
void welem_arg(int attrId, const UnicodeString& value);
void elem_arg_end();
// "/>"; the level goes down.
void elem_arg_end_stop();
// New line, "<name", the attributes, "/>"; the level stays.
void elem_start_stop_arg(int id, ...);
// New line, "<name>", the escaped text, "</name>".
void elem_start_stop_txt(int id, const char* text);
void elem_start_stop_txt(int id, const UnicodeString& text);
// New line and a CDATA section of the text in the document's encoding, unescaped. A "]]>" in
// the text splits it into adjacent sections, which the reader joins again.
void elem_cdata(const char* text);
// New line and a CDATA section of the base64 of the bytes.
void elem_mime_cdata(const unsigned char* data, unsigned int length);
