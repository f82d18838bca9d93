// AT45 DataFlash cards: byte access inside a page, page runs in groups whose
// size the reader's firmware decides, and page erase in blocks of 64.
#include <optional>
#include <string_view>

#include "icreader/cards/family_pattern.h"
#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/link/firmware_probe.h"

namespace ostrel::cards {

namespace {

// Page count and bytes per page. The range checks take their limits from here, so both chips can
// share them.
struct DataFlash {
  std::string_view name;
  int32_t pages;
  int32_t page_size;
};

constexpr DataFlash k45d041{.name = "AT45D041", .pages = 2048, .page_size = 264};
constexpr DataFlash k45db161{.name = "AT45DB161", .pages = 4096, .page_size = 528};

constexpr int32_t kReadInPage = 2;
constexpr int32_t kWriteInPage = 3;
constexpr int32_t kErase = 4;
constexpr int32_t kReadStatus = 5;
constexpr int32_t kReadGroup = 6;
constexpr int32_t kWriteGroup = 7;

// The four address bytes of a byte access are the page in the upper two and the offset in the
// lower two, as PageAndByte packs them. An erase sends just the two-byte page number.
constexpr Transfer kPageRead{.function_id = kReadInPage, .direction = Direction::kRead, .address_width = 4};
constexpr Transfer kPageWrite{.function_id = kWriteInPage, .direction = Direction::kWrite, .address_width = 4};
constexpr Transfer kEraseBlock{.function_id = kErase, .direction = Direction::kWrite, .address_width = 2};
constexpr int32_t kEraseBlockPages = 64;
// Older firmware moves at most this many bytes of an AT45DB161 page at once.
constexpr int32_t kOldFirmwarePart = 264;
// Half of the AT45D041's 264-byte page. Page groups are cut at this boundary.
constexpr int32_t kHalfPage = 132;

// Page 5, offset 10 gives 0x0005000A. The cast to 16 bits keeps the offset out of the page half.
uint64_t PageAndByte(int32_t page, int32_t offset) {
  return static_cast<uint64_t>(page) << 16 | static_cast<uint16_t>(offset);
}

// Probes the reader when the link is not yet marked as probed, and otherwise reuses the version
// stored there. Callers select the chip first.
int32_t FirmwareVersion() {
  LinkState& link = Context().link;
  if (!link.firmware_probed) ProbeFirmware();
  return link.firmware_version;
}

// Versions 0x301 to 0x30F do not count as current, so this is not a plain "0x300 or later" test.
bool CurrentFirmware(int32_t version) { return version == 0x300 || version >= 0x310; }

// Pages per group request, or nullopt for a firmware without group requests.
std::optional<int32_t> GroupSize() {
  const int32_t version = FirmwareVersion();
  if (version == 0x200) return 3;
  if (CurrentFirmware(version)) return 7;
  return std::nullopt;
}

// An empty transfer is refused as the other families refuse it: the reader
// would otherwise be sent a request of length 0.
bool PageRangeValid(const DataFlash& chip, int32_t page, int32_t offset, int32_t length) {
  // A transfer may not run into the next page: on a 264-byte page, offset 260 leaves room for 4
  // bytes.
  return page >= 0 && page < chip.pages && offset >= 0 && offset < chip.page_size && length > 0 &&
         offset + length <= chip.page_size;
}

// Unlike a byte access, a run may be empty. The first page must still exist, and the run may end
// exactly at the last page: 2040 plus 8 fits in 2048.
bool RunValid(const DataFlash& chip, int32_t first, int32_t count) {
  return first >= 0 && first < chip.pages && count >= 0 && first + count <= chip.pages;
}

// One request is enough on every firmware here, as a page has no more than 264 bytes; the version
// is not looked up.
int16_t ByteAccess041(Direction direction, int16_t page, int16_t offset, int16_t length, uint8_t* data) {
  if (!PageRangeValid(k45d041, page, offset, length)) return kFailed;
  SelectChip(k45d041.name);
  const Transfer& transfer = direction == Direction::kRead ? kPageRead : kPageWrite;
  return Result(Move(transfer, PageAndByte(page, offset), data, length).result == 0);
}

// How the transfer is made depends on the firmware. A current one takes the whole length in one
// request, 0x200 takes up to 264 bytes at a time, and other versions are refused whatever the
// length.
int16_t ByteAccess161(Direction direction, int16_t page, int16_t offset, int16_t length, uint8_t* data) {
  if (!PageRangeValid(k45db161, page, offset, length)) return kFailed;
  SelectChip(k45db161.name);
  const Transfer& transfer = direction == Direction::kRead ? kPageRead : kPageWrite;
  const int32_t version = FirmwareVersion();
  const auto once = [&](int32_t at, uint8_t* buffer, int32_t count) {
    return RetryOnce([&] { return Move(transfer, PageAndByte(page, at), buffer, count); });
  };
  if (CurrentFirmware(version) || (version == 0x200 && length <= kOldFirmwarePart)) {
    return Result(once(offset, data, length).result == 0);
  }
  if (version != 0x200) return kFailed;
  // With offset 100 and length 300, this moves 264 bytes at offset 100 and the next request 36
  // bytes at offset 364. Two parts suffice because a page is 528 bytes. If the second part fails,
  // the first has already been moved, so a failed write can leave the page partly changed.
  if (once(offset, data, kOldFirmwarePart).result != 0) return kFailed;
  return Result(
      Move(transfer, PageAndByte(page, offset + kOldFirmwarePart), data + kOldFirmwarePart, length - kOldFirmwarePart)
          .result == 0);
}

// Moves whole pages, in groups as far as they go and then singly. With groups of 7, a count of 10
// becomes one group and three single pages. The buffer must hold count times 264 bytes. A count of
// 0 moves nothing, but still fails on firmware without group requests.
int16_t PageRun(Direction direction, int16_t first, int16_t count, uint8_t* data) {
  if (!RunValid(k45d041, first, count)) return kFailed;
  SelectChip(k45d041.name);
  const std::optional<int32_t> group = GroupSize();
  if (!group) return kFailed;
  const int32_t g = *group;
  const Transfer group_transfer{.function_id = direction == Direction::kRead ? kReadGroup : kWriteGroup,
                                .direction = direction,
                                .address_width = 5};
  // A group goes in two requests of equal size: for 7 pages, 924 bytes each, together 7 times 264.
  const int32_t half = g * kHalfPage;
  int32_t page = first;
  uint8_t* buffer = data;
  for (int32_t i = 0; i < count / g; ++i) {
    // The five address bytes are page, offset and group size; page 5 in a group of 7 gives
    // 0x0005000007.
    const uint64_t start = PageAndByte(page, 0) << 8 | static_cast<uint8_t>(g);
    // The second half starts in the middle of the middle page: for a group of 7, three pages and
    // 132 bytes on, which is byte 924. This holds for odd group sizes, such as the 3 and 7 from
    // GroupSize; an even one would need another formula.
    const uint64_t middle = PageAndByte(page + (g - 1) / 2, kHalfPage) << 8 | static_cast<uint8_t>(g);
    if (Move(group_transfer, start, buffer, half).result != 0) return kFailed;
    if (Move(group_transfer, middle, buffer + half, half).result != 0) return kFailed;
    page += g;
    buffer += 2 * half;
  }
  const Transfer& single = direction == Direction::kRead ? kPageRead : kPageWrite;
  // Fewer than g pages are left, too few for a group request, so each goes as an ordinary
  // full-page access.
  for (int32_t i = 0; i < count % g; ++i) {
    if (Move(single, PageAndByte(page, 0), buffer, k45d041.page_size).result != 0) return kFailed;
    ++page;
    buffer += k45d041.page_size;
  }
  return kDone;
}

// Erases in blocks of at most 64 pages: 100 pages from page 10 become 64 at page 10 and 36 at page
// 74. The length argument of Move carries the page count here, and there is no data. A failure
// stops the run, with the earlier blocks already erased.
int16_t ErasePages(const DataFlash& chip, int16_t first, int16_t count) {
  if (!RunValid(chip, first, count)) return kFailed;
  SelectChip(chip.name);
  int32_t page = first;
  for (int32_t left = count; left > 0; left -= kEraseBlockPages) {
    const int32_t block = left < kEraseBlockPages ? left : kEraseBlockPages;
    if (Move(kEraseBlock, static_cast<uint64_t>(page), nullptr, block).result != 0) return kFailed;
    page += block;
  }
  return kDone;
}

// Reads one byte with no address, so the caller's buffer needs room for just that byte.
int16_t ReadStatus(uint8_t* status) {
  SelectChip(k45d041.name);
  const Transfer transfer{.function_id = kReadStatus, .direction = Direction::kRead, .address_width = 0};
  return Result(RetryOnce([&] { return Move(transfer, 0, status, 1); }).result == 0);
}

}  // namespace

}  // namespace ostrel::cards

