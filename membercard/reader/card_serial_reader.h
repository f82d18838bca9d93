// Reads a contactless card's serial number through the reader driver module.
#pragma once

#include <cstdint>
#include <filesystem>

namespace sobrel {

// Result codes of a card-serial read.
enum CardReadResult : std::int32_t {
  kCardRead = 0,
  kNoCard = 50,  // no card answered two requests (also: no driver)
  kAnticollFailed = 51,
  kSelectFailed = 52,
};

// The driver module's path: SOBREL_READER_DRIVER, else RC500USB.so beside
// this library.
std::filesystem::path ReaderDriverPath();

// Opens the reader, reads the serial of the card on it, beeps success or
// failure and releases the reader. The serial is stored only on success. A
// driver module that cannot be loaded, or lacks an entry point, gives
// kNoCard without any call.
std::int32_t ReadCardSerial(const std::filesystem::path& driver, std::uint32_t* serial);

}  // namespace sobrel
