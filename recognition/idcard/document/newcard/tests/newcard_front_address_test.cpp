// Address rules of the newer card's front from line records built cell by
// cell: words and what follows a number taken from the candidates, digits
// that are pieces of a hanzi, and words told by their glyph.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/classifier/tests/hand_made_model.h"
#include "recognition/idcard/document/newcard/new_front_fields.h"
#include "recognition/idcard/document/newcard/tests/newcard_fields_support.h"

namespace mirrit::idcard {
namespace {

using testing::Card;
using testing::Field;
using testing::FrontCard;
using testing::SexLine;

// SexLine (all cells 30 rows high and 28 columns wide, a cell marked
// "narrow:" 16 wide as a digit is, one marked "thin:" 8 wide as a stroke).
// A cell marked "half:" is 16 wide and 30 high as half a hanzi, "short:"
// 8 wide and 18 high as a piece of one, "low:" 8 wide and 26 high as a
// piece below a digit's height, "wide:" 46 wide, "digit:" 19 wide and 24
// high as a face's flagged and footed 1, "speck:" 4 wide and 7 high.
NewLineRecord AddressLine(std::vector<std::string> cells, int32_t top) {
  std::vector<int32_t> width(cells.size(), 0), height(cells.size(), 30);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto marked = [&](const std::string& mark) {
      if (cells[i].rfind(mark, 0) != 0) return false;
      cells[i] = cells[i].substr(mark.size());
      return true;
    };
    if (marked("narrow:") || marked("half:")) {
      width[i] = 16;
    } else if (marked("thin:")) {
      cells[i] = "narrow:" + cells[i];
    } else if (marked("short:")) {
      width[i] = 8;
      height[i] = 18;
    } else if (marked("low:")) {
      width[i] = 8;
      height[i] = 26;
    } else if (marked("wide:")) {
      width[i] = 46;
    } else if (marked("digit:")) {
      width[i] = 19;
      height[i] = 24;
    } else if (marked("speck:")) {
      width[i] = 4;
      height[i] = 7;
    }
  }
  NewLineRecord r = SexLine(cells);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    r.line.boxes[4 * i + 2] = top + 30 - height[i];
    r.line.boxes[4 * i + 3] = top + 30;
    if (width[i] > 0) r.line.boxes[4 * i + 1] = r.line.boxes[4 * i] + width[i];
  }
  return r;
}

