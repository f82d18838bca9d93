// Chinese data pages of the tuning styles read through the engine, each
// for one way the page pass tells its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields.h"
#include "recognition/travel/document/passport/page_labelled_fields_internal.h"
#include "recognition/travel/document/passport/page_regions.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/styled_chinese_page.h"

namespace mirrit::travel {
namespace {

constexpr int kCodeLine2Slot = 16;

class ChineseDataPageTest : public StyledDocumentTest {
 protected:

  korvan::testing::TempDir files_{"chinese-data-page"};

  // Renders and saves tuning-style page `seed` and reads it through the
  // engine; the answer, and the page's fields beside the slots.
  int Read(std::uint64_t seed, travelrender::ChinesePassportPage* page, TravelDocSlots* slots) {
    return Read(seed, travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, seed), page, slots);
  }
  int Read(std::uint64_t seed, const travelrender::ChinesePageStyle& style, travelrender::ChinesePassportPage* page,
           TravelDocSlots* slots) {
    *page = travelrender::RenderStyledChinesePage(*drawer_, seed, style);
    std::string path;
    if (travelrender::SaveStyledChinesePage(*page, style, files_.File("page" + std::to_string(seed)), &path) != 0)
      return -1;
    return ReadSavedDocument(path, kKindPassport, slots);
  }

  // Every printed field of each page read exactly.
  void ExpectEveryFieldExact(std::initializer_list<std::uint64_t> seeds) {
    for (const std::uint64_t seed : seeds) {
      travelrender::ChinesePassportPage page;
      TravelDocSlots slots{};
      EXPECT_EQ(Read(seed, &page, &slots), 0) << seed;
      for (const travelrender::PassportPageField& field : page.fields) {
        const auto read = korvan::text::GbkToUtf8(slots.slot[field.slot].text);
        EXPECT_EQ(read.value_or("?"), field.expected) << seed << " slot " << field.slot;
      }
    }
  }

  // A plain, upright page of tuning style `seed` on even paper of grey
  // `paper`, its labels printed at grey `label_ink`.
  static travelrender::ChinesePageStyle PlainPageStyle(std::uint64_t seed, float paper, float label_ink) {
    travelrender::ChinesePageStyle style = travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, seed);
    style.paper = paper;
    style.label_ink = label_ink;
    style.pattern = false;
    style.blur = 1;
    style.skew_degrees = 0;
    style.upside_down = false;
    return style;
  }

  // The fields the page's labels name, read from its located text area;
  // false when the page's regions are not found.
  static bool ReadByLabels(const travelrender::ChinesePassportPage& page, TravelDocSlots* slots) {
    const uint8_t* pixels = page.image.pixels.data();
    PassportRegionBoxes regions;
    if (LocatePassportRegions(pixels, page.image.width, page.image.height, &regions, 0) != kPageRegionsFound)
      return false;
    const int32_t* area = regions.text_area;
    ReadLabelledFields(pixels, page.image.width, page.image.height, {area[0], area[1], area[2], area[3]}, slots);
    return true;
  }
};

// The code lines are read once, by the code-line reader and its check
// digits, before the page pass: when every check holds, the page pass
// takes those lines for its own code-line boxes. These pages print a J
// right after the digits of code line 2's optional data, which the page
// pass's own reading of the line takes for a 1.
TEST_F(ChineseDataPageTest, LinesWhoseChecksHoldStandForThePagePassReading) {
  for (const std::uint64_t seed : {700006ULL, 700032ULL}) {
    travelrender::ChinesePassportPage page;
    TravelDocSlots slots{};
    const int result = Read(seed, &page, &slots);
    std::string expected;
    for (const travelrender::PassportPageField& field : page.fields)
      if (field.slot == kCodeLine2Slot) expected = field.expected;
    ASSERT_EQ(expected.size(), 44U) << seed;
    ASSERT_NE(expected.find('J', 28), std::string::npos) << seed;
    EXPECT_EQ(result, 0) << seed;
    EXPECT_EQ(std::string(slots.slot[kCodeLine2Slot].text), expected) << seed;
  }
}

// Pages whose labels are too pale or too poorly read to name most fields:
// the names go by the code line's surname and given names, the dates by
// its birth and expiry (a month whose B is read 8 still a month), the
// places by their rows, birth above issue. Every printed field is exact.
TEST_F(ChineseDataPageTest, ValuesWithoutReadLabelsAreToldByTheCodeLines) {
  ExpectEveryFieldExact({700111ULL, 700140ULL, 700197ULL});
}

