// The provinces a Chinese passport names as places of birth and issue,
// with the pinyin it prints for them.
#pragma once

namespace mirrit::travel {

struct ProvinceName {
  const char* chinese;  // GBK
  const char* pinyin;
  bool from_pinyin;  // false: the pinyin names more than one province
};

inline constexpr int kProvinceCount = 31;

// The rows in lookup order, built once on first use.
const ProvinceName* ProvinceNames();

}  // namespace mirrit::travel