TEST(LocateNewFieldsTest, AddressWordsAndWhatFollowsANumberFromTheCandidates) {
  struct Case {
    std::vector<std::string> first, second;  // the two address lines
    std::string want;
  } cases[] = {
      // 街道 read 街遭, 道 the second candidate.
      {{"城", "南", "街", "遭|道"}, {"1", "号"}, "城南街道1号"},
      // 单元 read 辇元, and 单元 read 单光; 单 of a place name, after no
      // number, keeps what follows it.
      {{"新", "村", "6", "辇|革|单", "元"}, {"1", "室"}, "新村6单元1室"},
      {{"新", "村", "6", "单", "光|元"}, {"1", "室"}, "新村6单元1室"},
      {{"街", "道", "单", "光|元", "屯"}, {"1", "号"}, "街道单光屯1号"},
      {{"街", "道", "辇|单", "元", "屯"}, {"1", "号"}, "街道辇元屯1号"},
      // After a number: 幢 read 幅, the last 室 read 萱 (its fourth candidate).
      {{"东", "村", "8", "幅|幢", "2"}, {"单", "元", "9", "萱|宝|莹|室"}, "东村8幢2单元9室"},
      // Across the line break: the number ends the line above.
      {{"东", "村", "1", "2"}, {"帻|幢|幅", "3", "单", "元"}, "东村12幢3单元"},
      // The province and its city from the candidates: 西 the third
      // candidate of 两, 口 the second of 门.
      {{"陕", "两|南|西", "省", "两|南|西", "安", "市"}, {"1", "号"}, "陕西省西安市1号"},
      {{"海", "南", "省", "海", "门|口", "市"}, {"1", "号"}, "海南省海口市1号"},
      // A province read right in all places but one, before what follows
      // a province of its kind (广东 is followed by 省, 广西 by 壮族).
      {{"陕", "两", "省", "西", "安", "市"}, {"1", "号"}, "陕西省西安市1号"},
      {{"南", "藏", "自", "治", "区"}, {"1", "号"}, "西藏自治区1号"},
      {{"广", "南", "壮", "族"}, {"1", "号"}, "广西壮族1号"},
      // A listed city read as it is stays.
      {{"安", "徽", "省", "淮", "北|化", "市"}, {"1", "号"}, "安徽省淮北市1号"},
      // Between a number and 元 only 单 stands, whatever it was read as.
      {{"新", "村", "6", "挚|革", "元"}, {"1", "室"}, "新村6单元1室"},
      {{"新", "村", "6", "蕈"}, {"元", "1", "室"}, "新村6单元1室"},
      {{"新", "村", "挚", "元"}, {"1", "室"}, "新村挚元1室"},  // no number before it
      // No candidate that fits: the reading stays.
      {{"新", "村", "6", "挚|革", "兀"}, {"1", "室"}, "新村6挚兀1室"},
      {{"南", "街", "遭|遣"}, {"2", "3|号", "号"}, "南街遭23号"},  // a digit after a digit stays
      // A "1" as narrow as a digit read 王, 工, 上, 土 or 玉 beside a digit, over
      // the line break too; a hanzi as wide as high stays.
      {{"街", "narrow:王", "1", "2", "号"}, {"2", "narrow:工", "5", "室"}, "街112号215室"},
      {{"单", "元", "narrow:上", "7", "室"}, {"1", "narrow:土"}, "单元17室11"},
      {{"路", "narrow:土"}, {"5", "6", "号"}, "路156号"},
      {{"元", "1", "8"}, {"5", "narrow:玉", "号"}, "元1851号"},
      // A serif 1 read 二 beside a digit; a 二 as wide as a hanzi stays.
      {{"元", "narrow:二", "1", "9"}, {"1", "号"}, "元1191号"},
      {{"街", "1", "0", "narrow:二"}, {"号"}, "街101号"},
      {{"红", "星", "村"}, {"二", "组"}, "红星村二组"},
      // Two 1s run together read 且 beside a digit or before 号, 室 or 楼;
      // 且 of a place name stays.
      {{"街", "且", "号"}, {"2", "室"}, "街11号2室"},
      {{"街", "3", "且"}, {"号"}, "街311号"},
      {{"单", "元", "且", "4"}, {"8", "室"}, "单元1148室"},
      {{"县", "且", "末"}, {"县", "9", "号"}, "县且末县9号"},
      // Heavy serif 1s read 竹: beside a digit no higher than it and its
      // tenth, or before 号 lower than it by a tenth; a 竹 of a place name,
      // taller than the digit beside it or as high as the 号, stays.
      {{"街", "竹", "5"}, {"号"}, "街115号"},
      {{"区", "digit:竹", "号"}, {"楼"}, "区11号楼"},
      {{"紫", "竹", "digit:5"}, {"号"}, "紫竹5号"},
      {{"区", "竹", "号"}, {"楼"}, "区竹号楼"},
      // And read 丝 or 丑, which stay where taller than the digit beside them.
      {{"街", "丝", "7"}, {"号"}, "街117号"},
      {{"路", "丑", "0"}, {"号"}, "路110号"},
      {{"路", "丝", "digit:5"}, {"号"}, "路丝5号"},
      // A 7 read 了 beside a digit or before 号 or 楼; elsewhere 了 stays.
      {{"小", "区", "了", "号", "楼"}, {"2", "室"}, "小区7号楼2室"},
      {{"村", "4", "了"}, {"号"}, "村47号"},
      {{"村", "了", "望"}, {"4", "号"}, "村了望4号"},
      {{"元", "narrow:玉", "4"}, {"5", "4", "室"}, "元1454室"},
      {{"路", "土"}, {"5", "6", "号"}, "路土56号"},
      {{"路", "narrow:土", "号"}, {"5", "号"}, "路土号5号"},  // no digit beside it
      // A village group's 1 read 士 or 土 between 村 and the 组 that ends
      // the address; before another 组, or as wide as a hanzi, it stays.
      {{"娄", "庄", "村"}, {"narrow:士", "组"}, "娄庄村1组"},
      {{"红", "星", "村", "narrow:土", "组"}, {"号"}, "红星村土组号"},
      {{"红", "星", "村"}, {"士", "组"}, "红星村士组"},
      // A 1 as wide and high as the face's digits, not as narrow as seven
      // tenths of its height but of the hanzi's width, read 土 beside a
      // digit or between 号 and the unit's 单; a 土 as wide as a hanzi, or
      // where no number stands, stays.
      {{"元", "digit:土", "6", "3"}, {"4", "室"}, "元1634室"},
      {{"街", "4", "6", "号", "digit:土"}, {"单", "元", "2", "室"}, "街46号1单元2室"},
      {{"区", "5", "号", "楼", "digit:土", "单", "元"}, {"2", "室"}, "区5号楼1单元2室"},
      {{"街", "4", "6", "号", "土"}, {"单", "元", "2", "室"}, "街46号土单元2室"},
      {{"路", "digit:土", "村"}, {"5", "号"}, "路土村5号"},
      {{"街", "4", "6", "号", "digit:土", "街"}, {"2", "号"}, "街46号土街2号"},
      // 建设 read 建没, 设 the second candidate.
      {{"建", "没|设", "路"}, {"1", "号"}, "建设路1号"},
      {{"建", "没|浚", "路"}, {"1", "号"}, "建没路1号"},
      // A 口 cut into its two strokes, each read as a thin "1"; a number's
      // 1s are wider, and thin 1s beside a digit stay.
      {{"海", "南", "省", "海", "thin:1", "thin:1", "市"}, {"1", "号"}, "海南省海口市1号"},
      {{"路", "narrow:1", "narrow:1"}, {"号"}, "路11号"},
      {{"路", "thin:1", "thin:1", "2"}, {"号"}, "路112号"},
      // A city the cells read in all places but one, the first of a name of
      // two among them; a city that is not listed stays.
      {{"四", "川", "省", "成", "邰", "市"}, {"1", "号"}, "四川省成都市1号"},
      {{"新", "疆", "维", "吾", "尔", "自", "治", "区"}, {"乌", "各", "木", "齐", "市"}, "新疆维吾尔自治区乌鲁木齐市"},
      {{"广", "东", "省", "珠", "海", "市"}, {"1", "号"}, "广东省珠海市1号"},
      // A 市 cut into a short digit and a narrow hanzi after its city; a
      // digit as high as the hanzi beside it stays.
      {{"陕", "西", "省", "西", "安", "short:1", "half:重"}, {"雁", "塔", "区"}, "陕西省西安市雁塔区"},
      {{"广", "西", "壮", "族", "白", "治", "区", "南", "宁"}, {"short:1", "half:打", "青"}, "广西壮族白治区南宁市青"},
      {{"陕", "西", "省", "西", "安", "1", "half:重"}, {"雁", "塔", "区"}, "陕西省西安1重雁塔区"},
      // A village's 组 cut in two halves, or read whole with a 1 before
      // it; halves not after 村 and its number stay.
      {{"红", "星", "村", "7"}, {"half:奎", "half:日"}, "红星村7组"},
      {{"红", "星", "村", "1", "2", "half:龚", "half:口"}, {"号"}, "红星村12龚口号"},
      {{"红", "星", "路", "7"}, {"half:奎", "half:日"}, "红星路7奎日"},
      {{"红", "星", "村"}, {"wide:麓"}, "红星村1组"},
      {{"红", "星", "村"}, {"麓"}, "红星村麓"},
      // A 号 after a number read as a look-alike that never follows one,
      // also where its candidates hold 巷 and not 号; elsewhere they stay.
      {{"长", "江", "路", "3", "0", "9"}, {"导|萼|臻"}, "长江路309号"},
      {{"友", "谊", "路", "3", "7", "8", "考|萼|琴|雩|巷"}, {"单", "元"}, "友谊路378号单元"},
      {{"光", "明", "小", "区", "2", "1", "导|琴|考|巷", "楼"}, {"1", "室"}, "光明小区21号楼1室"},
      {{"引", "导", "路"}, {"考", "亏", "号"}, "引导路考亏号"},
      // A 号 after a number cut into a low left half read as a digit or a
      // letter and a narrow right half as high as a hanzi; a digit as high
      // as the number's, or a right half as wide as a hanzi, stays.
      {{"街", "2", "9", "low:1", "half:妻"}, {"4", "单", "元"}, "街29号4单元"},
      {{"区", "8", "low:C", "half:予", "楼"}, {"2", "单", "元"}, "区8号楼2单元"},
      {{"元", "1", "4", "3", "1"}, {"low:1", "half:)"}, "元1431号"},
      {{"街", "2", "9", "1", "half:妻"}, {"4", "单", "元"}, "街291妻4单元"},
      {{"街", "2", "9", "low:1", "妻"}, {"4", "单", "元"}, "街291妻4单元"},
      {{"街", "low:1", "half:妻"}, {"4", "单", "元"}, "街1妻4单元"},
      // 建 of 建设 read as a walking-radical look-alike without 建 among its
      // candidates; elsewhere the look-alike stays.
      {{"区", "逮|蘧|翅", "设", "路"}, {"1", "号"}, "区建设路1号"},
      {{"区", "逢|蓬", "设", "小", "区"}, {"1", "号"}, "区建设小区1号"},
      {{"区", "逢", "春", "路"}, {"1", "号"}, "区逢春路1号"},
      // A building's 楼 after its number's 号 read 樱, 楼 among its
      // candidates; without 楼 among them, or after no number, 樱 stays.
      {{"小", "区", "3", "7", "号", "樱|楔|梗|楼"}, {"3", "单", "元"}, "小区37号楼3单元"},
      {{"小", "区", "3", "7", "号", "樱|楔|梗"}, {"3", "单", "元"}, "小区37号樱3单元"},
      {{"小", "区", "号", "樱|楼", "路"}, {"3", "号"}, "小区号樱路3号"},
      // A unit number 1 joined to 单 (1单元 read 蝉元), after 号 or 楼; a
      // cell as wide as a hanzi stays, and a wide cell after a digit is no
      // joined 1 (only 单 as ever).
      {{"街", "9", "号", "wide:蝉"}, {"元", "1", "室"}, "街9号1单元1室"},
      {{"区", "1", "号", "楼", "wide:蝉", "元"}, {"2", "号"}, "区1号楼1单元2号"},
      {{"街", "9", "号", "蝉"}, {"元", "1", "室"}, "街9号蝉元1室"},
      {{"街", "9", "号", "2", "wide:蝉"}, {"元", "1", "室"}, "街9号2单元1室"},
      // A group's second 1 joined to 组 (11组 read 1幽).
      {{"红", "星", "村"}, {"1", "wide:幽"}, "红星村11组"},
      {{"红", "星", "路"}, {"1", "wide:幽"}, "红星路1幽"},
      // A room number's last 1 joined to 室 (1621室 read 162墟, 761室 read
      // 76速); a hanzi as wide as one, or a wide one without 宣's
      // look-alikes among its candidates, stays.
      {{"单", "元", "1", "6"}, {"2", "wide:墟|煊|煌"}, "单元1621室"},
      {{"单", "元", "7"}, {"6", "wide:速|逮|煊|墟"}, "单元761室"},
      {{"单", "元", "7"}, {"6", "速|逮|煊|墟"}, "单元76速"},
      {{"单", "元", "7"}, {"6", "wide:速|逮|遣"}, "单元76速"},
      // 第一 whose 一 reads as a dash, and a 一 as wide as a hanzi after
      // one; a dash between digits, or as narrow as a digit, stays.
      {{"山", "路", "第", "-", "1"}, {"号"}, "山路第一1号"},
      {{"山", "路", "1", "-", "2"}, {"号"}, "山路1-2号"},
      {{"里", "桥", "-", "6", "3"}, {"号"}, "里桥一63号"},
      {{"山", "路", "narrow:-", "1"}, {"号"}, "山路-1号"},
      // A number's digit read as a sign between two digits, over the line
      // break too, takes the first digit among its candidates; a sign
      // without one, and the dash between numbers, stay.
      {{"和", "平", "路", "1", ")|7"}, {"2", "号"}, "和平路172号"},
      {{"和", "平", "路", "1", "(|)|4|1"}, {"2", "号"}, "和平路142号"},
      {{"和", "平", "路", "1", ")|("}, {"2", "号"}, "和平路1)2号"},
      {{"和", "平", "路", "1", "-|7"}, {"2", "号"}, "和平路1-2号"},
      // A speck after the closing 号 or 室 read as a digit; a digit as high
      // as a digit stays.
      {{"街", "8", "0", "2"}, {"号", "short:1"}, "街802号"},
      {{"元", "9", "室"}, {"short:1"}, "元9室"},
      {{"街", "8", "0", "2"}, {"号", "1"}, "街802号1"},
      // A speck inside a number read as a digit; a digit piece over a third
      // of the number's height stays.
      {{"社", "区", "2", "1", "speck:1"}, {"号"}, "社区21号"},
      {{"社", "区", "2", "speck:1", "1"}, {"号"}, "社区21号"},
      {{"社", "区", "2", "short:1"}, {"号"}, "社区21号"},
      {{"社", "区", "2", "short:7"}, {"号"}, "社区27号"},
  };
  for (const Case& k : cases) {
    Card c = FrontCard("330302199001011234", "1990年1月1日");
    c.records[4] = AddressLine(k.first, 400);
    c.records[5] = AddressLine(k.second, 350);
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.address), k.want);
  }
}