// Labels printed barely darker than bright paper (grey 185 on 240, blurred)
// fall below the ink the page is cut at. Without code lines to tell them
// the names have no other way to their slots than their labels: the page
// is cut again with the least contrast and its labels read.
TEST_F(ChineseDataPageTest, PaleLabelsOnBrightPaperAreCutAgain) {
  for (const std::uint64_t seed : {700001ULL, 700002ULL, 700003ULL}) {
    travelrender::ChinesePageStyle style = PlainPageStyle(seed, 240.0f, 185.0f);
    style.noise = 0;
    const travelrender::ChinesePassportPage page = travelrender::RenderStyledChinesePage(*drawer_, seed, style);
    TravelDocSlots slots{};
    ASSERT_TRUE(ReadByLabels(page, &slots)) << seed;
    for (const travelrender::PassportPageField& field : page.fields) {
      if (field.slot != 1 && field.slot != 3) continue;  // the names' pinyin
      EXPECT_EQ(std::string(slots.slot[field.slot].text), field.expected) << seed << " slot " << field.slot;
    }
  }
}

// A dark scan (paper of grey 150, labels 30 levels under it) loses every
// label to the usual cut, and its values, close to the paper too, may read
// a date's year alone ("W 1987" of 12 MAR 1987): printed here as month and
// year only, so that no date reads whole. A year read as a word of its own
// tells a page lying the right way up as a whole date does: the page is cut
// again with the least contrast and the surname goes by its label.
TEST_F(ChineseDataPageTest, DarkPagesWhoseDatesReadOnlyTheirYearAreCutAgain) {
  for (const std::uint64_t seed : {700002ULL, 700003ULL, 700005ULL}) {
    travelrender::ChinesePageStyle style = PlainPageStyle(seed, 150.0f, 120.0f);
    style.value_ink = 70.0f;
    style.noise = 3;
    const travelrender::ChinesePassportPage whole = travelrender::RenderStyledChinesePage(*drawer_, seed, style);
    for (const travelrender::PassportPageField& field : whole.fields) {
      if (field.slot != 5 && field.slot != 6 && field.slot != 12) continue;  // the dates, YYYY-MM-DD
      const std::string date =
          travelrender::PrintedDate(std::atoi(field.expected.c_str()), std::atoi(field.expected.c_str() + 5), 1);
      style.misprints[field.slot] = date.substr(date.find(' ') + 1);  // "MAR 1987"
    }
    const travelrender::ChinesePassportPage page = travelrender::RenderStyledChinesePage(*drawer_, seed, style);
    TravelDocSlots slots{};
    ASSERT_TRUE(ReadByLabels(page, &slots)) << seed;
    for (const travelrender::PassportPageField& field : page.fields) {
      if (field.slot != 1) continue;  // the surname's pinyin
      EXPECT_EQ(std::string(slots.slot[field.slot].text), field.expected) << seed;
    }
  }
}

// Pages whose layout the locator finds no code lines in (a row of type,
// state and number above the names; one of them upside down): with the
// code lines read beforehand the fields are read by their labels all the
// same, the page turned round when they are not found the first way.
TEST_F(ChineseDataPageTest, PagesWithoutCodeLinesOfTheirLayoutAreReadByLabels) {
  ExpectEveryFieldExact({700072ULL, 700183ULL});
}

