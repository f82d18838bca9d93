// The open info.inf and the folders card files are looked up in.
//
// The file stays open from Open() to Close(); every lookup reads it again from
// the start, so each one sees the file as it is now. Reads are bounded: a file
// longer than kMaxInfoFileSize is refused.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "common/file/file_handle.h"

namespace ostrel {

constexpr std::size_t kMaxInfoFileSize = 4 * 1024 * 1024;

// Folder holding the installation's card files: OSTREL_DATFILES when set and
// not empty, else "datfiles" beside the library.
std::filesystem::path DataFolder();

// Fallback folder used when a file is not in DataFolder().
std::filesystem::path SystemDataFolder();

class InfoFile {
 public:
  InfoFile() = default;
  InfoFile(const InfoFile&) = delete;
  InfoFile& operator=(const InfoFile&) = delete;

  // Opens info.inf from DataFolder(), else from SystemDataFolder(), replacing
  // any file opened before. Answers true when a file is open.
  bool Open();
  void Close();
  bool IsOpen() const { return static_cast<bool>(file_); }

  // The whole file, read from its start; nullopt when none is open, on a read
  // error or when it is too long.
  std::optional<std::string> Contents() const;

 private:
  korvan::file::FileHandle file_;
};

// Reads a whole file (at most max_size bytes); nullopt when it cannot be read
// or is longer.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t max_size);

}  // namespace ostrel
