#pragma once
// Typed values out of the XML reader's nodes (Xml_Tree.h): of a node's value or of an attribute
// found by name or by name id. Numbers read as "%d" and "%lf" do: a number followed by other
// characters gives the number; a text without one gives 0 from the getters without a default and
// the default from the others. Heap copies are freed with free().

#include <cstdint>

class KvBuff;
class TDateTime;
class Xml_Tree_Node;
struct KvStr;

int get_int(const char* text);
int get_int(const Xml_Tree_Node* node);
int get_int(const Xml_Tree_Node* node, const char* name, int fallback);
int get_int(const Xml_Tree_Node* node, int id, int fallback);
// The attribute read as hexadecimal; 0 when missing.
std::uint64_t get_int64_from_hex(const Xml_Tree_Node* node, const char* name);
std::uint64_t get_int64_from_hex(const Xml_Tree_Node* node, int id);
double get_double(const Xml_Tree_Node* node);
double get_double(const char* text);
double get_double(const Xml_Tree_Node* node, const char* name, double fallback);
double get_double(const Xml_Tree_Node* node, int id, double fallback);
// True exactly for "true"; false for null.
bool get_bool(const char* text);
// A new buffer (the caller's) with the base64 bytes of the node's value; empty without one.
KvBuff* get_mime_cdata(const Xml_Tree_Node* node);

// The attribute's own text converted in place from UTF-8 to Windows-1250; null when missing.
char* str_utf(Xml_Tree_Node* node, const char* name);
char* str_utf(Xml_Tree_Node* node, int id);
// The same, as a heap copy.
char* strdup_utf_atn(Xml_Tree_Node* node, const char* name);
char* strdup_utf(Xml_Tree_Node* node, int id);
// The text converted in place, as a heap copy; null gives null.
char* str_dup_utf(char* text);
// A heap copy of the attribute, unconverted; null when missing.
char* str_dup_xml(const Xml_Tree_Node* node, int id);
// A heap copy without carriage returns, each line feed written as CR LF; null gives null.
char* str_dup_0D(const char* text);
// The same, then converted from UTF-8 to Windows-1250.
char* str_dup_utf_0D(const char* text);
// `out` set to str_dup_utf_0D of the text.
void utf_to_kvstr(KvStr& out, const char* text);
// The same from the attribute; `out` stays as it is when the attribute is missing or empty.
void utf_to_kvstr(KvStr& out, const Xml_Tree_Node* node, int id);
// "0" and "1" for the booleans from first to last inclusive (at most 100), in the next slot of
// the format ring.
const char* bools_to_str(const bool* first, const bool* last);
// Sets the booleans from first on, while text and range last, to true for any character but
// '0'; they stay as they are when the attribute is missing.
void str_to_bools(const Xml_Tree_Node* node, int id, bool* first, bool* last);
// The attribute read as a date and time in the platform's format settings; today at midnight
// when it is missing or no date.
void read_date_time(TDateTime& out, const Xml_Tree_Node* node, int id);