// A page whose print contradicts its code lines, whose checks hold: the
// birth and expiry are the code line's (the print gives their century), and
// an issue date printed a digit off or not at all is the one the expiry
// allows a holder of that age (ten years, five under 16, ending the day
// before the anniversary). Every printed field is exact.
TEST_F(ChineseDataPageTest, DatesAgreeWithTheCodeLinesAndTheValidity) {
  struct Slip {
    std::uint64_t seed;
    int birth_years, birth_days, issue_years, issue_days, expiry_years, expiry_days;
    bool issue_unprinted;
  };
  const Slip slips[] = {
      {700111, 1, 0, 0, 0, 0, 5, true},
      {700140, 0, 1, 0, 1, 1, 0, false},
      {700197, -2, 0, 5, 0, 0, -1, false},
      {700038, 0, 0, 0, 0, 0, 0, true},
  };
  for (const Slip& slip : slips) {
    travelrender::ChinesePageStyle style =
        travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, slip.seed);
    travelrender::ChinesePassportPage page;
    TravelDocSlots slots{};
    ASSERT_EQ(Read(slip.seed, style, &page, &slots), 0) << slip.seed;
    // The dates printed otherwise: the year's last digit and the day moved
    // (the century and decade kept, the day in 1-28).
    auto moved = [&](int slot, int years, int days) {
      for (const travelrender::PassportPageField& field : page.fields) {
        if (field.slot != slot) continue;
        const int y = std::atoi(field.expected.c_str()), m = std::atoi(field.expected.c_str() + 5);
        const int d = std::atoi(field.expected.c_str() + 8);
        return travelrender::PrintedDate(y - y % 10 + (y % 10 + years + 10) % 10, m, (d - 1 + days + 28) % 28 + 1);
      }
      return std::string();
    };
    style.misprints[5] = moved(5, slip.birth_years, slip.birth_days);
    style.misprints[6] = slip.issue_unprinted ? "" : moved(6, slip.issue_years, slip.issue_days);
    style.misprints[12] = moved(12, slip.expiry_years, slip.expiry_days);
    ASSERT_EQ(Read(slip.seed, style, &page, &slots), 0) << slip.seed;
    for (const travelrender::PassportPageField& field : page.fields) {
      const auto read = korvan::text::GbkToUtf8(slots.slot[field.slot].text);
      EXPECT_EQ(read.value_or("?"), field.expected) << slip.seed << " slot " << field.slot;
    }
  }
}

// A value read again on ink made from the page (its core, its ink
// sharpened) is read once while the page's readings are kept: a second
// pass over the page (one left too empty, read again with its own code
// lines) takes the reading as it was, for that ink, that box and those
// reading flags alone, and only while the page's readings are kept.
TEST_F(ChineseDataPageTest, ReadingsOnInkMadeFromThePageAreKeptByInk) {
  const travelrender::ChinesePassportPage page = travelrender::RenderStyledChinesePage(
      *drawer_, 700001ULL, travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, 700001ULL));
  const int width = page.image.width, height = page.image.height;
  const uint8_t* pixels = page.image.pixels.data();
  labelled::Piece place;
  for (const travelrender::PassportPageField& field : page.fields) {
    if (field.slot != 7) continue;  // the birth place
    place.left = std::max(field.box.left - 4, 0);
    place.right = std::min(field.box.right + 4, width - 1);
    place.first = std::max(height - 1 - field.box.bottom - 3, 0);
    place.last = std::min(height - 1 - field.box.top + 3, height - 1);
  }
  ASSERT_GT(place.right, place.left);
  labelled::SharpenedInk sharpened(pixels, width, height);
  const uint8_t* sharp = sharpened.Around(place);
  ASSERT_NE(sharp, nullptr);
  const std::unique_ptr<RegionTextLines> lines(new RegionTextLines());
  labelled::Piece direct = place;
  labelled::ReadPiece(sharp, width, height, lines.get(), direct);
  ASSERT_FALSE(direct.text.empty());
  const auto kept_on = [&](int ink) {
    labelled::Piece p = place;
    return labelled::TakeKeptReading(pixels, width, height, ink, p) ? p.text : std::string("(none)");
  };
  {
    const KeptPieceReadings kept(pixels, width, height);
    EXPECT_EQ(kept_on(labelled::kSharpenedInk), "(none)");
    labelled::Piece read = place;
    labelled::ReadPieceOnInk(pixels, labelled::kSharpenedInk, sharp, width, height, lines.get(), read);
    EXPECT_EQ(read.text, direct.text);
    EXPECT_EQ(kept_on(labelled::kSharpenedInk), direct.text);
    EXPECT_EQ(kept_on(0), "(none)");   // the page's own ink
    EXPECT_EQ(kept_on(30), "(none)");  // its core
    EngineFlags().DigitFieldFlag = 1;
    EXPECT_EQ(kept_on(labelled::kSharpenedInk), "(none)");
    EngineFlags().DigitFieldFlag = 0;
    std::vector<uint8_t> other(page.image.pixels);
    labelled::Piece elsewhere = place;
    EXPECT_FALSE(labelled::TakeKeptReading(other.data(), width, height, labelled::kSharpenedInk, elsewhere));
  }
  EXPECT_EQ(kept_on(labelled::kSharpenedInk), "(none)");
}

