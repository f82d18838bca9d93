// GBK (code page 936) text: conversion to and from UTF-8 through glibc iconv,
// and bounded copies into fixed-size fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvan::text {

// Converts UTF-8 to GBK. Returns nullopt when the input is not valid UTF-8 or
// holds a character GBK cannot represent.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// Converts GBK to UTF-8. Returns nullopt on an invalid or truncated sequence.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// Like the two above, but never fail: what cannot be converted becomes '?'
// and the rest is kept. From UTF-8 one '?' stands for each character GBK
// cannot hold and for each byte that starts no valid UTF-8 character; from
// GBK, for each bad byte. For names, log lines and messages where something
// readable beats nothing.
std::string Utf8ToGbkLossy(std::string_view utf8);
std::string GbkToUtf8Lossy(std::string_view gbk);

// UTF-8 literal to GBK; the literal must be convertible (a programming error
// otherwise, which aborts). For the system's own fixed texts.
std::string Gbk(std::string_view utf8_literal);

// Length of the longest prefix of `gbk` that is at most `max_bytes` long and
// does not end inside a two-byte character.
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t max_bytes);

// Copies GBK text into a field of `field_size` bytes: at most field_size - 1
// bytes, cut at a character boundary, always zero-terminated; the rest of the
// field is left as it was. Stops at an embedded zero byte. Returns the number
// of text bytes written. A field_size of 0 writes nothing.
std::size_t CopyGbkField(char* field, std::size_t field_size, std::string_view gbk);

// Text of a zero-terminated field of at most `field_size` bytes (never reads
// past the field even when it holds no terminator).
std::string_view FieldText(const char* field, std::size_t field_size);

}  // namespace korvan::text
