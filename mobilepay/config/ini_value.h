// Reading one value from the payment settings file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zenoby {

// Results of ReadIniValue.
inline constexpr int kIniFound = 0;
inline constexpr int kIniNotFound = -1;
inline constexpr int kIniCannotOpen = -2;

// Looks `key` up in the settings file at `path`, which is opened read-only.
//
// The file is read in pieces of at most 79 bytes up to each line feed (a
// longer line is read as several lines); everything from a '#' on is a
// comment; a line is taken as two whitespace-separated words, key and value.
// Keys compare exactly (case included) and the first line whose key matches
// wins: its value, possibly empty, is stored in *value and kIniFound returned.
// Otherwise *value is left unchanged and the result is kIniNotFound, or
// kIniCannotOpen when the file cannot be opened. A null `value` gives
// kIniNotFound.
int ReadIniValue(const std::filesystem::path& path, std::string_view key, std::string* value);

}  // namespace zenoby