// An address starts with its province's hanzi: digits before it are
// pieces of its first hanzi, taken alone or with the hanzi after them as
// that hanzi where the province then reads in every place but one (青海省
// read 19海省, 重庆市 read 1强庆市); where no province reads so, and after
// a province read whole, they stay.
TEST(LocateNewFieldsTest, DigitsBeforeTheProvinceArePiecesOfItsFirstHanzi) {
  struct Case {
    std::vector<std::string> first;
    std::string want;
  } cases[] = {
      {{"1", "9", "海", "省", "西", "宁", "市"}, "青海省西宁市1号"},
      {{"1", "强", "庆", "市", "巴", "南", "区"}, "重庆市巴南区1号"},
      {{"1", "重", "庆", "市", "巴", "南", "区"}, "重庆市巴南区1号"},
      {{"1", "9", "河", "路"}, "19河路1号"},
      {{"青", "海", "省", "1", "9"}, "青海省191号"},
  };
  for (const Case& k : cases) {
    Card c = FrontCard("330302199001011234", "1990年1月1日");
    c.records[4] = AddressLine(k.first, 400);
    c.records[5] = AddressLine({"1", "号"}, 350);
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.address), k.want);
  }
}

// The address's last character after a number, where none of its
// candidates follows a number, takes the word its glyph lies nearest when
// about as near as the character read (hand-made prototypes: the glyph is
// the query vector, 萱's nearest sub-prototype 10^2 from it).
TEST(LocateNewFieldsTest, TheLastWordAfterANumberByItsGlyph) {
  testing::InstallFarModel();
  const int xuan = HanziClassOf("萱"), shi = HanziClassOf("室");
  struct Case {
    const char* what;
    std::vector<std::string> second;
    int shi_root;  // 室's nearest sub-prototype shi_root^2 from the glyph
    bool glyph;
    std::string want;
  } cases[] = {
      {"室 44 % farther than 萱", {"3", "萱|宝|莹"}, 12, true, "单元163室"},
      {"室 300 % farther", {"3", "萱|宝|莹"}, 20, true, "单元163萱"},
      {"no glyph", {"3", "萱|宝|莹"}, 12, false, "单元163萱"},
      {"not the address's last character", {"3", "萱|宝|莹", "2"}, 12, true, "单元163萱2"},
  };
  for (const Case& k : cases) {
    testing::SetSubDistance(xuan, 10);
    testing::SetSubDistance(shi, k.shi_root);
    Card c = FrontCard("330302199001011234", "1990年1月1日");
    c.records[4] = AddressLine({"单", "元", "1", "6"}, 400);
    c.records[5] = AddressLine(k.second, 350);
    c.records[5].line.has_glyph[1] = k.glyph;
    c.records[5].line.glyphs[1] = testing::QueryVector();
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.address), k.want) << k.what;
  }
}

