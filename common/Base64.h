#pragma once
// Base64 of RFC 4648 ("A-Z a-z 0-9 + /", '=' pads), without line breaks.

class KvBuff;

// A new buffer, owned by the caller, with the text of the bytes (no terminator).
KvBuff* base64_encode(const void* bytes, unsigned int count);
// A new buffer, owned by the caller, with the bytes of at most `count` characters of text. The
// decoding stops at the first character outside the alphabet ('=', a blank, a line break ...);
// a group of two or three characters left at the end gives one or two bytes, a single one none.
KvBuff* base64_decode(const char* text, unsigned int count);
