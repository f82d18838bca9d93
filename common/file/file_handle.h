// An open C stream that is closed when its handle goes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <utility>

namespace korvan::file {

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(std::FILE* file) : file_(file) {}
  // fopen(path, mode); an empty handle when it fails (errno says why).
  static FileHandle Open(const std::filesystem::path& path, const char* mode) {
    return FileHandle(std::fopen(path.c_str(), mode));
  }
  ~FileHandle() { reset(); }
  FileHandle(FileHandle&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.file_, nullptr));
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  explicit operator bool() const { return file_ != nullptr; }
  std::FILE* get() const { return file_; }
  // Closes the stream held (if any) and holds `file` instead.
  void reset(std::FILE* file = nullptr) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = file;
  }
  // Closes now, for writers: false when nothing was open or when the close
  // (which writes what is still buffered) failed.
  bool Close() { return file_ != nullptr && std::fclose(std::exchange(file_, nullptr)) == 0; }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace korvan::file
