// The raw-answer file `ans.txt` in the host folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace zenoby {

inline constexpr char kAnswerFileName[] = "ans.txt";

// Writes `text` at the start of the file at `path`, creating it when missing.
// The file is not truncated: bytes beyond a shorter text keep their earlier
// content, which readers of the file have always seen. Returns 0, or -1 when
// the file cannot be opened or written.
int WriteAnswerFile(const std::filesystem::path& path, std::string_view text);

}  // namespace zenoby