// Surnames whose first reading is a look-alike (蒙 read 藁, 邓 read 邢):
// the candidate that reads as the code line's pinyin is taken.
TEST_F(ChineseDataPageTest, NamesAreTheCandidatesTheirPinyinSpells) { ExpectEveryFieldExact({700038ULL, 700163ULL}); }

// A common surname read right (丛) stays even though a homophone (从) is
// among its candidates: it is listed among the surnames too.
TEST_F(ChineseDataPageTest, CommonSurnamesAreListed) { ExpectEveryFieldExact({700821ULL}); }

// A name value read first with its hanzi lost ("/ZHANG", 章) or one taken
// for a letter (国 in "松B/SONGGUO") shows the code line's name only once
// its hanzi part is read alone; its hanzi are then chosen by that name.
TEST_F(ChineseDataPageTest, NamesReadAgainAloneAreSpelledByTheirPinyin) {
  ExpectEveryFieldExact({700488ULL, 700788ULL});
}

// Heavy print joins a given name's two hanzi (雪杰): the reader reads the
// pair as one glyph boxed as the right one alone, and the left one's ink
// is put back as a hanzi the code line's pinyin names.
TEST_F(ChineseDataPageTest, AHanziLostToTheOneJoinedToItIsPutBack) { ExpectEveryFieldExact({700346ULL}); }

// Heavy print puts a given name's hanzi (瑞, 刚) out of the reader's
// candidates and further from its glyph than a surname may lie: a given
// name's hanzi its pinyin calls for are measured to a farther limit.
TEST_F(ChineseDataPageTest, GivenNamesHanziMissedByTheReaderAreFoundFartherThanSurnames) {
  ExpectEveryFieldExact({700103ULL, 700629ULL, 700870ULL});
}

// A name's hanzi left unread between its others or before the slash, on
// pages whose name's Latin part also lost letters (HAIPENG, HONGXUE read
// with a letter fewer): the part still names the code line's name, and
// the unread ink goes back as the hanzi its pinyin calls for.
TEST_F(ChineseDataPageTest, AnUnreadHanziOfANameIsPutBack) { ExpectEveryFieldExact({701083ULL, 701583ULL}); }

// A compound surname spelled, past the reader's candidates, from hanzi of
// two single surnames (皇甫 as 皇富) is the one compound surname read so.
TEST_F(ChineseDataPageTest, ACompoundSurnameSpelledFromTwoSurnamesIsTheListedOne) {
  ExpectEveryFieldExact({700890ULL});
}

// Values printed tight and spread (each glyph a little closer than the
// face sets it, its ink grown into its neighbours') run a name's hanzi,
// slash and pinyin into one blot the reader reads as nothing at all, even
// in its ink's core (司马/SIMA, 宁东/NINGDONG): under its own label it is
// that label's name, its hanzi measured against those the code line's
// pinyin calls for.
TEST_F(ChineseDataPageTest, ANameReadAsNothingIsSpelledFromItsInk) {
  for (const std::uint64_t seed : {700003ULL, 700005ULL, 700006ULL, 700011ULL, 700015ULL}) {
    travelrender::ChinesePageStyle style = travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, seed);
    style.value_spacing = -8;
    style.value_spread_64 = 128;
    travelrender::ChinesePassportPage page;
    TravelDocSlots slots{};
    ASSERT_EQ(Read(seed, style, &page, &slots), 0) << seed;
    for (const travelrender::PassportPageField& field : page.fields) {
      if (field.slot > 3) continue;  // the names' hanzi and pinyin
      EXPECT_EQ(korvan::text::GbkToUtf8(slots.slot[field.slot].text).value_or("?"), field.expected)
          << seed << " slot " << field.slot;
    }
  }
}

