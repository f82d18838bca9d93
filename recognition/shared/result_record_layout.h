// Layout of the 1072-byte recognition result record the exports fill: eleven
// zero-terminated GBK fields at fixed offsets. Both engines' callers and the
// formatters read it.
#pragma once

#include <cstddef>

namespace mirrit::shared {

inline constexpr std::size_t kResultRecordSize = 1072;

struct ResultField {
  std::size_t offset;
  std::size_t width;
};
inline constexpr ResultField kFieldName{0, 40};
inline constexpr ResultField kFieldSex{40, 10};
inline constexpr ResultField kFieldNation{50, 20};
inline constexpr ResultField kFieldBirthDate{70, 50};
inline constexpr ResultField kFieldAddress{120, 200};  // address, place or country
inline constexpr ResultField kFieldIssueDate{320, 50};
inline constexpr ResultField kFieldExpiryDate{370, 50};
inline constexpr ResultField kFieldNumber{420, 40};
inline constexpr ResultField kFieldDocument{460, 100};
inline constexpr ResultField kFieldExtra1{560, 256};
inline constexpr ResultField kFieldExtra2{816, 256};

}  // namespace mirrit::shared
