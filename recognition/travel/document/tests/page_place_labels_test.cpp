// Labels of a data page: the cut at the least contrast that reads pale
// labels on dark paper too, and a label naming both places alike told by
// its Latin print. A place whose box took in its slash, one whose pinyin
// was read only at its end, and which of two places is the birth's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/province_names.h"

namespace mirrit::travel::labelled {
namespace {

constexpr int kWidth = 40, kHeight = 20;  // rows of 40 bytes, a multiple of 4

// Whether a stroke `stroke` grey on paper `paper` grey is ink in the cut
// with `contrast_share` (0: the least contrast). The stroke fills one
// column, so the paper is the area's median.
bool StrokeIsInk(uint8_t paper, uint8_t stroke, int contrast_share) {
  std::vector<uint8_t> page(static_cast<std::size_t>(kWidth) * kHeight, paper);
  for (int y = 0; y < kHeight; ++y) page[static_cast<std::size_t>(y) * kWidth + 10] = stroke;
  PageLayout layout;
  layout.grey = page.data();
  layout.width = kWidth;
  layout.height = kHeight;
  layout.work.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
  BinariseFaintInk(layout, PageTextArea{.left = 0, .right = kWidth - 1, .first = 0, .last = kHeight - 1},
                   contrast_share);
  return layout.work[static_cast<std::size_t>(5) * kWidth + 10] != 0;
}

TEST(PageLabelInk, TheLeastContrastReadsPaleLabelsOnDarkPaperAndNoMoreOnLightPaper) {
  struct Case {
    uint8_t paper, stroke;
    int contrast_share;
    bool ink;
    const char* what;
  };
  const Case cases[] = {
      // Paper of grey 148 (dark scans): a label 36 levels under it is lost
      // to the usual cut (40 under, the least contrast, the same) ...
      {148, 112, kInkContrastShare, false, "dark paper, usual cut"},
      // ... and ink in the cut made again at a fifth of the paper's grey.
      {148, 112, 0, true, "dark paper, least contrast"},
      {148, 135, 0, false, "dark paper's own mottle"},
      {129, 100, 0, true, "darker paper still"},
      // Light paper keeps the least contrast of 40: a faint pattern 30
      // levels under white paper is no ink.
      {220, 190, 0, false, "light paper, faint pattern"},
      {220, 175, 0, true, "light paper, pale label"},
      {220, 175, kInkContrastShare, false, "light paper, usual cut"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrokeIsInk(c.paper, c.stroke, c.contrast_share), c.ink) << c.what;
}

// The cut at the least contrast is made for a page whose values read a
// date, or only a date's year: a word of four digits of the 1900s or
// 2000s at the end of a value. Code lines read upside down, digits mixed
// with letters, give none.
TEST(PageLabelInk, AValueEndingInAYearOfItsOwnIsADateReadInPart) {
  const std::pair<const char*, bool> cases[] = {
      {"W 1987", true},        {"OI G 1947", true}, {"3D APR 2021", true},  {"12 MAR 2099", true}, {"1987", false},
      {"12 MAR 1987X", false}, {"O1 20", false},    {"12 MAR 198", false},  {"20 1899", false},    {"20 2100", false},
      {"9Z0Z 0ZIN", false},    {"", false},         {"ZOZEO 19870", false},
  };
  for (const auto& [text, year] : cases) EXPECT_EQ(EndsInPrintedYear(text), year) << text;
}

// A label piece read as `text` (UTF-8), naming `field` and `also`.
Piece Label(const std::string& text, PageField field, PageField also) {
  Piece p;
  p.text = korvan::text::Gbk(text);
  for (std::size_t i = 0; i < p.text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(p.text[i]);
    if (byte < 0x80) {
      p.chars.emplace_back(byte, 0);
    } else if (i + 1 < p.text.size()) {
      p.chars.emplace_back(static_cast<uint16_t>(byte | static_cast<uint8_t>(p.text[i + 1]) << 8), 0);
      ++i;
    }
  }
  p.label = {.is_label = true, .field = field, .also = also};
  return p;
}

TEST(PageLabelInk, ALabelNamingBothPlacesAlikeNamesTheOneItsLatinPrintShows) {
  using F = PageField;
  struct Case {
    const char* text;
    F field, also, want;
  };
  const Case cases[] = {
      {"盆地点/PIOC0 01SSU", F::kBirthPlace, F::kIssuePlace, F::kIssuePlace},
      {"地点/Place of birth", F::kBirthPlace, F::kIssuePlace, F::kBirthPlace},
      {"地点/PLACE OF 1SSUE", F::kIssuePlace, F::kBirthPlace, F::kIssuePlace},
      // Serif capitals read as digits spell it as the letters they resemble.
      {"友地点/PIC001S5U8", F::kBirthPlace, F::kIssuePlace, F::kIssuePlace},
      {"地点/P1ACE 0F 8IRT8", F::kIssuePlace, F::kBirthPlace, F::kBirthPlace},
      // Its Latin print too poor to tell: left to the order on the page.
      {"牡烂地点/P18C∈O 61MH", F::kBirthPlace, F::kIssuePlace, F::kNone},
      // Both read: no telling.
      {"地点/BIRTH ISSUE", F::kBirthPlace, F::kIssuePlace, F::kNone},
      // A label naming a place and a date alike is the value's to tell.
      {"签发/Place of issue", F::kIssuePlace, F::kIssueDate, F::kNone},
      {"地点/Place of issue", F::kBirthPlace, F::kNone, F::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceOfLabelPrint(Label(c.text, c.field, c.also)), c.want) << c.text;
}

// A label holds its field's label whole when every hanzi of it reads in a
// run as printed: a label read in part or out of order may be another's
// (出生地点 read 出生期).
TEST(PageLabelInk, ALabelIsHeldWholeOnlyWithEveryHanziInARun) {
  using F = PageField;
  struct Case {
    const char* text;  // UTF-8
    F field;
    bool want;
  };
  const Case cases[] = {
      {"出生日期/Date of birth", F::kBirthDate, true},
      {"出生日期", F::kBirthDate, true},
      {"有效期至/D808XPI", F::kExpiryDate, true},
      {"出生期", F::kBirthDate, false},
      {"出生日朔", F::kBirthDate, false},
      {"出生地点", F::kBirthDate, false},
      {"出生日期", F::kExpiryDate, false},
      {"日期出生", F::kBirthDate, false},
      {"", F::kBirthDate, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HoldsWholeLabel(korvan::text::Gbk(c.text), c.field), c.want) << c.text;
}

// A place value read as `text` (UTF-8) on rows 0-46 (a glyph 41 high), its
// characters boxed from the given left columns to the given right ones.
Piece PlaceValue(const std::string& text, const std::vector<std::pair<int, int>>& boxes) {
  Piece p = Label(text, PageField::kNone, PageField::kNone);
  p.label = {};
  p.first = 0;
  p.last = 46;
  p.left = boxes.empty() ? 0 : boxes.front().first - 4;
  p.right = boxes.empty() ? 0 : boxes.back().second + 4;
  for (std::size_t k = 0; k < p.chars.size(); ++k) {
    const auto [left, right] = k < boxes.size() ? boxes[k] : std::pair{0, 0};
    p.chars[k].second = left;
    p.boxes.push_back(RegionBox{
        .top = 0, .left = static_cast<int16_t>(left), .right = static_cast<int16_t>(right), .bottom = 46, .tag = 0});
    p.candidates.push_back(HanziCandidates{p.chars[k].first});
  }
  return p;
}

// What was read as hanzi after a box wider than two hanzi and their gap
// is the place's pinyin (福建/FUJIAN read 御州, 御 boxed 3.1 glyph heights
// wide with the slash): dropped, letters after it kept. A box of two
// hanzi (内蒙 boxed together before 古), or a slash read, leaves the
// reading as it is.
TEST(PageLabelInk, HanziReadAfterABoxHoldingAPlacesSlashAreItsPinyin) {
  struct Case {
    const char* text;  // UTF-8
    std::vector<std::pair<int, int>> boxes;
    bool dropped;
    const char* kept;
  };
  const Case cases[] = {
      {"御州", {{1041, 1168}, {1164, 1235}}, true, "御"},
      {"湖卿噩", {{500, 536}, {540, 660}, {662, 700}}, true, "湖卿"},
      {"御州AN", {{1041, 1168}, {1170, 1200}, {1202, 1215}, {1217, 1230}}, true, "御AN"},
      {"内蒙古", {{500, 580}, {584, 620}}, false, "内蒙古"},
      {"御/州", {{1041, 1168}, {1170, 1180}, {1182, 1235}}, false, "御/州"},
      {"湖北", {{500, 536}, {540, 577}}, false, "湖北"},
      {"御", {{1041, 1168}}, false, "御"},
  };
  for (const Case& c : cases) {
    Piece p = PlaceValue(c.text, c.boxes);
    EXPECT_EQ(DropPinyinReadAsHanziAfterSlashBox(p), c.dropped) << c.text;
    EXPECT_EQ(korvan::text::GbkToUtf8(p.text).value_or("?"), c.kept) << c.text;
    EXPECT_EQ(p.chars.size(), p.boxes.size()) << c.text;
    EXPECT_EQ(p.chars.size(), p.candidates.size()) << c.text;
  }
}

// The province a place's letters read at its end name (UTF-8, "" for
// none): heavy serif print read its hanzi, slash and first letters as
// hanzi or marks, and letters run together as one wide W or lost as a
// blank. The boxes as read on such pages, a glyph 41 high.
TEST(PageLabelInk, LettersReadAtAPlacesEndNameTheProvinceWhosePinyinTheyEndWhereTheyStand) {
  struct Case {
    const char* text;  // UTF-8
    std::vector<std::pair<int, int>> boxes;
    const char* province;
  };
  const Case cases[] = {
      // 黑龙江/HEILONGJIANG, JIAN read as one W 2.1 glyph heights wide.
      {"聚摊功鸯鹏NGWG",
       {{1033, 1078},
        {1079, 1123},
        {1124, 1169},
        {1170, 1214},
        {1217, 1280},
        {1282, 1311},
        {1312, 1340},
        {1338, 1424},
        {1425, 1453}},
       "黑龙江"},
      // JIAN lost, a blank read in its place.
      {"鼻“剪印ONG G",
       {{533, 564}, {565, 595}, {691, 721}, {722, 753}, {785, 816}, {818, 851}, {852, 883}, {884, 986}, {987, 1018}},
       "黑龙江"},
      // 重庆/CHONGQING, IN lost as a blank.
      {"鲁郑班ONGQ G",
       {{1037, 1086},
        {1087, 1135},
        {1136, 1185},
        {1185, 1213},
        {1213, 1244},
        {1243, 1271},
        {1272, 1300},
        {1301, 1342},
        {1343, 1373}},
       "重庆"},
      // ONG G ends CHONGQING as well as HEILONGJIANG: here its letters
      // begin two hanzi and CH in, too near for 黑龙江/HEIL.
      {"鲁郑班ONG G",
       {{1037, 1086}, {1087, 1135}, {1136, 1184}, {1185, 1213}, {1213, 1244}, {1243, 1271}, {1272, 1342}, {1343, 1373}},
       "重庆"},
      // A name whose slash was lost: NING ends LIAONING only, which would
      // reach far further than the one hanzi before it.
      {"宁NING", {{500, 536}, {540, 570}, {572, 582}, {584, 614}, {616, 646}}, ""},
      // Letters alone, too few, ending no pinyin, or after a slash read.
      {"NGWG", {{1282, 1311}, {1312, 1340}, {1338, 1424}, {1425, 1453}}, ""},
      {"聚摊NG", {{1033, 1078}, {1079, 1123}, {1124, 1150}, {1151, 1180}}, ""},
      {"聚摊功ABCD",
       {{1033, 1078}, {1079, 1123}, {1124, 1169}, {1170, 1199}, {1200, 1229}, {1230, 1259}, {1260, 1289}},
       ""},
      {"青海/QINGW",
       {{511, 546}, {549, 586}, {585, 599}, {599, 626}, {628, 641}, {642, 670}, {673, 700}, {701, 772}},
       ""},
  };
  for (const Case& c : cases) {
    const Piece p = PlaceValue(c.text, c.boxes);
    const int province = ProvinceOfPinyinTail(p);
    const std::string got =
        province < 0 ? "" : korvan::text::GbkToUtf8(ProvinceNames()[province].chinese).value_or("?");
    EXPECT_EQ(got, c.province) << c.text;
  }
}

// Of two places in columns of their own, the left one is the birth's;
// sharing a column (within its slack) tells nothing.
TEST(PageLabelInk, OfTwoPlacesInColumnsOfTheirOwnTheLeftOneIsTheBirths) {
  struct Case {
    int place_left, other_left, leaning;
  };
  const Case cases[] = {
      {508, 1030, 1},   // under the issue date, the other in the birth date's row
      {1030, 508, -1},  // the other way round
      {900, 930, 0},    // both in one column, birth above issue
  };
  for (const Case& c : cases) {
    Piece place = PlaceValue("青海", {{c.place_left, c.place_left + 36}, {c.place_left + 38, c.place_left + 75}});
    Piece other = PlaceValue("云南", {{c.other_left, c.other_left + 36}, {c.other_left + 38, c.other_left + 75}});
    EXPECT_EQ(LeftPlaceLeaning(place, other), c.leaning) << c.place_left << " " << c.other_left;
  }
}

}  // namespace
}  // namespace mirrit::travel::labelled