// Personal numbers printed tight and spread (each digit five columns
// closer than the face sets it, its ink grown into its neighbours'), each
// page one way the reading of slot 9 meets them:
// - digits run into a few blots the reader takes for hanzi or marks, in
//   the ink's core too: read again with the ink parted into 18 even cells
//   the number reads whole, its birth that of the code line;
// - a number under its own label read as nothing at all: read again in
//   its ink's core (430782197806082258, 600527195402032534) or parted and
//   mended by the vouched birth (592530200403094274) it reads whole;
// - digits that held their check by chance with a birth other than code
//   line 2's (359377199006031465 of 359377199806031463): a number answered
//   that holds its check holds that birth, the vouched one.
TEST_F(ChineseDataPageTest, TightAndSpreadPersonalNumbers) {
  enum class Want { kExact, kNoOtherBirth };
  struct Case {
    std::uint64_t seed;
    Want want;
  };
  const Case cases[] = {
      // Digits run together, read parted.
      {700002, Want::kExact},
      {700005, Want::kExact},
      {700011, Want::kExact},
      // Read as nothing under the label, read again.
      {700069, Want::kExact},
      {700112, Want::kExact},
      {700289, Want::kExact},
      // Holding the check with another birth by chance.
      {700075, Want::kNoOtherBirth},
      {700254, Want::kNoOtherBirth},
      {700260, Want::kNoOtherBirth},
  };
  for (const Case& c : cases) {
    travelrender::ChinesePageStyle style =
        travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, c.seed);
    style.value_spacing = -5;
    style.value_spread_64 = 160;
    style.personal_number = true;
    travelrender::ChinesePassportPage page;
    TravelDocSlots slots{};
    ASSERT_EQ(Read(c.seed, style, &page, &slots), 0) << c.seed;
    const auto printed = [&](int slot) {
      for (const travelrender::PassportPageField& field : page.fields)
        if (field.slot == slot) return field.expected;
      return std::string();
    };
    const std::string number = printed(9), line2 = printed(kCodeLine2Slot);
    ASSERT_EQ(number.size(), 18u) << c.seed;
    const std::string read = slots.slot[9].text;
    if (c.want == Want::kExact) {
      EXPECT_EQ(read, number) << c.seed;
      continue;
    }
    ASSERT_EQ(line2.size(), 44u) << c.seed;
    if (!HoldsResidentNumber(read)) continue;
    EXPECT_EQ(read.substr(8, 6), line2.substr(13, 6)) << c.seed << " " << read;
  }
}

// Tuning page `seed` upright and unskewed with its given names' pinyin
// painted over with the paper beside it, read by its labels with its code
// lines known; the given names' hanzi as read, and as printed.
std::pair<std::string, std::string> GivenNamesWithoutTheirPinyin(cardrender::TextDrawer& drawer, std::uint64_t seed) {
  travelrender::ChinesePageStyle style = travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, seed);
  style.skew_degrees = 0;
  style.upside_down = false;
  travelrender::ChinesePassportPage page = travelrender::RenderStyledChinesePage(drawer, seed, style);
  const int width = page.image.width, height = page.image.height, stride = (width + 3) / 4 * 4;
  std::string expected_given, line1, line2;
  for (const travelrender::PassportPageField& field : page.fields) {
    if (field.slot == 2) expected_given = field.expected;
    if (field.slot == 15) line1 = field.expected;
    if (field.slot == 16) line2 = field.expected;
    if (field.slot != 3) continue;
    const int paper_row = height - 1 - (field.box.bottom + 4);
    if (paper_row < 0 || paper_row >= height || field.box.left < 0 || field.box.left >= width) return {"?", "!"};
    const uint8_t paper = page.image.pixels[static_cast<std::size_t>(paper_row) * stride + field.box.left];
    for (int row = field.box.top - 2; row <= field.box.bottom + 2; ++row)
      for (int x = field.box.left - 2; x <= field.box.right + 2; ++x)
        if (row >= 0 && row < height && x >= 0 && x < width)
          page.image.pixels[static_cast<std::size_t>(height - 1 - row) * stride + x] = paper;
  }
  const uint8_t* pixels = page.image.pixels.data();
  PassportRegionBoxes regions;
  if (line2.size() != 44 || LocatePassportRegions(pixels, width, height, &regions, 0) != kPageRegionsFound)
    return {"?", expected_given};
  const int32_t* area = regions.text_area;
  TravelDocSlots slots{};
  ReadLabelledFields(pixels, width, height, {area[0], area[1], area[2], area[3]}, &slots,
                     {line1.c_str(), line2.c_str()});
  return {korvan::text::GbkToUtf8(slots.slot[2].text).value_or("?"), expected_given};
}

