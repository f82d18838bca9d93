/*
 * Reads whole files in 64 KiB chunks, so the length need not be known beforehand, and writes them
 * in one call; failures come back as nullopt or false.
 */
#include "recognition/shared/file_bytes.h"

#include <cstdio>

#include "common/file/file_handle.h"

namespace mirrit::shared {
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::size_t max_size) {
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    if (got > 0) {
      // Checked before the append, so the vector never exceeds max_size; a file of exactly that
      // size passes.
      if (bytes.size() + got > max_size) return std::nullopt;
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (got < sizeof chunk) break;
  }
  // A short read means end of file or an error; without this test a partial read would pass for
  // the whole file.
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "wb");
  if (!file) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  // Buffered bytes may be written only at closing, so its result counts too.
  return file.Close();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace mirrit::shared