using ostrel::cards::Direction;

int16_t KORVAN_STDCALL srd_45d041(int32_t, int16_t page, int16_t offset, int16_t length, uint8_t* data) {
  return ostrel::cards::ByteAccess041(Direction::kRead, page, offset, length, data);
}
int16_t KORVAN_STDCALL swr_45d041(int32_t, int16_t page, int16_t offset, int16_t length, uint8_t* data) {
  return ostrel::cards::ByteAccess041(Direction::kWrite, page, offset, length, data);
}
// The page-run exports count in pages, not bytes, and exist for the AT45D041 alone, since PageRun
// is built on its 264-byte page.
int16_t KORVAN_STDCALL srdp_45d041(int32_t, int16_t first, int16_t count, uint8_t* data) {
  return ostrel::cards::PageRun(Direction::kRead, first, count, data);
}
int16_t KORVAN_STDCALL swrp_45d041(int32_t, int16_t first, int16_t count, uint8_t* data) {
  return ostrel::cards::PageRun(Direction::kWrite, first, count, data);
}
int16_t KORVAN_STDCALL ser_45d041(int32_t, int16_t first, int16_t count) {
  return ostrel::cards::ErasePages(ostrel::cards::k45d041, first, count);
}
int16_t KORVAN_STDCALL rdstatus_45d041(int32_t, uint8_t* status) { return ostrel::cards::ReadStatus(status); }
int16_t KORVAN_STDCALL chk_45d041(int32_t) { return ostrel::cards::CardCheck(ostrel::cards::k45d041.name); }
int16_t KORVAN_STDCALL srd_45db161(int32_t, int16_t page, int16_t offset, int16_t length, uint8_t* data) {
  return ostrel::cards::ByteAccess161(Direction::kRead, page, offset, length, data);
}
int16_t KORVAN_STDCALL swr_45db161(int32_t, int16_t page, int16_t offset, int16_t length, uint8_t* data) {
  return ostrel::cards::ByteAccess161(Direction::kWrite, page, offset, length, data);
}
// Shares the erase routine with the AT45D041; the chip passed in raises the page limit to 4096.
int16_t KORVAN_STDCALL ser_45db161(int32_t, int16_t first, int16_t count) {
  return ostrel::cards::ErasePages(ostrel::cards::k45db161, first, count);
}
int16_t KORVAN_STDCALL chk_45db161(int32_t) { return ostrel::cards::CardCheck(ostrel::cards::k45db161.name); }