// A name value whose Latin part was lost names no code-line name by its
// own text; stored by its label, its hanzi are still spelled by the code
// line's pinyin: these pages' given names hold hanzi outside the reader's
// candidates, found only among the hanzi the pinyin calls for.
TEST_F(ChineseDataPageTest, NamesStoredByTheirLabelAreSpelledByTheirPinyin) {
  for (const std::uint64_t seed : {700870ULL, 701083ULL}) {
    const auto [read, printed] = GivenNamesWithoutTheirPinyin(*drawer_, seed);
    EXPECT_EQ(read, printed) << seed;
  }
}

// A given name's hanzi cut in two (刚 read 因 and 鹱) and two hanzi read as
// one (艳瑞 read 鞘), on pages whose pinyin was lost: with a hanzi too many
// the two narrow halves are joined, with one too few the box wide enough
// for two is cut in two, and the parts are measured against the hanzi the
// pinyin calls for. (The heavy 瑞 then lies nearer 蕊, which reads RUI
// too: only its place and 艳 are checked.)
TEST_F(ChineseDataPageTest, NameHanziReadAsOneOrCutInTwoAreMeasuredAgain) {
  const auto [joined, printed] = GivenNamesWithoutTheirPinyin(*drawer_, 700629ULL);
  EXPECT_EQ(joined, printed);
  const auto [cut, printed_pair] = GivenNamesWithoutTheirPinyin(*drawer_, 700103ULL);
  ASSERT_EQ(printed_pair.size(), 6u);
  EXPECT_EQ(cut.size(), 6u) << cut;
  EXPECT_EQ(cut.substr(0, 3), printed_pair.substr(0, 3)) << cut;
}

// What is painted over with the paper on a page before it is read.
enum class Painted {
  kFirstGlyph,  // the field's first glyph (a date's first day digit)
  kLabel,       // the label over the field's value
  kLatin,       // the value's pinyin, right of its hanzi and the slash
  kSlashLatin,  // the slash and the pinyin, right of the value's hanzi
};

// The paper's grey beside a field's box.
uint8_t PaperBeside(const travelrender::ChinesePassportPage& page, const cardrender::PixelBox& box) {
  const int height = page.image.height, stride = (page.image.width + 3) / 4 * 4;
  const int row = std::clamp(height - 1 - (box.bottom + 4), 0, height - 1);
  return page.image.pixels[static_cast<std::size_t>(row) * stride + std::max(box.left - 6, 0)];
}

// Paints picture rows top..bottom, columns left..right with `grey`.
void PaintOver(travelrender::ChinesePassportPage& page, int left, int right, int top, int bottom, uint8_t grey) {
  const int width = page.image.width, height = page.image.height, stride = (width + 3) / 4 * 4;
  for (int row = std::max(top, 0); row <= std::min(bottom, height - 1); ++row)
    for (int x = std::max(left, 0); x <= std::min(right, width - 1); ++x)
      page.image.pixels[static_cast<std::size_t>(height - 1 - row) * stride + x] = grey;
}

// The first inked column run of a field's box: its first glyph.
std::pair<int, int> FirstGlyphColumns(const travelrender::ChinesePassportPage& page, const cardrender::PixelBox& box,
                                      uint8_t paper) {
  const int height = page.image.height, stride = (page.image.width + 3) / 4 * 4;
  auto inked = [&](int x) {
    for (int row = box.top; row <= box.bottom; ++row)
      if (page.image.pixels[static_cast<std::size_t>(height - 1 - row) * stride + x] + 60 < paper) return true;
    return false;
  };
  int x = box.left;
  while (x < box.right && !inked(x)) ++x;
  const int first = x;
  while (x < box.right && inked(x)) ++x;
  return {first, x};
}

