/*
 * Keeps a running 64-bit FNV-1a hash over a sequence of items, with counts of items and bytes
 * beside it. Each Add mixes in a length and then the content, so both the order of items and the
 * borders between them affect the result.
 */
#include "common/testing/fingerprint.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

namespace korvan::testing {

void Fingerprint::Mix(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash_ ^= p[i];
    hash_ *= 1099511628211ull;  // FNV-1a 64 prime
  }
}

Fingerprint& Fingerprint::Add(const void* data, std::size_t size) {
  // The length in a fixed byte order, so the hash does not depend on the host.
  unsigned char length[8];
  // Lowest byte first: a size of 258 gives 2, 1 and six zeros.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (8 * i));
  // Without the length, "ab" then "c" would hash the same as "a" then "bc".
  Mix(length, sizeof length);
  Mix(data, size);
  ++items_;
  bytes_ += size;
  return *this;
}

Fingerprint& Fingerprint::Add(std::string_view bytes) { return Add(bytes.data(), bytes.size()); }

bool Fingerprint::AddFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> content;
  if (in) {
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.bad()) {
      Add(content.data(), content.size());
      return true;
    }
  }
  // A length no file can have marks the unreadable file.
  const unsigned char marker[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  Mix(marker, sizeof marker);
  // The unreadable file counts as an item but adds no bytes.
  ++items_;
  return false;
}

std::string Fingerprint::Hex() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash_);
  return text;
}

std::string Fingerprint::Line(std::string_view what) const {
  char counts[64];
  std::snprintf(counts, sizeof counts, " (%" PRIu64 " items, %" PRIu64 " bytes)", items_, bytes_);
  return "fingerprint " + std::string(what) + ": " + Hex() + counts;
}

void Fingerprint::Print(std::string_view what) const {
  std::printf("%s\n", Line(what).c_str());
  std::fflush(stdout);
}

Fingerprint PrintFolderFingerprints(std::string_view what, const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Paths relative to the folder keep its location out of the hash.
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder));
  }
  std::sort(files.begin(), files.end());
  Fingerprint whole;
  for (const auto& file : files) {
    Fingerprint one;
    one.AddFile(folder / file);
    one.Print(std::string(what) + "/" + file.generic_string());
    // The name is an item of its own, so renaming a file changes the total, and each file counts
    // as two items there.
    whole.Add(file.generic_string());
    whole.AddFile(folder / file);
  }
  // An error ends the walk early; mixing in its message sets a partial listing apart from a
  // complete one.
  if (ec) whole.Add("unreadable folder: " + ec.message());
  whole.Print(what);
  return whole;
}

}  // namespace korvan::testing
