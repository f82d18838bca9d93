// Code-line documents in the held-out scan styles (scan_style.h: a paper
// range and a print-weight range never drawn while tuning), with varied
// content (numbers with letters anywhere, surnames of two parts, births from
// 1900, expired documents), each saved as its style asks and read back from
// the file on the engine as the file exports read it. Every code line and
// every decoded field must be exact; each kind's share is held to the floor
// of the figure measured on these seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/travel/document/kinds/document_kind_ops.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/scan_style.h"
#include "tools/travel_renderer/styled_chinese_page.h"

namespace mirrit::travel {
namespace {

using travelrender::DocKind;
using travelrender::StyleSet;
using travelrender::TravelDocument;

constexpr std::uint64_t kFirstSeed = 910000;  // reserved for this test, never tuned on
constexpr std::uint64_t kFirstPageSeed = 920000;
constexpr int kChinesePagesMeasured = 98;

class HeldOutStylesTest : public StyledDocumentTest {
 protected:

  // Renders, saves and reads document `seed`; true when every code line and
  // decoded field is exact. `fingerprint` takes the file and the answer.
  bool ReadsExactly(DocKind kind, std::uint64_t seed, korvan::testing::Fingerprint* fingerprint) {
    const TravelDocument doc = travelrender::RandomVariedDocument(kind, seed, travelrender::TodayYear());
    const travelrender::ScanStyle style = travelrender::RandomScanStyle(kind, StyleSet::kHeldOut, seed);
    TravelDocSlots slots{};
    const int result = RenderSaveAndRead(*drawer_, doc, style, seed, files_.File("doc" + std::to_string(seed)), &slots,
                                         fingerprint);
    if (result != 0) return Miss(doc, "answer " + std::to_string(result));
    const int first = doc.lines.size() == 3 ? 13 : 14;
    for (std::size_t l = 0; l < doc.lines.size(); ++l)
      if (slots.slot[first + l].text != doc.lines[l])
        return Miss(doc, std::string("line ") + slots.slot[first + l].text);
    if (kind == DocKind::kTd3Page) return true;  // a page's fields are another column
    auto text = [&](int slot) { return std::string(slots.slot[slot].text); };
    const std::string sex = korvan::text::Gbk(doc.sex == 'F' ? "女" : "男");
    const travelrender::CodedNames names = travelrender::CodedNamesOf(doc);
    const bool fields = text(0) == names.surname && text(1) == names.given_names && text(2) == sex &&
                        text(4) == doc.birth.Iso() && text(8) == doc.expiry.Iso() &&
                        (kind != DocKind::kTd3Strip || text(7) == doc.number);
    return fields || Miss(doc, "fields " + text(0) + "/" + text(1) + "/" + text(4) + "/" + text(8) + "/" + text(7));
  }

  // Renders, saves and reads Chinese data page `seed` in a held-out style;
  // true when every field the page prints is read exactly.
  bool ReadsChinesePageExactly(std::uint64_t seed, korvan::testing::Fingerprint* fingerprint) {
    const travelrender::ChinesePageStyle style = travelrender::RandomChinesePageStyle(StyleSet::kHeldOut, seed);
    const travelrender::ChinesePassportPage page = travelrender::RenderStyledChinesePage(*drawer_, seed, style);
    std::string path;
    if (travelrender::SaveStyledChinesePage(page, style, files_.File("page" + std::to_string(seed)), &path) != 0)
      return false;
    fingerprint->AddFile(path);
    TravelDocSlots slots{};
    const int result = ReadSavedDocument(path, kKindPassport, &slots);
    if (result == -1) return false;
    fingerprint->Add(std::to_string(result));
    for (const TravelDocSlot& slot : slots.slot) fingerprint->Add(slot.text);
    bool exact = result == 0;
    for (const travelrender::PassportPageField& field : page.fields) {
      const auto read = korvan::text::GbkToUtf8(slots.slot[field.slot].text);
      if (read && *read == field.expected) continue;
      std::printf("  page %llu slot %d: %s, not %s\n", static_cast<unsigned long long>(seed), field.slot,
                  read ? read->c_str() : "?", field.expected.c_str());
      exact = false;
    }
    return exact;
  }

  static bool Miss(const TravelDocument& doc, const std::string& what) {
    std::printf("  %s %s: %s\n", travelrender::DocKindName(doc.kind), doc.lines[0].c_str(), what.c_str());
    return false;
  }

  // Reads `count` documents of the kind and checks the share against the
  // figure measured on them.
  void Judge(DocKind kind, int count, korvan::testing::MeasuredFigure measured) {
    korvan::testing::Fingerprint fingerprint;
    int exact = 0;
    for (int i = 0; i < count; ++i) exact += ReadsExactly(kind, kFirstSeed + static_cast<std::uint64_t>(i), &fingerprint);
    fingerprint.Print(std::string("held-out ") + travelrender::DocKindName(kind));
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(
        std::string("held-out styles, ") + travelrender::DocKindName(kind) + ", every field exact", exact, count,
        measured));
  }

