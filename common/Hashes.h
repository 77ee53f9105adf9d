#pragma once
// FNV-1 style hashes (multiply by the 32-bit prime, then XOR) of 8-bit and UTF-16 texts. The
// 64-bit family uses the same prime and basis widened, not the 64-bit FNV constants. A null text
// hashes as an empty one.

#include <cstdint>

// The hash of an empty text, and the start of every 32-bit hash.
extern const std::uint32_t empty_hash;

// Over the visible characters only: bytes 0x21 to 0x7F; UTF-16 units above 0x20 except U+00B7.
std::uint32_t calc_hash(const char* text);
std::uint32_t calc_hash(const char16_t* text);
std::uint32_t calc_hash__(std::uint32_t h, const char* text);
std::uint32_t calc_hash__(std::uint32_t h, const char16_t* text);
std::uint32_t calc_hash_hash(const char* first, const char* second);
// As calc_hash over lower-case characters.
std::uint32_t calc_ihash(const char* text);
std::uint32_t calc_ihash(const char16_t* text);
std::uint32_t calc_ihash__(std::uint32_t h, const char* text);
std::uint32_t calc_ihash__(std::uint32_t h, const char16_t* text);
// Over every character.
std::uint32_t calc_add_hash(std::uint32_t h, const char* text);
std::uint32_t calc_add_hash(std::uint32_t h, const char16_t* text);
std::uint32_t calc_add_hash(std::uint32_t h, std::uint32_t value);
std::uint32_t calc_add_ihash(std::uint32_t h, const char* text);
std::uint32_t calc_add_ihash(std::uint32_t h, const char16_t* text);

std::uint64_t calc_hash64(const char* text);
std::uint64_t calc_hash64(const char16_t* text);
std::uint64_t calc_hash64_lower(const char* text);
std::uint64_t calc_hash64_lower(const char16_t* text);
std::uint64_t calc_hash_hash64(const char* first, const char* second);
std::uint64_t calc_hash_hash64(const char16_t* first, const char16_t* second);
std::uint64_t calc_add_hash64(std::uint64_t h, const char* text);
std::uint64_t calc_add_hash64(std::uint64_t h, const char16_t* text);
// Both zeros hash alike.
std::uint64_t calc_add_hash64(std::uint64_t h, double value);
std::uint64_t calc_add_hash64(std::uint64_t h, bool value);
