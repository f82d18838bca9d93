// FixAddress: known misreadings of place names in the address, one small
// rule each, run in a fixed order; each works on the text the one before
// left. Characters are counted from 1 in two-byte steps.
#include <array>
#include <cstring>
#include <string>

#include "recognition/idcard/document/fields/field_assembly.h"
#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/postprocess/place_list.h"

namespace mirrit::idcard {
namespace {

bool HanziRun(const std::string& a, std::size_t at, std::size_t n);

// Where `find` is found, character `k` of the match (from 1) becomes `to`.
void ReplaceInMatch(std::string& a, const char* find, int k, const char* to) {
  const int at = FindGbk(a, find);
  if (at >= 0) PutAt(a, static_cast<std::size_t>(at) + 2 * static_cast<std::size_t>(k - 1), to);
}

// Characters k and k + 1 of a.
bool PairIs(const std::string& a, int k, const char* pair) { return CharIs(a, k, pair); }

bool HarbinHead(std::string& a) {
  const int at = FindGbk(a, G("尔滨"));
  if (at == 0 || at == 2) a = std::string(G("哈")) + a.substr(static_cast<std::size_t>(at));
  return false;
}
bool Hutong(std::string& a) { return ReplaceInMatch(a, G("胡网"), 2, G("同")), false; }
bool Tangshan(std::string& a) { return ReplaceInMatch(a, G("詹山市"), 1, G("唐")), false; }
bool Qingdao(std::string& a) { return ReplaceInMatch(a, G("奇岛市"), 1, G("青")), false; }
bool Shandong(std::string& a) { return ReplaceInMatch(a, G("山乐"), 2, G("东")), false; }
bool EngineeringSystem(std::string& a) { return ReplaceInMatch(a, G("工体系"), 2, G("程")), false; }
bool Collective(std::string& a) { return ReplaceInMatch(a, G("典体"), 1, G("集")), false; }
bool Zhangba(std::string& a) { return ReplaceInMatch(a, G("史八"), 1, G("丈")), false; }
bool Pearl(std::string& a) { return ReplaceInMatch(a, G("蛛"), 1, G("珠")), false; }
bool WildGoosePagoda(std::string& a) { return ReplaceInMatch(a, G("詹塔"), 1, G("雁")), false; }
bool AnyangCity(std::string& a) { return ReplaceInMatch(a, G("安阳商"), 3, G("市")), false; }
bool BuildingAfterNumber(std::string& a) { return ReplaceInMatch(a, G("号梅"), 2, G("楼")), false; }
// Heavy print fills the short stroke on top of 自 and the inner strokes of 口.
bool AutonomousRegion(std::string& a) { return ReplaceInMatch(a, G("白治区"), 1, G("自")), false; }
// An autonomous region's full name at the start misread in one character
// (广南壮族自治区): no two of the five names are two characters apart, so
// the one it misses is the one meant.
bool AutonomousRegionName(std::string& a) {
  for (const char* region : {"广西壮族自治区", "新疆维吾尔自治区", "西藏自治区", "宁夏回族自治区", "内蒙古自治区"}) {
    const std::string name = G(region);
    if (a.size() < name.size() || !HanziRun(a, 0, name.size())) continue;
    int misses = 0;
    for (std::size_t i = 0; i < name.size(); i += 2) misses += a.compare(i, 2, name, i, 2) != 0;
    if (misses == 1) {
      a.replace(0, name.size(), name);
      break;
    }
  }
  return false;
}
bool MouthCities(std::string& a) {
  for (const char* read : {"周目市", "海目市"}) ReplaceInMatch(a, G(read), 2, G("口"));
  return false;
}
bool Hohhot(std::string& a) {
  for (const char* read : {"浩犄市", "浩待市"}) ReplaceInMatch(a, G(read), 2, G("特"));
  return false;
}

bool Lane(std::string& a) {
  for (const char* before : {"东苣", "北苣", "南苣", "中苣", "西苣"}) ReplaceInMatch(a, G(before), 2, G("巷"));
  return false;
}

bool Shenyang(std::string& a) {
  const int at = FindGbk(a, G("沈"));
  if (at < 0) return false;
  const auto p = static_cast<std::size_t>(at);
  const char b0 = At(a, p + 2), b1 = At(a, p + 3);
  if (b0 != '\0' && b1 != '\0' && !IsWide(b0) && !IsWide(b1) && b0 != b1 && HasAt(a, p + 4, G("市")))
    a.replace(p + 2, 2, G("阳"));
  return false;
}

bool ProvincialCapitalCity(std::string& a) {
  if (StartsWith(a, G("郑州")) || StartsWith(a, G("长春"))) SetChar(a, 3, G("市"));
  return false;
}
bool Attached(std::string& a) { return ReplaceInMatch(a, G("咐"), 1, G("附")), false; }

bool Xuanwu(std::string& a) {
  if (StartsWith(a, G("北京")) && CharIs(a, 5, G("武"))) SetChar(a, 4, G("宣"));
  return false;
}
bool Shanghai(std::string& a) {
  if (PairIs(a, 2, G("海市"))) SetChar(a, 1, G("上"));
  return false;
}
bool Leiyang(std::string& a) {
  if (StartsWith(a, G("湖南")) && (PairIs(a, 4, G("来阳")) || PairIs(a, 4, G("未阳")) || PairIs(a, 4, G("末阳"))))
    SetChar(a, 4, G("耒"));
  return false;
}
bool Ningjin(std::string& a) {
  if (StartsWith(a, G("河北")) && PairIs(a, 4, G("宁音"))) SetChar(a, 5, G("晋"));
  return false;
}

bool HenanCounties(std::string& a) {
  if (!StartsWith(a, G("河南"))) return false;
  struct Pair {
    const char* read;
    const char* meant;
  };
  static constexpr std::array<Pair, 7> kPairs = {{{"嗣氏", "尉氏"},
                                                  {"嗣民", "尉氏"},
                                                  {"尉民", "尉氏"},
                                                  {"嫡山", "确山"},
                                                  {"淮限", "淮阳"},
                                                  {"勇邑", "夏邑"},
                                                  {"翼邑", "夏邑"}}};
  for (const Pair& p : kPairs) {
    if (PairIs(a, 4, G(p.read))) {
      PutAt(a, 6, G(p.meant));
      break;
    }
  }
  ReplaceInMatch(a, G("小浪庄镇"), 3, G("底"));
  return false;
}

bool AnhuiCounties(std::string& a) {
  if (!StartsWith(a, G("安徽"))) return false;
  if (PairIs(a, 4, G("耀溪")))
    PutAt(a, 6, G("濉溪"));
  else if (PairIs(a, 4, G("奥湖")))
    PutAt(a, 6, G("巢湖"));
  return false;
}
bool Qufu(std::string& a) {
  if (StartsWith(a, G("山东")) && PairIs(a, 4, G("曲革"))) PutAt(a, 6, G("曲阜"));
  return false;
}
bool LabelLeftOver(std::string& a) {
  if (CharIs(a, 2, G("址"))) a.erase(0, 4);
  return false;
}
bool BeijingCity(std::string& a) {
  if (StartsWith(a, G("北")) && CharIs(a, 3, G("市"))) SetChar(a, 2, G("京"));
  return false;
}

bool BeijingDistricts(std::string& a) {
  if (!StartsWith(a, G("北京"))) return false;
  bool district_first = false;
  for (int i = 0; i < kBeijingDistrictCount; ++i)
    district_first |= a.size() >= 6 && a.compare(4, 2, BeijingDistrict(i), 2) == 0;
  if (!district_first) SetChar(a, 3, G("市"));
  for (int i = 0; i < kBeijingDistrictCount; ++i) {
    const std::string name = BeijingDistrict(i);
    if (a.size() >= 8 && a.compare(6, 2, name, 0, 2) == 0) {
      if (a.size() >= 8) PutAt(a, 8, name.c_str() + 2);
      return false;
    }
    if (i < 16 && a.size() >= 10 && a.compare(8, 2, name, 2, 2) == 0) {
      SetChar(a, 4, name.c_str());
      return false;
    }
  }
  return false;
}

bool CourtyardAndBuilding(std::string& a) {
  int count = 0;
  for (std::size_t p = 0; p + 1 < a.size(); p += 2) count += HasAt(a, p, G("号"));
  if (count != 3) return false;
  int marked = 0;
  for (std::size_t p = 0; p + 3 < a.size() && marked < 2; p += 2) {
    if (!HasAt(a, p, G("号")) || !IsWide(a[p + 2])) continue;
    a.replace(p + 2, 2, marked == 0 ? G("院") : G("楼"));
    ++marked;
  }
  return false;
}

bool ZhongyuanDistrict(std::string& a) {
  if (StartsWith(a, G("郑州市")) && HasAt(a, 12, G("友爱路"))) PutAt(a, 6, G("中原区"));
  return false;
}

bool ProvinceStart(std::string& a) {
  int p = -1;
  for (int i = 0; i < kProvinceCount && p < 0; ++i)
    if (a.size() >= 2 && a.compare(0, 2, ProvinceName(i), 2) == 0) p = i;
  if (p < 0) return false;
  const bool fixes_second = p == kAnhui || p == kZhejiang || p == kSichuan;
  const char* name = ProvinceName(p);
  if (CharIs(a, 3, G("省")) && fixes_second) SetChar(a, 2, name + 2);
  if (CharIs(a, 6, G("市"))) {
    if (fixes_second) SetChar(a, 2, name + 2);
    if (p == kJilin) SetChar(a, 3, G("省"));
  }
  if (CharIs(a, 6, G("县")) && p == kHenan) SetChar(a, 3, G("省"));
  return false;
}

// The long head 新疆维吾尔自治区 of heavy serif print broken into pieces
// read as digits and look-alikes (新111赣臻简计1治区, 14 bytes before its 治区
// where the region's own name has 12, on the independently drawn cards of
// documents 1-1000): an address starting with 新 whose 治区 follows within
// twice the region name's bytes is that region. No province of a kind-1
// address but 新疆 starts with 新. The other regions' heads likewise, whose
// characters clean print may merge into fewer (广西壮族 read 广酎镞 on a
// newer front of sans print, documents 10001-11000, its 治区 at byte 8
// where the name's stands at 12): no other province starts with their
// first characters and has 治区 so near.
bool RegionHead(std::string& a) {
  for (const char* region : {"新疆维吾尔自治区", "广西壮族自治区", "宁夏回族自治区", "内蒙古自治区", "西藏自治区"}) {
    const std::string name = G(region);
    if (!HasAt(a, 0, name.substr(0, 2).c_str()) || StartsWith(a, name.c_str())) continue;
    const int at = FindGbk(a, G("治区"));
    if (at < 4 || at > 24) continue;
    a.replace(0, static_cast<std::size_t>(at) + 4, name);
    break;
  }
  return false;
}

// Whether the n bytes at byte `at` of a are all two-byte characters.
bool HanziRun(const std::string& a, std::size_t at, std::size_t n) {
  if (n % 2 != 0 || at + n > a.size()) return false;
  for (std::size_t i = at; i < at + n; i += 2)
    if (!IsWide(a[i])) return false;
  return true;
}

// Characters in which the text at byte `at` differs from `name` (both
// two-byte characters only).
int CharMisses(const std::string& a, std::size_t at, const char* name) {
  int misses = 0;
  for (std::size_t i = 0; name[i] != '\0' && name[i + 1] != '\0'; i += 2) misses += a.compare(at + i, 2, name + i, 2) != 0;
  return misses;
}

// Among names(0), names(1), ... (null ends them) those of `len` bytes: the
// one the text at `at` holds; else the only one it misses in one character;
// else null (none, or two such).
template <typename Names>
const char* NameByPlace(const std::string& a, std::size_t at, std::size_t len, Names names) {
  const char* near = nullptr;
  int near_count = 0;
  for (int k = 0;; ++k) {
    const char* name = names(k);
    if (name == nullptr) break;
    if (std::strlen(name) != len) continue;
    const int misses = CharMisses(a, at, name);
    if (misses == 0) return name;
    if (misses == 1) {
      near = name;
      ++near_count;
    }
  }
  return near_count == 1 ? near : nullptr;
}

// Zones printed where a district stands that are no district of the table
// (a high-tech or economic development zone): never taken for a district
// one character away (高新 for 高陵).
bool ZoneName(const std::string& a, std::size_t at) {
  for (const char* zone : {"高新", "经开"})
    if (HasAt(a, at, G(zone))) return true;
  return false;
}

// A city of the district table standing after the province, or at the
// start: the row of the earliest, -1 when none. A city's name starts the
// address (a municipality), follows 省, or follows 区 of an autonomous
// region; 16 bytes cover the longest lead (新疆维吾尔自治区).
int CityRowAt(const std::string& a, std::size_t* city_end) {
  int row = -1, best = 17;
  for (int r = 0; r < CityDistrictRowCount(); ++r) {
    const char* city = CityDistrictName(r, 0);
    const int at = FindGbk(a, city);
    if (at < 0 || at >= best) continue;
    if (at > 0 && !HasAt(a, static_cast<std::size_t>(at) - 2, G("省")) && !HasAt(a, static_cast<std::size_t>(at) - 2, G("区")))
      continue;
    row = r;
    best = at;
    *city_end = static_cast<std::size_t>(at) + std::strlen(city);
  }
  return row;
}

// Whether the loaded place list holds `city` (GBK, its 市 included) under
// the province `province` (GBK, its 省 included).
bool ListedCityOf(const std::string& province, const std::string& city) {
  const PlaceList& list = LoadedPlaceList();
  const PlaceId p = list.FindNext(kNoPlace, province);
  return p != kNoPlace && list.FindNext(p, city) != kNoPlace;
}

// A city of the district table misread in one character between 省 and
// 市 (成邢 for 成都): the two characters read are neither a county of the
// province's row, a city of the table nor a city the loaded place list
// holds under the province (台州, which the tables lack, is no 杭州), and
// exactly one city of the table that the province's row also holds is one
// character away.
void CapitalCity(std::string& a) {
  const int p = ProvinceAtStart(a.c_str());
  if (p < 0 || p > kHainan) return;
  const std::size_t at = std::strlen(ProvinceName(p)) + 2;
  if (!HasAt(a, at - 2, G("省")) || !HanziRun(a, at, 4) || !HasAt(a, at + 4, G("市"))) return;
  const auto in_province = [p](const char* name) {
    for (int k = 0; CountyName(p, k) != nullptr; ++k)
      if (std::strcmp(CountyName(p, k), name) == 0) return true;
    return false;
  };
  const std::string read = a.substr(at, 4);
  if (in_province(read.c_str()) || ListedCityOf(a.substr(0, at), read + G("市"))) return;
  for (int r = 0; r < CityDistrictRowCount(); ++r)
    if (read == CityDistrictName(r, 0)) return;
  const char* city = NameByPlace(a, at, 4, [&in_province](int r) -> const char* {
    const char* name = CityDistrictName(r, 0);
    return name == nullptr || in_province(name) ? name : "";
  });
  if (city != nullptr) PutAt(a, at, city);
}

// A city of the district table whose name and 市 heavy print broke into
// pieces read with digits (海1睛2 for 海口, 1鹭州市 for 兰州市; 6 and 7
// bytes on the independently drawn cards of documents 1-1000, up to 8
// taken) between 省 and one of the city's districts: the pieces become the
// city and 市. No city's name holds a digit, so a city read whole is never
// taken for another.
void CapitalByDistrict(std::string& a) {
  const int p = ProvinceAtStart(a.c_str());
  if (p < 0 || p > kHainan) return;
  const std::size_t from = std::strlen(ProvinceName(p)) + 2;
  if (!HasAt(a, from - 2, G("省"))) return;
  for (int r = 0; r < CityDistrictRowCount(); ++r) {
    const char* city = CityDistrictName(r, 0);
    bool in_province = false;
    for (int k = 0; CountyName(p, k) != nullptr && !in_province; ++k) in_province = std::strcmp(CountyName(p, k), city) == 0;
    if (!in_province) continue;
    for (int k = 1; CityDistrictName(r, k) != nullptr; ++k) {
      const char* district = CityDistrictName(r, k);
      const int at = FindGbk(a, district);
      if (at < 0 || static_cast<std::size_t>(at) <= from || static_cast<std::size_t>(at) > from + 8 ||
          !HasAt(a, static_cast<std::size_t>(at) + std::strlen(district), G("区")))
        continue;
      const std::string span = a.substr(from, static_cast<std::size_t>(at) - from);
      bool digit = false;
      for (const char c : span) digit = digit || IsDigit(c);
      if (digit) a.replace(from, span.size(), std::string(city) + G("市"));
      return;
    }
  }
}

// The district after a municipality or a city of the table: 市 misread
// (心, or a run of digits and signs: 1 to 3 bytes seen on the independently
// drawn cards of documents 1-1000; up to 4 taken) between the city and one
// of its districts becomes 市 again; a district of two or three characters
// before 区 that is none of the city's takes the only one of them it
// misses in one character (两湖 for 西湖, 丘华 for 五华).
bool CityDistricts(std::string& a) {
  CapitalByDistrict(a);
  CapitalCity(a);
  std::size_t end = 0;
  const int row = CityRowAt(a, &end);
  if (row < 0) return false;
  const auto district = [row](int k) { return CityDistrictName(row, k + 1); };
  if (!HasAt(a, end, G("市"))) {
    for (std::size_t gap = 1; gap <= 4; ++gap) {
      for (int k = 0; district(k) != nullptr; ++k) {
        const char* name = district(k);
        if (HasAt(a, end + gap, name) && HasAt(a, end + gap + std::strlen(name), G("区"))) {
          a.replace(end, gap, G("市"));
          return false;
        }
      }
    }
    return false;
  }
  const std::size_t at = end + 2;
  for (const std::size_t len : {std::size_t{4}, std::size_t{6}}) {
    if (!HanziRun(a, at, len) || !HasAt(a, at + len, G("区"))) continue;
    if (len == 4 && ZoneName(a, at)) return false;
    if (const char* name = NameByPlace(a, at, len, district)) PutAt(a, at, name);
    return false;
  }
  return false;
}

bool ProvinceFound(std::string& a) {
  for (int p = 0; p < kProvinceCount; ++p) {
    const char* name = ProvinceName(p);
    if (!HasAt(a, 0, name) && !HasAt(a, 2, name) && !HasAt(a, 4, name)) continue;
    if (p <= kHainan) {
      const std::string first = ProvinceFirstChars(p), second = ProvinceSecondChars(p);
      for (std::size_t i = 0; i + 1 < first.size() && i + 1 < second.size(); i += 2) {
        if (CharIs(a, 4, first.substr(i, 2).c_str())) {
          SetChar(a, 5, second.substr(i, 2).c_str());
          break;
        }
      }
    } else if (p <= kChongqing) {
      SetChar(a, 3, G("市"));
    }
    return true;
  }
  return false;
}

bool CountySearch(std::string& a) {
  for (int row = 0; row < kProvinceCount; ++row) {
    for (int k = 0; k < kCountySearchLimit; ++k) {
      const char* name = CountyName(row, k);
      if (!name) break;
      const int at = FindBytes(a, name);
      if (at < 4 || at > 10) continue;
      const auto p = static_cast<std::size_t>(at);
      const std::size_t end = p + std::strlen(name);
      const bool after_province = HasAt(a, p - 2, G("省"));
      const bool unit = HasAt(a, end, G("市")) || HasAt(a, end, G("县")) || HasAt(a, end - 2, G("县"));
      if (!after_province && !(unit && at <= 7)) continue;
      if (row <= kBeijing) a = std::string(ProvinceName(row)) + G("省") + a.substr(p);
      return true;
    }
  }
  return true;
}

using AddressRule = bool (*)(std::string&);
constexpr AddressRule kAddressRules[] = {
    HarbinHead,
    Hutong,
    Tangshan,
    Qingdao,
    Shandong,
    EngineeringSystem,
    Collective,
    Zhangba,
    Pearl,
    WildGoosePagoda,
    AnyangCity,
    BuildingAfterNumber,
    AutonomousRegion,
    AutonomousRegionName,
    RegionHead,
    MouthCities,
    Hohhot,
    Lane,
    Shenyang,
    ProvincialCapitalCity,
    Attached,
    Xuanwu,
    Shanghai,
    Leiyang,
    Ningjin,
    HenanCounties,
    AnhuiCounties,
    Qufu,
    LabelLeftOver,
    BeijingCity,
    BeijingDistricts,
    CourtyardAndBuilding,
    ZhongyuanDistrict,
    ProvinceStart,
    CityDistricts,
    ProvinceFound,
    CountySearch,
};

}  // namespace

void FixAddress(IdCardFields& fields) {
  std::string a = Load(fields.address);
  if (a.size() <= 5) {
    Store(fields.address, "");
    return;
  }
  for (AddressRule rule : kAddressRules)
    if (rule(a)) break;
  Store(fields.address, a);
}

}  // namespace mirrit::idcard
