// The receipt file `print.txt` in the host folder, written line by line.
#pragma once

#include <filesystem>
#include <string_view>

namespace zenoby {

inline constexpr char kReceiptFileName[] = "print.txt";

// Replaces the file at `path` with an empty one. Errors are ignored: the
// lines that follow then try to create it themselves.
void CreateReceiptFile(const std::filesystem::path& path);

// Appends `text` to the file at `path`, creating it when missing. A line that
// cannot be written is skipped; returns false in that case.
bool AppendReceiptLine(const std::filesystem::path& path, std::string_view text);

}  // namespace zenoby
