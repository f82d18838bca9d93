// Field positions of the server's fixed-layout answer.
#pragma once

#include <cstddef>

namespace zenoby {

// A fixed-position field of a request or answer text.
struct TextField {
  std::size_t offset;
  std::size_t length;
};

namespace answer {

inline constexpr TextField kResultCode{0, 2};
inline constexpr TextField kMessage{2, 40};
inline constexpr TextField kDate{42, 8};  // YYYYMMDD
inline constexpr TextField kTime{50, 6};  // HHMMSS

inline constexpr TextField kPayReference{56, 30};
inline constexpr TextField kPayAmount{86, 12};  // fen
inline constexpr TextField kPayChannel{98, 2};

inline constexpr TextField kRefundChannel{56, 2};

inline constexpr char kSuccessCode[] = "00";

}  // namespace answer
}  // namespace zenoby