// Paints `what` of the field in `slot` over on upright, unskewed tuning
// page `seed`, reads the page through the engine and returns that slot's
// text, and what was printed there.
std::pair<std::string, std::string> ReadPainted(cardrender::TextDrawer& drawer, std::uint64_t seed, int slot,
                                                std::initializer_list<Painted> what) {
  travelrender::ChinesePageStyle style = travelrender::RandomChinesePageStyle(travelrender::StyleSet::kTuning, seed);
  style.skew_degrees = 0;
  style.upside_down = false;
  style.colour = false;
  travelrender::ChinesePassportPage page = travelrender::RenderStyledChinesePage(drawer, seed, style);
  std::string printed;
  cardrender::PixelBox box, latin;
  for (const travelrender::PassportPageField& field : page.fields) {
    if (field.slot == slot) {
      printed = field.expected;
      box = field.box;
    }
    if (field.slot == slot + 1) latin = field.box;
  }
  if (box.Empty()) return {"no field", printed};
  const uint8_t paper = PaperBeside(page, box);
  for (const Painted p : what) {
    switch (p) {
      case Painted::kFirstGlyph: {
        const auto [left, right] = FirstGlyphColumns(page, box, paper);
        PaintOver(page, left - 1, right, box.top - 2, box.bottom + 2, paper);
        break;
      }
      case Painted::kLabel:
        // The label sits over its value, its small Latin print under its
        // hanzi, a row's pitch above the value's own line.
        PaintOver(page, box.left - 6, box.left + 16 * style.label_size, box.top - style.label_gap - 12, box.top - 4,
                  paper);
        break;
      case Painted::kLatin:
        if (!latin.Empty()) PaintOver(page, latin.left - 2, latin.right + 2, latin.top - 2, latin.bottom + 2, paper);
        break;
      case Painted::kSlashLatin:
        if (!latin.Empty()) PaintOver(page, box.right + 2, latin.right + 2, box.top - 2, box.bottom + 2, paper);
        break;
    }
  }
  TravelDocSlots slots{};
  if (RecogTravelDocImage(page.image.pixels.data(), page.image.width, page.image.height, kImageTypeGrey,
                          kKindPassport, &slots, nullptr, nullptr) != 0)
    return {"not read", printed};
  return {korvan::text::GbkToUtf8(slots.slot[slot].text).value_or("?"), printed};
}

// Fields a page's print gives poorly, each taken by the way the page pass
// has for it: an issue date whose day lost a digit ("6MAR2014", or
// "30CT2022" of 03OCT2022, which parses as the 30th) is the one of the
// four the expiry allows its text fits; with its label lost too, it is the
// one value left that fits such a date; a birth place whose label and
// pinyin are lost is the one value left whose hanzi name a province.
TEST_F(ChineseDataPageTest, FieldsReadPoorlyAreToldByWhatIsLeftOfThem) {
  struct Case {
    std::uint64_t seed;
    int slot;
    std::initializer_list<Painted> painted;
  };
  const Case cases[] = {
      {700010ULL, 6, {Painted::kFirstGlyph}},
      {700012ULL, 6, {Painted::kFirstGlyph}},
      {700013ULL, 6, {Painted::kFirstGlyph}},
      {700014ULL, 6, {Painted::kFirstGlyph}},
      {700015ULL, 6, {Painted::kFirstGlyph}},
      {700012ULL, 6, {Painted::kFirstGlyph, Painted::kLabel}},
      {700013ULL, 6, {Painted::kFirstGlyph, Painted::kLabel}},
      {700014ULL, 6, {Painted::kFirstGlyph, Painted::kLabel}},
      {700015ULL, 6, {Painted::kFirstGlyph, Painted::kLabel}},
      {700013ULL, 7, {Painted::kLabel, Painted::kLatin}},
      {700014ULL, 7, {Painted::kLabel, Painted::kLatin}},
      {700015ULL, 7, {Painted::kLabel, Painted::kLatin}},
      {700016ULL, 7, {Painted::kLabel, Painted::kLatin}},
      {700017ULL, 7, {Painted::kLabel, Painted::kLatin}},
  };
  for (const Case& c : cases) {
    const auto [read, printed] = ReadPainted(*drawer_, c.seed, c.slot, c.painted);
    EXPECT_EQ(read, printed) << c.seed << " slot " << c.slot;
  }
}

// A given name whose slash and pinyin the reading lost (文 of 文/WEN read
// 文 in a pale serif face) and whose label it did not read either: the
// value of hanzi alone whose candidates spell the code line's given names
// is that name. (A surname so lost is already told as the value right
// above the given names' label.)
TEST_F(ChineseDataPageTest, AGivenNameReadAsHanziAloneIsToldByTheCodeLine) {
  for (const std::uint64_t seed : {700010ULL, 700011ULL, 700012ULL}) {
    const auto [read, printed] = ReadPainted(*drawer_, seed, 2, {Painted::kLabel, Painted::kSlashLatin});
    EXPECT_EQ(read, printed) << seed;
  }
}

}  // namespace
}  // namespace mirrit::travel