// The word that ends a village's or road's name before its number, read as
// a look-alike, is put right from the candidates when the glyph lies about
// as near to it (hand-made prototypes: the glyph is the query vector, 利's
// nearest sub-prototype 10^2 from it).
TEST(LocateNewFieldsTest, TheWordEndingANameBeforeItsNumberByItsGlyph) {
  testing::InstallFarModel();
  const int li = HanziClassOf("利"), cun = HanziClassOf("村");
  struct Case {
    const char* what;
    std::vector<std::string> second;
    int cun_root;  // 村's nearest sub-prototype cun_root^2 from the glyph
    bool glyph;
    std::string want;
  } cases[] = {
      {"村 44 % farther than 利", {"利|构|和|村", "7", "号"}, 12, true, "台村7号"},
      {"村 300 % farther", {"利|构|和|村", "7", "号"}, 20, true, "台利7号"},
      {"no glyph", {"利|构|和|村", "7", "号"}, 12, false, "台利7号"},
      {"no number after it", {"利|构|和|村", "号"}, 12, true, "台利号"},
      {"no word ending a name among the candidates", {"利|构|和", "7", "号"}, 12, true, "台利7号"},
  };
  for (const Case& k : cases) {
    testing::SetSubDistance(li, 10);
    testing::SetSubDistance(cun, k.cun_root);
    Card c = FrontCard("330302199001011234", "1990年1月1日");
    c.records[4] = AddressLine({"台"}, 400);
    c.records[5] = AddressLine(k.second, 350);
    c.records[5].line.has_glyph[0] = k.glyph;
    c.records[5].line.glyphs[0] = testing::QueryVector();
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.address), k.want) << k.what;
  }
}

