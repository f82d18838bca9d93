// A data file of the data folder opened for bounded binary reads.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "common/file/file_handle.h"

namespace mirrit::travel {

class DataFile {
 public:
  // Opens folder/name for reading; check is_open().
  DataFile(const char* folder, const char* name);

  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool is_open() const { return static_cast<bool>(file_); }

  // Reads exactly `size` bytes into `out`; false when the file ends first
  // or a read fails.
  bool ReadExact(void* out, std::size_t size);

  // Reads up to `room` bytes into `out` and stores the count in *read.
  // False when the file holds more than `room` bytes or a read fails.
  bool ReadAllWithin(void* out, std::size_t room, std::size_t* read);

 private:
  korvan::file::FileHandle file_;
};

// folder + "/" + name.
std::string DataFilePath(const char* folder, const char* name);

}  // namespace mirrit::travel
