// Fingerprints of what an accuracy test or benchmark read: the rendered
// documents with their truth, each file of the data folder, and the results
// per document. Two logs from different machines then show at once whether
// the inputs differ or the engine read the same inputs differently.
//
// The hash is 64-bit FNV-1a; each item added is preceded by its length, so
// ("ab","c") and ("a","bc") differ. Lines printed read
//   fingerprint <what>: <16 hex digits> (<items> items, <bytes> bytes)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvan::testing {

class Fingerprint {
 public:
  // One item: its length, then its bytes.
  Fingerprint& Add(std::string_view bytes);
  Fingerprint& Add(const void* data, std::size_t size);
  // A whole file's bytes as one item; an unreadable file adds a marker item
  // that no file's content gives and returns false.
  bool AddFile(const std::filesystem::path& path);

  std::uint64_t value() const { return hash_; }
  std::string Hex() const;
  // "fingerprint <what>: <hex> (<items> items, <bytes> bytes)"
  std::string Line(std::string_view what) const;
  // Prints Line(what) on stdout.
  void Print(std::string_view what) const;

 private:
  void Mix(const void* data, std::size_t size);

  std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a 64 offset basis
  std::uint64_t items_ = 0;
  std::uint64_t bytes_ = 0;
};

// Prints one fingerprint per regular file under `folder` (sorted by relative
// path, so the order is the same everywhere), then one for the whole folder
// (names and contents), as "<what>/<file>" and "<what>". Answers the whole
// folder's fingerprint.
Fingerprint PrintFolderFingerprints(std::string_view what, const std::filesystem::path& folder);

}  // namespace korvan::testing
