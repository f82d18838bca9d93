/*
 * Packs tagged byte sections into one buffer and takes them out again. The layout is a magic, a
 * section count and a zero word, then one directory entry per section (tag, offset, size), then
 * the data back to back. Parse checks the whole directory before an object exists, so Section can
 * hand out views without further bounds checks. The writer applies matching tag rules in Add, and
 * Bytes lays the sections out.
 */
#include "recognition/shared/trained_file.h"

#include <algorithm>
#include <cstring>

#include "recognition/shared/file_bytes.h"

namespace mirrit::shared {
namespace {

// Lowest byte first, whatever the machine's byte order or the pointer's alignment; the casts keep
// the shift by 24 out of signed int.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string TagText(const std::uint8_t* p) {
  // A tag of full width has no terminating zero, so the field size ends the scan.
  std::size_t n = 0;
  while (n < kTrainedTagSize && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

std::optional<TrainedFile> TrainedFile::Read(const std::string& path) {
  auto bytes = ReadFileBytes(path, kTrainedMaxFileSize);
  if (!bytes) return std::nullopt;
  return Parse(std::move(*bytes));
}

std::optional<TrainedFile> TrainedFile::Parse(std::vector<std::uint8_t> bytes) {
  // The size is tested first, so the magic and the count at byte 8 lie inside the buffer.
  if (bytes.size() < kTrainedHeaderSize || std::memcmp(bytes.data(), kTrainedMagic, sizeof kTrainedMagic) != 0)
    return std::nullopt;
  const std::uint32_t count = ReadU32(bytes.data() + 8);
  if (count > kTrainedMaxSections) return std::nullopt;
  const std::size_t data_start = kTrainedHeaderSize + count * kTrainedDirectoryEntrySize;
  if (bytes.size() < data_start) return std::nullopt;
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = bytes.data() + kTrainedHeaderSize + i * kTrainedDirectoryEntrySize;
    Entry entry{TagText(e), ReadU32(e + 8), ReadU32(e + 12)};
    // The offset is checked before the subtraction, which could otherwise wrap; comparing this way
    // also avoids an overflowing offset + size.
    if (entry.tag.empty() || entry.offset < data_start || entry.offset > bytes.size() ||
        entry.size > bytes.size() - entry.offset)
      return std::nullopt;
    for (const Entry& other : entries)
      if (other.tag == entry.tag) return std::nullopt;
    entries.push_back(std::move(entry));
  }
  return TrainedFile(std::move(bytes), std::move(entries));
}

std::optional<std::span<const std::uint8_t>> TrainedFile::Section(std::string_view tag) const {
  // The view points into this object's bytes and must not outlive them.
  for (const Entry& e : entries_)
    if (e.tag == tag) return std::span<const std::uint8_t>(bytes_.data() + e.offset, e.size);
  return std::nullopt;
}

bool TrainedFileWriter::Add(std::string_view tag, std::span<const std::uint8_t> bytes) {
  // A zero inside a tag would cut it short when read back.
  if (tag.empty() || tag.size() > kTrainedTagSize || tag.find('\0') != std::string_view::npos ||
      sections_.size() >= kTrainedMaxSections)
    return false;
  for (const Pending& p : sections_)
    if (p.tag == tag) return false;
  sections_.push_back({std::string(tag), std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  return true;
}

std::vector<std::uint8_t> TrainedFileWriter::Bytes() const {
  std::vector<std::uint8_t> out(kTrainedMagic, kTrainedMagic + sizeof kTrainedMagic);
  AppendU32(out, static_cast<std::uint32_t>(sections_.size()));
  AppendU32(out, 0);
  // Data follows the directory: sections of 3, 0 and 1 bytes start at 64, 67 and 67.
  std::size_t offset = kTrainedHeaderSize + sections_.size() * kTrainedDirectoryEntrySize;
  for (const Pending& p : sections_) {
    std::uint8_t tag[kTrainedTagSize] = {};
    std::memcpy(tag, p.tag.data(), p.tag.size());
    out.insert(out.end(), tag, tag + kTrainedTagSize);
    AppendU32(out, static_cast<std::uint32_t>(offset));
    AppendU32(out, static_cast<std::uint32_t>(p.bytes.size()));
    offset += p.bytes.size();
  }
  for (const Pending& p : sections_) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
  return out;
}

bool TrainedFileWriter::Write(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = Bytes();
  return WriteFileBytes(path, bytes);
}

}  // namespace mirrit::shared
