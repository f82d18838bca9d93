// Values the library leaves in g_Status besides the reader's own status byte.
#pragma once

#include <cstdint>

namespace ostrel::status {

constexpr int32_t kSuccess = 0x00;
constexpr int32_t kWriteFailed = 0x60;     // a USB write (bulk or control) failed
constexpr int32_t kReadFailed = 0x61;      // a USB read (bulk or control) failed
constexpr int32_t kModeRefused = 0x62;     // the reader did not acknowledge a mode switch
constexpr int32_t kFrameTooLong = 0x64;    // frame data over kMaxFrameData; nothing sent
constexpr int32_t kNoValidReply = 0x9F;    // no valid reply after every attempt
constexpr int32_t kProgramMissing = 0x31;  // the reader lacks the current card program
constexpr int32_t kNoCard = 0xFF;          // card check: no card in the reader

}  // namespace ostrel::status
