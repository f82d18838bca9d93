/*
 * Makes up the people behind the drawn documents from fixed tables and draws on the caller's
 * RandomSource. A residence has to come before the number and the office: its region code opens
 * the resident number, and its city and district name the issuing office. A birth date enters the
 * number in its eight-digit form. Apart from constant tables nothing is stored here, so the same
 * stream, read in the same order with the same place list, gives the same holder. A new table row
 * or an extra draw can shift all that follows.
 */
#include "tools/independent_renderer/holder_data.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "tools/independent_renderer/listed_places.h"

namespace mirrit::indep {
namespace {

// Expects a month from 1 to 12, as it indexes the table directly. Century years are leap only when
// divisible by 400: February has 29 days in 2000 but 28 in 1900.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// One table entry: the Chinese text in UTF-8 and its Latin spelling in capitals, kept together so
// that a drawn name always has both forms matching.
struct Syllable {
  const char* han;
  const char* latin;
};

// The last four entries are compound surnames of two characters. RandomChineseName tells them
// apart by byte length alone, so an entry must hold nothing but the surname itself. Different
// characters may share a spelling, such as 李 and 黎, so the Latin form does not lead back to one
// entry.
const std::vector<Syllable>& Surnames() {
  static const std::vector<Syllable> kList = {
      {"王", "WANG"},    {"李", "LI"},         {"张", "ZHANG"}, {"刘", "LIU"},   {"陈", "CHEN"},     {"杨", "YANG"},
      {"黄", "HUANG"},   {"赵", "ZHAO"},       {"吴", "WU"},    {"周", "ZHOU"},  {"徐", "XU"},       {"孙", "SUN"},
      {"马", "MA"},      {"朱", "ZHU"},        {"胡", "HU"},    {"郭", "GUO"},   {"何", "HE"},       {"高", "GAO"},
      {"林", "LIN"},     {"罗", "LUO"},        {"郑", "ZHENG"}, {"梁", "LIANG"}, {"谢", "XIE"},      {"宋", "SONG"},
      {"唐", "TANG"},    {"许", "XU"},         {"韩", "HAN"},   {"冯", "FENG"},  {"邓", "DENG"},     {"曹", "CAO"},
      {"彭", "PENG"},    {"曾", "ZENG"},       {"肖", "XIAO"},  {"田", "TIAN"},  {"董", "DONG"},     {"袁", "YUAN"},
      {"潘", "PAN"},     {"于", "YU"},         {"蒋", "JIANG"}, {"蔡", "CAI"},   {"余", "YU"},       {"杜", "DU"},
      {"叶", "YE"},      {"程", "CHENG"},      {"苏", "SU"},    {"魏", "WEI"},   {"吕", "LV"},       {"丁", "DING"},
      {"任", "REN"},     {"沈", "SHEN"},       {"姚", "YAO"},   {"卢", "LU"},    {"姜", "JIANG"},    {"崔", "CUI"},
      {"钟", "ZHONG"},   {"谭", "TAN"},        {"陆", "LU"},    {"汪", "WANG"},  {"范", "FAN"},      {"金", "JIN"},
      {"石", "SHI"},     {"廖", "LIAO"},       {"贾", "JIA"},   {"夏", "XIA"},   {"韦", "WEI"},      {"付", "FU"},
      {"方", "FANG"},    {"白", "BAI"},        {"邹", "ZOU"},   {"孟", "MENG"},  {"熊", "XIONG"},    {"秦", "QIN"},
      {"邱", "QIU"},     {"江", "JIANG"},      {"尹", "YIN"},   {"薛", "XUE"},   {"闫", "YAN"},      {"段", "DUAN"},
      {"雷", "LEI"},     {"侯", "HOU"},        {"龙", "LONG"},  {"史", "SHI"},   {"陶", "TAO"},      {"黎", "LI"},
      {"贺", "HE"},      {"顾", "GU"},         {"毛", "MAO"},   {"郝", "HAO"},   {"龚", "GONG"},     {"邵", "SHAO"},
      {"万", "WAN"},     {"钱", "QIAN"},       {"严", "YAN"},   {"覃", "QIN"},   {"武", "WU"},       {"戴", "DAI"},
      {"莫", "MO"},      {"孔", "KONG"},       {"向", "XIANG"}, {"汤", "TANG"},  {"欧阳", "OUYANG"}, {"司马", "SIMA"},
      {"诸葛", "ZHUGE"}, {"上官", "SHANGGUAN"}};
  return kList;
}

// Each entry is a single character, which lets RandomChineseName count characters by counting
// draws. A longer entry would break its limit on the length of a name.
const std::vector<Syllable>& GivenChars() {
  static const std::vector<Syllable> kList = {
      {"伟", "WEI"},  {"芳", "FANG"}, {"娜", "NA"},   {"敏", "MIN"},  {"静", "JING"}, {"丽", "LI"},   {"强", "QIANG"},
      {"磊", "LEI"},  {"军", "JUN"},  {"洋", "YANG"}, {"勇", "YONG"}, {"艳", "YAN"},  {"杰", "JIE"},  {"娟", "JUAN"},
      {"涛", "TAO"},  {"明", "MING"}, {"超", "CHAO"}, {"秀", "XIU"},  {"霞", "XIA"},  {"平", "PING"}, {"刚", "GANG"},
      {"桂", "GUI"},  {"英", "YING"}, {"华", "HUA"},  {"玉", "YU"},   {"兰", "LAN"},  {"建", "JIAN"}, {"国", "GUO"},
      {"文", "WEN"},  {"志", "ZHI"},  {"海", "HAI"},  {"红", "HONG"}, {"梅", "MEI"},  {"林", "LIN"},  {"飞", "FEI"},
      {"鹏", "PENG"}, {"宇", "YU"},   {"浩", "HAO"},  {"晨", "CHEN"}, {"欣", "XIN"},  {"怡", "YI"},   {"婷", "TING"},
      {"雪", "XUE"},  {"琳", "LIN"},  {"俊", "JUN"},  {"峰", "FENG"}, {"波", "BO"},   {"辉", "HUI"},  {"斌", "BIN"},
      {"宁", "NING"}, {"凤", "FENG"}, {"春", "CHUN"}, {"德", "DE"},   {"福", "FU"},   {"荣", "RONG"}, {"成", "CHENG"},
      {"东", "DONG"}, {"新", "XIN"},  {"晓", "XIAO"}, {"子", "ZI"},   {"佳", "JIA"},  {"思", "SI"},   {"嘉", "JIA"},
      {"梓", "ZI"},   {"涵", "HAN"},  {"睿", "RUI"},  {"博", "BO"},   {"雨", "YU"},   {"萱", "XUAN"}, {"泽", "ZE"},
      {"轩", "XUAN"}, {"淑", "SHU"},  {"珍", "ZHEN"}, {"翠", "CUI"},  {"凯", "KAI"},  {"鑫", "XIN"},  {"健", "JIAN"},
      {"慧", "HUI"},  {"颖", "YING"}, {"立", "LI"},   {"永", "YONG"}, {"秋", "QIU"},  {"家", "JIA"},  {"振", "ZHEN"}};
  return kList;
}

// A district with the names above it. The city is an empty string, not null, where the district
// lies directly under a municipality; the code is the six digits that open a resident number.
struct County {
  const char* province;
  const char* city;
  const char* district;
  const char* code;
};

// The first seven rows have no city. Province names carry their full suffix, and ListedRegionCode
// compares them byte for byte, so a new row must spell its province exactly as the other rows do.
const std::vector<County>& Counties() {
  static const std::vector<County> kList = {{"北京市", "", "朝阳区", "110105"},
                                            {"北京市", "", "海淀区", "110108"},
                                            {"北京市", "", "丰台区", "110106"},
                                            {"上海市", "", "浦东新区", "310115"},
                                            {"上海市", "", "徐汇区", "310104"},
                                            {"天津市", "", "河西区", "120103"},
                                            {"重庆市", "", "渝中区", "500103"},
                                            {"河北省", "石家庄市", "长安区", "130102"},
                                            {"河北省", "保定市", "莲池区", "130606"},
                                            {"山西省", "太原市", "小店区", "140105"},
                                            {"内蒙古自治区", "呼和浩特市", "新城区", "150102"},
                                            {"辽宁省", "沈阳市", "和平区", "210102"},
                                            {"辽宁省", "大连市", "中山区", "210202"},
                                            {"吉林省", "长春市", "南关区", "220102"},
                                            {"黑龙江省", "哈尔滨市", "南岗区", "230103"},
                                            {"江苏省", "南京市", "玄武区", "320102"},
                                            {"江苏省", "苏州市", "姑苏区", "320508"},
                                            {"浙江省", "杭州市", "西湖区", "330106"},
                                            {"浙江省", "宁波市", "海曙区", "330203"},
                                            {"安徽省", "合肥市", "蜀山区", "340104"},
                                            {"福建省", "福州市", "鼓楼区", "350102"},
                                            {"福建省", "厦门市", "思明区", "350203"},
                                            {"江西省", "南昌市", "东湖区", "360102"},
                                            {"山东省", "济南市", "历下区", "370102"},
                                            {"山东省", "青岛市", "市南区", "370202"},
                                            {"山东省", "临沂市", "沂南县", "371321"},
                                            {"河南省", "郑州市", "金水区", "410105"},
                                            {"河南省", "周口市", "鹿邑县", "411628"},
                                            {"湖北省", "武汉市", "江岸区", "420102"},
                                            {"湖南省", "长沙市", "岳麓区", "430104"},
                                            {"广东省", "广州市", "天河区", "440106"},
                                            {"广东省", "深圳市", "福田区", "440304"},
                                            {"广西壮族自治区", "南宁市", "青秀区", "450103"},
                                            {"海南省", "海口市", "龙华区", "460106"},
                                            {"四川省", "成都市", "武侯区", "510107"},
                                            {"四川省", "南充市", "仪陇县", "511324"},
                                            {"贵州省", "贵阳市", "南明区", "520102"},
                                            {"云南省", "昆明市", "五华区", "530102"},
                                            {"西藏自治区", "拉萨市", "城关区", "540102"},
                                            {"陕西省", "西安市", "雁塔区", "610113"},
                                            {"甘肃省", "兰州市", "城关区", "620102"},
                                            {"青海省", "西宁市", "城东区", "630102"},
                                            {"宁夏回族自治区", "银川市", "兴庆区", "640104"},
                                            {"新疆维吾尔自治区", "乌鲁木齐市", "天山区", "650102"}};
  return kList;
}

// Bare names: the address builders append 路, 街 or 小区, so a suffix in the table would appear twice.
const std::vector<std::string>& StreetNames() {
  static const std::vector<std::string> kList = {"人民", "解放", "建设", "中山", "和平", "胜利", "文化",
                                                 "友谊", "光明", "新华", "长江", "黄河", "东风", "朝阳",
                                                 "青年", "幸福", "振兴", "团结", "北京", "南京"};
  return kList;
}

// Also bare: RandomResidence adds 镇 after a town and 村 after a village.
const std::vector<std::string>& TownNames() {
  static const std::vector<std::string> kList = {"城关", "东关", "新集", "王庄", "石桥", "柳河", "白塔", "马集"};
  return kList;
}

const std::vector<std::string>& VillageNames() {
  static const std::vector<std::string> kList = {"前进", "红星", "东方", "后李", "王楼", "马庄", "大营", "新村"};
  return kList;
}

}  // namespace

// Zero padding keeps the width fixed for years of up to four digits: 5 March 2024 becomes
// 2024-03-05, ten characters that fit the buffer with its terminator.
std::string CalendarDate::Iso() const {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", year, month, day);
  return b;
}
// Eight digits, largest unit first. IsBefore, MachineShort and ResidentNumber all depend on this
// fixed width and order, so a change here reaches each of them.
std::string CalendarDate::Compact() const {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", year, month, day);
  return b;
}
std::string CalendarDate::Dotted() const {
  char b[16];
  std::snprintf(b, sizeof b, "%04d.%02d.%02d", year, month, day);
  return b;
}
// Drops the century by cutting two characters: 19870605 becomes 870605. Dates a hundred years
// apart therefore come out the same.
std::string CalendarDate::MachineShort() const { return Compact().substr(2); }

// The day is drawn last because its upper limit depends on the year and month already drawn; 29
// February comes up only in leap years. Both end years can be drawn.
CalendarDate RandomDate(RandomSource& random, int first_year, int last_year) {
  CalendarDate d;
  d.year = random.Int(first_year, last_year);
  d.month = random.Int(1, 12);
  d.day = random.Int(1, DaysInMonth(d.year, d.month));
  return d;
}

CalendarDate YearsLater(const CalendarDate& d, int years) {
  CalendarDate out = d;
  out.year += years;
  // Only 29 February can overrun, since the month stays the same: ten years after 2024-02-29 is
  // 2034-02-28, while twenty years after it is 2044-02-29.
  if (out.day > DaysInMonth(out.year, out.month)) out.day = DaysInMonth(out.year, out.month);
  return out;
}

// Comparing text works as comparing dates because both sides are zero-padded to eight digits,
// which needs years of four digits. Equal dates answer false.
bool IsBefore(const CalendarDate& a, const CalendarDate& b) { return a.Compact() < b.Compact(); }

ChineseName RandomChineseName(RandomSource& random) {
  ChineseName n;
  const Syllable& s = random.Pick(Surnames());
  n.surname = s.han;
  n.surname_latin = s.latin;
  // The length is in bytes, and each of these characters takes three in UTF-8: 王 is 3 and 欧阳 is 6.
  const bool compound = n.surname.size() > 3;
  // Two to four characters in all: a compound surname takes one or two
  // given characters, a single one one to three (three rarely).
  int given = compound ? random.Int(1, 2) : (random.Chance(0.08) ? 3 : random.Int(1, 2));
  // Draws are independent, so a character may come twice. The Latin parts are joined without a
  // space, in step with the characters: 建 and 国 give JIANGUO.
  for (int i = 0; i < given; ++i) {
    const Syllable& g = random.Pick(GivenChars());
    n.given += g.han;
    n.given_latin += g.latin;
  }
  return n;
}

// The 56 names stand without the suffix 族 and run from one to four characters, which matters to
// whatever has to fit them into a field.
const std::vector<std::string>& NationNames() {
  static const std::vector<std::string> kList = {
      "汉",   "蒙古",   "回",   "藏",     "维吾尔",   "苗",   "彝",       "壮",     "布依",   "朝鲜", "满",   "侗",
      "瑶",   "白",     "土家", "哈尼",   "哈萨克",   "傣",   "黎",       "傈僳",   "佤",     "畲",   "高山", "拉祜",
      "水",   "东乡",   "纳西", "景颇",   "柯尔克孜", "土",   "达斡尔",   "仫佬",   "羌",     "布朗", "撒拉", "毛南",
      "仡佬", "锡伯",   "阿昌", "普米",   "塔吉克",   "怒",   "乌孜别克", "俄罗斯", "鄂温克", "德昂", "保安", "裕固",
      "京",   "塔塔尔", "独龙", "鄂伦春", "赫哲",     "门巴", "珞巴",     "基诺"};
  return kList;
}

// Gathers the rows of one province and picks among them, so 北京市 has three codes to choose from. A
// name found in no row, including the short form 北京, falls back to a code from the whole table, so
// the answer is never empty but may then belong to another province.
std::string ListedRegionCode(RandomSource& random, const std::string& province) {
  std::vector<const County*> same;
  for (const County& c : Counties())
    if (province == c.province) same.push_back(&c);
  return same.empty() ? random.Pick(Counties()).code : random.Pick(same)->code;
}

// Gives only the part from the street down, with no province, city or district. The three forms
// differ in length, from a road and house number to a building, unit and room.
std::string RandomStreetAddress(RandomSource& random) {
  const std::string street = random.Pick(StreetNames());
  switch (random.Int(0, 2)) {
    case 0: return street + "路" + std::to_string(random.Int(1, 399)) + "号";
    case 1:
      return street + "街" + std::to_string(random.Int(1, 120)) + "号" + std::to_string(random.Int(1, 6)) + "单元" +
             std::to_string(random.Int(101, 1802)) + "室";
    default:
      return street + "小区" + std::to_string(random.Int(1, 40)) + "号楼" + std::to_string(random.Int(1, 4)) + "单元" +
             std::to_string(random.Int(101, 2603)) + "号";
  }
}

Residence RandomResidence(RandomSource& random) {
  // The place list is tried first. The built-in counties serve when there is no list or when it
  // yields no residence.
  if (const idcard::PlaceList* places = ListedPlaces())
    if (std::optional<Residence> r = ListedResidence(random, *places)) return *r;
  const County& c = random.Pick(Counties());
  Residence r;
  r.region_code = c.code;
  // A municipality stands in as its own city, so IssuingOffice has a name to start with: 朝阳区 gets
  // the city 北京市.
  r.city = *c.city ? c.city : c.province;
  r.district = c.district;
  // Uses the raw, possibly empty city and not r.city, or a Beijing address would open with 北京市
  // twice.
  std::string a = std::string(c.province) + c.city + c.district;
  // Drawn before the form is chosen, so it takes its draw from the stream even for the village
  // form, which does not print it.
  const std::string street = random.Pick(StreetNames());
  switch (random.Int(0, 3)) {
    case 0: a += street + "路" + std::to_string(random.Int(1, 399)) + "号"; break;
    case 1:
      a += street + "街" + std::to_string(random.Int(1, 120)) + "号" + std::to_string(random.Int(1, 6)) + "单元" +
           std::to_string(random.Int(101, 1802)) + "室";
      break;
    case 2:
      a += random.Pick(TownNames()) + "镇" + random.Pick(VillageNames()) + "村" + std::to_string(random.Int(1, 12)) +
           "组";
      break;
    default:
      a += street + "小区" + std::to_string(random.Int(1, 40)) + "号楼" + std::to_string(random.Int(1, 4)) + "单元" +
           std::to_string(random.Int(101, 2603)) + "号";
      break;
  }
  r.address = a;
  return r;
}

// Each digit is multiplied by its place's weight, and the sum modulo 11 picks the check character.
// Sixteen zeros and a final 1 sum to 2, which picks X. The argument must hold at least 17
// characters, all digits; anything after them is ignored.
char ResidentNumberCheck(const std::string& first17) {
  static const int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static const char kCheck[] = "10X98765432";
  int sum = 0;
  for (int i = 0; i < 17; ++i) sum += (first17[static_cast<std::size_t>(i)] - '0') * kWeights[i];
  return kCheck[sum % 11];
}

std::string ResidentNumber(const std::string& region, const CalendarDate& birth, bool male, RandomSource& random) {
  // The last digit of the sequence carries the sex: odd for a man, even for a woman. A draw of 12
  // gives 025 for a man and 024 for a woman, and the top draw of 499 gives 999 or 998, so three
  // digits always suffice.
  int sequence = random.Int(0, 499) * 2 + (male ? 1 : 0);
  char seq[8];
  std::snprintf(seq, sizeof seq, "%03d", sequence);
  // Six digits of region, eight of birth date and three of sequence make the 17 that the check
  // needs. A region code of another length would shift every digit against its weight.
  const std::string first17 = region + birth.Compact() + seq;
  return first17 + ResidentNumberCheck(first17);
}

std::string IssuingOffice(const Residence& r, RandomSource& random) {
  // Compares bytes, which is sound for UTF-8: the bytes of a whole character cannot match the
  // middle of another one.
  const auto ends_with = [](const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (r.district.empty()) return r.city + "公安局";
  // A county or banner has an office under its own full name: 沂南县 gives 沂南县公安局. This path and the
  // one for an empty district take no draw from the stream.
  if (ends_with(r.district, "县") || ends_with(r.district, "旗")) return r.district + "公安局";
  std::string district = r.district;
  // Cuts bytes, three to a character: 朝阳区 loses 区, and 浦东新区 loses 新区, which leads to 上海市公安局浦东分局. A
  // district with another ending loses its last character too.
  district.resize(district.size() - (ends_with(district, "新区") ? 6 : 3));
  if (random.Chance(0.7)) return r.city + "公安局" + district + "分局";
  return r.city + "公安局";
}

// These are short names without 省, 市 or 自治区, so they do not match the province column of Counties
// as they stand. 山西 and 陕西 differ in Latin only by the doubled A of SHAANXI.
const std::vector<ProvinceName>& Provinces() {
  static const std::vector<ProvinceName> kList = {
      {"北京", "BEIJING"}, {"上海", "SHANGHAI"},       {"天津", "TIANJIN"},     {"重庆", "CHONGQING"},
      {"河北", "HEBEI"},   {"山西", "SHANXI"},         {"内蒙古", "NEIMENGGU"}, {"辽宁", "LIAONING"},
      {"吉林", "JILIN"},   {"黑龙江", "HEILONGJIANG"}, {"江苏", "JIANGSU"},     {"浙江", "ZHEJIANG"},
      {"安徽", "ANHUI"},   {"福建", "FUJIAN"},         {"江西", "JIANGXI"},     {"山东", "SHANDONG"},
      {"河南", "HENAN"},   {"湖北", "HUBEI"},          {"湖南", "HUNAN"},       {"广东", "GUANGDONG"},
      {"广西", "GUANGXI"}, {"海南", "HAINAN"},         {"四川", "SICHUAN"},     {"贵州", "GUIZHOU"},
      {"云南", "YUNNAN"},  {"西藏", "XIZANG"},         {"陕西", "SHAANXI"},     {"甘肃", "GANSU"},
      {"青海", "QINGHAI"}, {"宁夏", "NINGXIA"},        {"新疆", "XINJIANG"}};
  return kList;
}

ForeignHolder RandomForeignHolder(RandomSource& random) {
  // The birthplace is stored with the state so that the two always agree; the names below are
  // drawn without regard to it. Codes have one to three letters, as Germany's is the single D, so
  // nothing may count on a width of three.
  static const std::vector<std::pair<std::string, std::string>> kStates = {
      {"GBR", "LONDON"},  {"USA", "NEW YORK"}, {"D", "BERLIN"},   {"FRA", "PARIS"},   {"ITA", "ROMA"},
      {"ESP", "MADRID"},  {"NLD", "UTRECHT"},  {"JPN", "TOKYO"},  {"KOR", "SEOUL"},   {"RUS", "MOSKVA"},
      {"AUS", "SYDNEY"},  {"CAN", "TORONTO"},  {"BRA", "RECIFE"}, {"IND", "CHENNAI"}, {"POL", "KRAKOW"},
      {"SWE", "UPPSALA"}, {"NOR", "BERGEN"},   {"VNM", "HA NOI"}, {"THA", "BANGKOK"}, {"ISR", "HAIFA"},
      {"ARE", "DUBAI"},   {"IRL", "CORK"},     {"PRT", "PORTO"},  {"CHE", "BERN"},    {"AUT", "WIEN"}};
  // Surnames and given names use only the capitals A to Z and spaces, with no hyphens, apostrophes
  // or accents. A space separates the words within one name, as in VAN DER BERG.
  static const std::vector<std::string> kSurnames = {
      "SMITH",      "MUELLER",   "GARCIA",   "MARTIN",     "VAN DER BERG", "DE LA CRUZ", "OBRIEN",
      "NGUYEN",     "KOWALSKI",  "ROSSI",    "DUBOIS",     "SCHMIDT",      "JOHANSSON",  "ANDERSEN",
      "PETROV",     "IVANOVA",   "SILVA",    "DOS SANTOS", "AL HASHIMI",   "BEN DAVID",  "MAC DONALD",
      "KIM",        "PARK",      "TANAKA",   "SATO",       "YAMAMOTO",     "LEE",        "WONG",
      "FITZGERALD", "ZIELINSKA", "QUINTERO", "EXLEY",      "VOJTECH",      "OYELARAN"};
  static const std::vector<std::string> kGiven = {
      "JOHN",         "MARY ANN", "ANNA MARIA", "JEAN PIERRE", "HANS",     "LUCA",   "SOFIA",    "OLGA",
      "MOHAMMED ALI", "HIROSHI",  "YUKI",       "PETER JAMES", "ZOE",      "XAVIER", "QUENTIN",  "ELIZABETH",
      "WOJCIECH",     "IVY",      "KAI",        "MIN JUN",     "FRANCOIS", "BJORN",  "NGOC ANH", "OMAR"};
  ForeignHolder h;
  const auto& state = random.Pick(kStates);
  h.state = state.first;
  h.place_of_birth = state.second;
  h.surname = random.Pick(kSurnames);
  // About one holder in seven gets a second surname, which may repeat the first. Two long ones
  // together, such as VAN DER BERG DE LA CRUZ, reach 23 characters before any given name.
  if (random.Chance(0.15)) h.surname += " " + random.Pick(kSurnames);
  h.given = random.Pick(kGiven);
  return h;
}

}  // namespace mirrit::indep