  korvan::testing::TempDir files_{"travel-held-out"};
};

// The way up is decided by the check digits: a strip whose lines sit in its
// upper half (which their place alone would take for a strip lying the
// other way) reads right either way up, and lines whose checks hold
// neither way (lines of D and of 2, as a strip read upside down gives)
// are not answered as a success, nor are lines of which only one check
// of four holds.
TEST_F(HeldOutStylesTest, ChecksDecideTheWayUpAndWhetherAReadingIsAnAnswer) {
  travelrender::ScanStyle style;  // tinted paper, nothing else
  style.upper_half = true;
  for (const bool turned : {false, true}) {
    style.upside_down = turned;
    const TravelDocument doc = travelrender::RandomDocument(DocKind::kTd3Strip, 77);
    const auto scan = travelrender::RenderStyledDocument(*drawer_, doc, style, 77);
    std::vector<uint8_t> pixels = scan.image.pixels;
    TravelDocSlots slots{};
    ASSERT_EQ(RecogTravelDocImage(pixels.data(), scan.image.width, scan.image.height, kImageTypeGrey,
                                  kKindCodeRegion, &slots, nullptr, nullptr),
              0)
        << turned;
    EXPECT_EQ(std::string(slots.slot[14].text), doc.lines[0]) << turned;
    EXPECT_EQ(std::string(slots.slot[15].text), doc.lines[1]) << turned;
  }
  // Lines of D and 2 hold no check; the other pair holds only its number's
  // (dates of 99 months, a personal number with a wrong check), as lines
  // read from a pattern or the wrong way up can by chance.
  const std::vector<std::string> nonsense_lines[] = {
      {std::string(44, 'D'), std::string(44, '2')},
      {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", "L898902C36UTO9999999F9999999ZE184226B<<<<<54"},
  };
  for (const std::vector<std::string>& lines : nonsense_lines) {
    TravelDocument nonsense = travelrender::RandomDocument(DocKind::kTd3Strip, 78);
    nonsense.lines = lines;
    style = {};
    const auto scan = travelrender::RenderStyledDocument(*drawer_, nonsense, style, 78);
    std::vector<uint8_t> pixels = scan.image.pixels;
    TravelDocSlots slots{};
    EXPECT_EQ(RecogTravelDocImage(pixels.data(), scan.image.width, scan.image.height, kImageTypeGrey,
                                  kKindCodeRegion, &slots, nullptr, nullptr),
              -80)
        << slots.slot[14].text << " / " << slots.slot[15].text;
  }
}

// A page reader of straightened pages that counts its calls and reads
// nothing.
int g_page_passes = 0;
int CountingPageReader(const uint8_t*, int, int, int, TravelDocSlots*, const char*, const char*, const TravelDocSlots*) {
  ++g_page_passes;
  return kFrontEndEmptyFields;
}

// A data page's code lines are read first, on the page straightened once: a
// page another state issued is answered from them without the page pass
// (its layout is a Chinese passport's); a Chinese one goes through the page
// pass and, when that does not read it, is answered from the lines already
// read.
TEST_F(HeldOutStylesTest, DataPagesReadTheirCodeLinesFirst) {
  const KindHooks hooks = {.read_straight_page = CountingPageReader};
  for (const bool chinese : {false, true}) {
    std::uint64_t seed = 300;
    TravelDocument doc = travelrender::RandomDocument(DocKind::kTd3Page, seed);
    while ((doc.issuer == "CHN") != chinese) doc = travelrender::RandomDocument(DocKind::kTd3Page, ++seed);
    const auto scan = travelrender::RenderStyledDocument(*drawer_, doc, travelrender::ScanStyle{}, seed);
    std::vector<uint8_t> pixels = scan.image.pixels;
    const KindPage page = {.pixels = pixels.data(),
                           .width = scan.image.width,
                           .height = scan.image.height,
                           .depth = 8,
                           .page_image_path = nullptr,
                           .box_image_path = nullptr};
    TravelDocSlots slots{};
    g_page_passes = 0;
    EXPECT_EQ(RecogKindPassport(page, &slots, hooks), 0) << doc.issuer;
    EXPECT_EQ(g_page_passes, chinese ? 1 : 0) << doc.issuer;
    EXPECT_EQ(std::string(slots.slot[14].text), doc.lines[0]);
    EXPECT_EQ(std::string(slots.slot[15].text), doc.lines[1]);
  }
}

TEST_F(HeldOutStylesTest, CodeStrips) { Judge(DocKind::kTd3Strip, 200, {198, 200}); }
TEST_F(HeldOutStylesTest, PermitCodeSides) { Judge(DocKind::kPermitCode, 200, {200, 200}); }
TEST_F(HeldOutStylesTest, Td1Cards) { Judge(DocKind::kTd1Card, 200, {200, 200}); }
TEST_F(HeldOutStylesTest, PassportPagesCodeLines) { Judge(DocKind::kTd3Page, 200, {195, 200}); }

// Chinese data pages: the fields in the page's own order under their
// bilingual labels, in the held-out print and scan styles
// (styled_chinese_page.h); every printed field must be exact.
TEST_F(HeldOutStylesTest, ChineseDataPages) {
  constexpr int kPages = 100;
  korvan::testing::Fingerprint fingerprint;
  int exact = 0;
  for (int i = 0; i < kPages; ++i) exact += ReadsChinesePageExactly(kFirstPageSeed + static_cast<std::uint64_t>(i), &fingerprint);
  fingerprint.Print("held-out Chinese data pages");
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("held-out styles, Chinese data pages, every field exact", exact,
                                                  kPages, {kChinesePagesMeasured, kPages}));
}

}  // namespace
}  // namespace mirrit::travel