// One character of a common street's or estate's name read as a look-alike
// is put right where the cell's glyph lies about as near its character
// (hand-made prototypes: the glyph is the query vector, each character's
// nearest sub-prototype root^2 from it, 10 for the one read).
TEST(LocateNewFieldsTest, ACommonStreetNameWithOneLookAlike) {
  testing::InstallFarModel();
  struct Case {
    const char* what;
    std::vector<std::string> line;
    std::size_t at;  // the cell whose glyph is the query vector
    bool glyph;
    std::vector<std::pair<const char*, int>> roots;  // the other characters' nearest sub-prototypes
    std::string want;
  } cases[] = {
      {"福 44 % farther than 摇", {"镇", "幸", "摇", "小", "区"}, 2, true, {{"福", 12}}, "镇幸福小区1号"},
      {"幸 44 % farther than 李, before 街", {"镇", "李", "福", "街"}, 1, true, {{"幸", 12}}, "镇幸福街1号"},
      {"the nearer of two names", {"镇", "扳", "兴", "路"}, 1, true, {{"振", 12}, {"新", 13}}, "镇振兴路1号"},
      {"福 300 % farther", {"镇", "幸", "摇", "小", "区"}, 2, true, {{"福", 20}}, "镇幸摇小区1号"},
      {"no glyph", {"镇", "幸", "摇", "小", "区"}, 2, false, {{"福", 12}}, "镇幸摇小区1号"},
      {"no street's word after it", {"镇", "幸", "摇"}, 2, true, {{"福", 12}}, "镇幸摇1号"},
      {"a subdistrict's 街道 after it", {"镇", "东", "凤", "街", "道"}, 2, true, {{"风", 12}}, "镇东凤街道1号"},
      {"read as another common name", {"镇", "东", "方", "路"}, 2, true, {{"风", 12}}, "镇东方路1号"},
      {"two names as near", {"镇", "扳", "兴", "路"}, 1, true, {{"振", 12}, {"新", 12}}, "镇扳兴路1号"},
  };
  const char* const involved[] = {"福", "幸", "振", "新", "风"};
  for (const Case& k : cases) {
    for (const char* c : involved) testing::SetSubDistance(HanziClassOf(c), 120);
    testing::SetSubDistance(HanziClassOf(k.line[k.at].c_str()), 10);
    for (const auto& [c, root] : k.roots) testing::SetSubDistance(HanziClassOf(c), root);
    Card c = FrontCard("330302199001011234", "1990年1月1日");
    c.records[4] = AddressLine(k.line, 400);
    c.records[5] = AddressLine({"1", "号"}, 350);
    c.records[4].line.has_glyph[k.at] = k.glyph;
    c.records[4].line.glyphs[k.at] = testing::QueryVector();
    IdCardFields f;
    LocateNewFields(c.records, c.count, f);
    EXPECT_EQ(FIELD(f.address), k.want) << k.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard
