/*
 * Reads Intel HEX text into one contiguous memory image. ParseIntelHex first decodes and checks
 * the records, collecting data with absolute addresses, and then measures the span they cover and
 * copies them into place. A malformed record, a missing end record or a text without data gives
 * nullopt, not a partial image. HexToBytes is a separate, more lenient converter that passes over
 * characters that are not hex.
 */
#include "icreader/program/intel_hex.h"

#include <algorithm>

namespace ostrel {

namespace {

enum RecordType : uint8_t {
  kData = 0x00,
  kEndOfFile = 0x01,
  kExtendedSegmentAddress = 0x02,
  kStartSegmentAddress = 0x03,
  kExtendedLinearAddress = 0x04,
  kStartLinearAddress = 0x05,
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes `count` bytes of hex pairs at text[position]; false on a non-hex
// character or the end of the text.
bool DecodeBytes(std::string_view text, std::size_t position, std::size_t count, std::vector<uint8_t>* out) {
  if (position + 2 * count > text.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const int high = HexDigit(text[position + 2 * i]);
    const int low = HexDigit(text[position + 2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

struct DataRecord {
  uint32_t address;
  std::vector<uint8_t> bytes;
};

}  // namespace

std::optional<ProgramImage> ParseIntelHex(std::string_view text) {
  std::vector<DataRecord> records;
  uint32_t base = 0;
  bool ended = false;
  std::size_t position = 0;
  while (!ended) {
    // Whatever stands between records, such as line ends, is skipped.
    position = text.find(':', position);
    if (position == std::string_view::npos) break;
    ++position;
    std::vector<uint8_t> record;
    if (!DecodeBytes(text, position, 1, &record)) return std::nullopt;
    const std::size_t count = record[0];
    // After the count byte come two address bytes, the type, the data and the checksum, hence
    // count + 4. A record with 16 data bytes takes 42 characters after its colon.
    if (!DecodeBytes(text, position + 2, count + 4, &record)) return std::nullopt;
    position += 2 * (count + 5);
    uint8_t sum = 0;
    // The checksum byte makes the sum of the record 0 modulo 256: 01 00 00 00 55 AA adds up to
    // 0x100.
    for (uint8_t byte : record) sum = static_cast<uint8_t>(sum + byte);
    if (sum != 0) return std::nullopt;
    const uint16_t load = static_cast<uint16_t>(record[1] << 8 | record[2]);
    const uint8_t* data = record.data() + 4;
    switch (record[3]) {
      case kData:
        // With a linear base record of 0x0001, load address 0x0020 becomes 0x10020.
        if (count > 0) records.push_back({base + load, std::vector<uint8_t>(data, data + count)});
        break;
      case kEndOfFile: ended = true; break;
      case kExtendedSegmentAddress:
        if (count != 2) return std::nullopt;
        base = static_cast<uint32_t>(data[0] << 8 | data[1]) << 4;
        break;
      case kExtendedLinearAddress:
        if (count != 2) return std::nullopt;
        base = static_cast<uint32_t>(data[0] << 8 | data[1]) << 16;
        break;
      case kStartSegmentAddress:
      case kStartLinearAddress:
        // Start addresses are checked for length but not used.
        if (count != 4) return std::nullopt;
        break;
      default: return std::nullopt;
    }
  }
  if (!ended || records.empty()) return std::nullopt;

  // 64 bits wide because 16 bytes at 0xFFFFFFF0 end at 0x100000000, which would wrap to 0 in 32
  // bits.
  uint64_t start = UINT64_MAX;
  uint64_t end = 0;
  for (const DataRecord& r : records) {
    start = std::min<uint64_t>(start, r.address);
    end = std::max<uint64_t>(end, uint64_t{r.address} + r.bytes.size());
  }
  // Checked before allocating, since two small records far apart can span gigabytes.
  if (end - start > kMaxProgramImage) return std::nullopt;
  ProgramImage image;
  image.start = static_cast<uint32_t>(start);
  // Gaps stay zero: four bytes at 0x100 and four at 0x108 give 12 bytes with 4 to 7 zero. Where
  // records overlap, the later one wins.
  image.bytes.assign(end - start, 0);
  for (const DataRecord& r : records) {
    std::copy(r.bytes.begin(), r.bytes.end(), image.bytes.begin() + (r.address - start));
  }
  return image;
}

void HexToBytes(const char* text, std::size_t count, uint8_t* output) {
  for (std::size_t i = 0; i < count; ++i) {
    const int digit = HexDigit(text[i]);
    // Two digits push out the old value, so the output need not be cleared: 0xFF becomes 0xF1 and
    // then 0x1A for "1A".
    if (digit >= 0) output[i / 2] = static_cast<uint8_t>(output[i / 2] * 16 + digit);
  }
  // A last single digit becomes the high half: "1A2" gives 0x1A, 0x20, so `output` needs room for
  // count / 2 rounded up.
  if (count % 2 == 1) output[count / 2] = static_cast<uint8_t>(output[count / 2] << 4);
}

}  // namespace ostrel
