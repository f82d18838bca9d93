/*
 * Converts the UTF-8 province table to GBK on the first call and hands out the same rows on every
 * later one, so that read GBK text can be compared with them byte by byte.
 */
#include "recognition/travel/document/passport/province_names.h"

#include <array>
#include <string>

#include "common/text/gbk.h"

namespace mirrit::travel {
namespace {

struct SourceRow {
  const char* chinese;  // UTF-8
  const char* pinyin;
  // When true, MatchProvinceNames lets the pinyin alone settle the hanzi, whatever was read for
  // them.
  bool from_pinyin;
};

// Passports print HEILONGJIANG and SHAANXI; SHANXI stands for 山西 only
// when read from Chinese.
constexpr SourceRow kRows[kProvinceCount] = {
    {"河南", "HENAN", true},         {"北京", "BEIJING", true},    {"河北", "HEBEI", true},
    {"广东", "GUANGDONG", true},     {"广西", "GUANGXI", true},    {"海南", "HAINAN", true},
    {"浙江", "ZHEJIANG", true},      {"江苏", "JIANGSU", true},    {"江西", "JIANGXI", true},
    {"福建", "FUJIAN", true},        {"辽宁", "LIAONING", true},   {"吉林", "JILIN", true},
    {"黑龙江", "HEILONGJIANG", true}, {"内蒙古", "NEIMENGGU", true}, {"新疆", "XINJIANG", true},
    {"甘肃", "GANSU", true},         {"宁夏", "NINGXIA", true},    {"青海", "QINGHAI", true},
    {"西藏", "XIZANG", true},        {"天津", "TIANJIN", true},    {"上海", "SHANGHAI", true},
    {"湖北", "HUBEI", true},         {"湖南", "HUNAN", true},      {"贵州", "GUIZHOU", true},
    {"四川", "SICHUAN", true},       {"重庆", "CHONGQING", true},  {"云南", "YUNNAN", true},
    {"安徽", "ANHUI", true},         {"山东", "SHANDONG", true},   {"山西", "SHANXI", false},
    {"陕西", "SHAANXI", false},
};

}  // namespace

const ProvinceName* ProvinceNames() {
  static std::array<std::string, kProvinceCount> gbk;
  static std::array<ProvinceName, kProvinceCount> rows;
  // The initialiser of a function-local static runs once, even when threads make the first call
  // together.
  static const bool built = [] {
    for (int i = 0; i < kProvinceCount; ++i) {
      gbk[i] = korvan::text::Gbk(kRows[i].chinese);
      // The row points into gbk[i], so the string must be filled first and not changed afterwards;
      // being static, it keeps the pointer valid after the return.
      rows[i] = {gbk[i].c_str(), kRows[i].pinyin, kRows[i].from_pinyin};
    }
    return true;
  }();
  (void)built;
  return rows.data();
}

}  // namespace mirrit::travel
