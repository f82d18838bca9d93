// A data file of the data folder opened for bounded binary reads.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace mirrit::travel {

class DataFile {
 public:
  // Opens folder/name for reading; check is_open().
  DataFile(const char* folder, const char* name);

  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool is_open() const { return file_ != nullptr; }

  // Reads exactly `size` bytes into `out`; false when the file ends first
  // or a read fails.
  bool ReadExact(void* out, std::size_t size);

  // Reads up to `room` bytes into `out` and stores the count in *read.
  // False when the file holds more than `room` bytes or a read fails.
  bool ReadAllWithin(void* out, std::size_t room, std::size_t* read);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

// folder + "/" + name.
std::string DataFilePath(const char* folder, const char* name);

}  // namespace mirrit::travel
