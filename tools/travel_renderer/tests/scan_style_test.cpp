#include "tools/travel_renderer/scan_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tools/card_renderer/text_drawing.h"
#include "tools/fonts/font_face.h"
#include "tools/travel_renderer/real_print.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travelrender {
namespace {

constexpr DocKind kKinds[] = {DocKind::kTd3Strip, DocKind::kTd3Page, DocKind::kTd1Card, DocKind::kPermitCode};

// The held-out styles take paper and print weight from ranges the tuning
// styles never draw; everything else varies in both.
TEST(ScanStyle, HeldOutAndTuningStylesDoNotOverlap) {
  for (DocKind kind : kKinds)
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
      const ScanStyle tuning = RandomScanStyle(kind, StyleSet::kTuning, seed);
      const ScanStyle held_out = RandomScanStyle(kind, StyleSet::kHeldOut, seed);
      EXPECT_TRUE(tuning.paper < 236.0f || tuning.paper > 246.0f) << seed;
      EXPECT_TRUE(tuning.embolden_64 < 30 || tuning.embolden_64 > 44) << seed;
      EXPECT_GE(held_out.paper, 236.0f);
      EXPECT_LE(held_out.paper, 246.0f);
      EXPECT_GE(held_out.embolden_64, 30);
      EXPECT_LE(held_out.embolden_64, 44);
      EXPECT_LE(tuning.ink, tuning.paper - 70.0f);
      if (tuning.glass_width > 0) {
        const Geometry g = GeometryOf(kind);
        // The lines then cover less than two thirds of the image's width.
        EXPECT_LT(3 * (g.width - 2 * g.left), 2 * tuning.glass_width) << seed;
        EXPECT_LE(tuning.offset_x + g.width, tuning.glass_width);
        EXPECT_LE(tuning.offset_y + g.height, tuning.glass_height);
      }
    }
  // The same seed gives the same style.
  const ScanStyle a = RandomScanStyle(DocKind::kTd3Strip, StyleSet::kTuning, 5);
  const ScanStyle b = RandomScanStyle(DocKind::kTd3Strip, StyleSet::kTuning, 5);
  EXPECT_EQ(FormatScanStyle(a), FormatScanStyle(b));
}

// The real-print sets: grey print on light grey paper, always softened and
// textured; their held-out part takes the softness, the glyph width and the
// print weight from ranges the tuning part never draws; the sets of the
// plain styles draw none of it.
TEST(ScanStyle, RealPrintHeldOutAndTuningStylesDoNotOverlap) {
  int frames = 0, signatures = 0, texts = 0;
  for (DocKind kind : kKinds)
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
      const ScanStyle tuning = RandomScanStyle(kind, StyleSet::kRealTuning, seed);
      const ScanStyle held_out = RandomScanStyle(kind, StyleSet::kRealHeldOut, seed);
      for (const ScanStyle& s : {tuning, held_out}) {
        EXPECT_GE(s.paper, 185.0f);
        EXPECT_LE(s.paper, 225.0f);
        EXPECT_GE(s.ink, 85.0f);
        EXPECT_LE(s.ink, 125.0f);
        EXPECT_GT(s.texture, 0.0f);
        frames += s.mark == MarkAbove::kFrame;
        signatures += s.mark == MarkAbove::kSignature;
        texts += s.text_above;
      }
      EXPECT_TRUE(tuning.soften < 0.34 || tuning.soften >= 0.42) << seed;
      EXPECT_TRUE(tuning.squeeze < 0.92 || tuning.squeeze >= 1.0) << seed;
      EXPECT_LT(tuning.embolden_64, 24) << seed;
      EXPECT_GE(held_out.soften, 0.34);
      EXPECT_LT(held_out.soften, 0.42);
      EXPECT_GE(held_out.squeeze, 0.92);
      EXPECT_LT(held_out.squeeze, 1.0);
      EXPECT_GE(held_out.embolden_64, 24);
      EXPECT_LE(held_out.embolden_64, 40);
      const ScanStyle plain = RandomScanStyle(kind, StyleSet::kHeldOut, seed);
      EXPECT_EQ(plain.soften, 0.0);
      EXPECT_EQ(plain.squeeze, 1.0);
      EXPECT_EQ(plain.texture, 0.0f);
      EXPECT_EQ(plain.mark, MarkAbove::kNone);
    }
  EXPECT_GT(frames, 600);
  EXPECT_GT(signatures, 600);
  EXPECT_GT(texts, 600);
  EXPECT_EQ(StyleSetFromName("real-held-out"), StyleSet::kRealHeldOut);
  EXPECT_EQ(StyleSetFromName("real-tuning"), StyleSet::kRealTuning);
  EXPECT_NE(StyleSeedBase(StyleSet::kRealHeldOut), StyleSeedBase(StyleSet::kHeldOut));
}

// Thin horizontal strokes: the held-out sets thin by 2.0-2.6 pixels, the
// tuning ones outside that; no set draws them unasked. Drawn, every
// stroke's height is thinned: as many columns hold ink (the stems and the
// bars' lengths stay), far fewer pixels do, the E's bars losing most.
TEST(ScanStyle, ThinBarsThinStrokesAcrossAndKeepTheirLengths) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    const ScanStyle tuning = WithThinBars(RandomScanStyle(DocKind::kTd1Card, StyleSet::kRealTuning, seed),
                                          StyleSet::kRealTuning, seed);
    const ScanStyle held_out = WithThinBars(RandomScanStyle(DocKind::kTd1Card, StyleSet::kRealHeldOut, seed),
                                            StyleSet::kRealHeldOut, seed);
    EXPECT_TRUE((tuning.thin_bars >= 1.2 && tuning.thin_bars < 2.0) ||
                (tuning.thin_bars >= 2.6 && tuning.thin_bars <= 3.0))
        << seed;
    EXPECT_GE(held_out.thin_bars, 2.0);
    EXPECT_LT(held_out.thin_bars, 2.6);
    EXPECT_EQ(RandomScanStyle(DocKind::kTd1Card, StyleSet::kRealHeldOut, seed).thin_bars, 0.0);
  }
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  const cardrender::TextStyle code{.pixel_size = 44, .ascii_size = 44, .ink = 0.0f, .ascii_pitch = 30};
  struct Ink {
    int columns = 0;
    int pixels = 0;
  };
  auto drawn = [&](double thin) {
    cardrender::Canvas c(200, 120, 255.0f);
    std::vector<cardrender::PixelBox> boxes;
    DrawSqueezedCodeLines(c, *drawer, {"EEEE"}, 20, 80, 40, code, 1.0, &boxes, thin);
    Ink ink;
    for (int x = 0; x < c.width(); ++x) {
      int rows = 0;
      for (int y = 0; y < c.height(); ++y) rows += c.At(x, y) < 128.0f;
      ink.columns += rows > 0;
      ink.pixels += rows;
    }
    return ink;
  };
  const Ink plain = drawn(0), thin = drawn(2.5);
  ASSERT_GT(plain.pixels, 0);
  EXPECT_NEAR(thin.columns, plain.columns, 2);
  EXPECT_LT(thin.pixels, plain.pixels * 4 / 5);
  EXPECT_EQ(FormatScanStyle(ScanStyle{}).find("style_thin_bars"), std::string::npos);
  ScanStyle style;
  style.thin_bars = 2.5;
  EXPECT_NE(FormatScanStyle(style).find("style_thin_bars=2.5\n"), std::string::npos);
}

// Varied content stays a document that could exist: its code lines carry
// the right check digits, no birth after today or after the expiry, no
// expiry more than ten years ahead, and a birth whose two-digit year has
// come round again only on a document that expired before it did.
// A style's code-line face: OCR-B unless it names another, which then
// prints the lines (other pixels, the same line boxes' rows) and is named
// in the style's lines of the truth file.
TEST(ScanStyle, CodeLinesInTheFaceTheStyleNames) {
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  const int face = fonts::CodeLineFaceIndex("microhei-mono");
  ASSERT_GT(face, 0);
  const TravelDocument doc = RandomVariedDocument(DocKind::kTd1Card, 3, 2024);
  ScanStyle style = RandomScanStyle(DocKind::kTd1Card, StyleSet::kTuning, 3);
  style.skew_degrees = 0;
  EXPECT_EQ(style.code_face, 0);
  const RenderedDocument ocrb = RenderStyledDocument(*drawer, doc, style, 3);
  EXPECT_EQ(FormatScanStyle(style).find("style_code_face"), std::string::npos);
  style.code_face = face;
  const RenderedDocument other = RenderStyledDocument(*drawer, doc, style, 3);
  EXPECT_NE(FormatScanStyle(style).find("style_code_face=microhei-mono\n"), std::string::npos);
  EXPECT_NE(ocrb.image.pixels, other.image.pixels);
  ASSERT_EQ(ocrb.truth.line_boxes.size(), other.truth.line_boxes.size());
  for (std::size_t i = 0; i < ocrb.truth.line_boxes.size(); ++i)
    EXPECT_NEAR(ocrb.truth.line_boxes[i].bottom, other.truth.line_boxes[i].bottom, 3) << i;
}

TEST(RandomVariedDocument, DatesAndLinesAreConsistent) {
  constexpr int kYear = 2026;
  int letters_in_numbers = 0, two_part_surnames = 0, old_births = 0;
  for (DocKind kind : kKinds)
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      const TravelDocument d = RandomVariedDocument(kind, seed, kYear);
      EXPECT_LT(d.birth.year, kYear) << seed;
      EXPECT_LT(d.birth.Iso(), d.expiry.Iso()) << seed;
      EXPECT_LE(d.expiry.year, kYear + 10) << seed;
      if (d.birth.year + 100 <= kYear) {
        EXPECT_LT(d.expiry.year, d.birth.year + 100) << seed;
        ++old_births;
      }
      TravelDocument rebuilt = d;
      BuildCodeLines(rebuilt);
      EXPECT_EQ(rebuilt.lines, d.lines);
      for (std::size_t k = 2; k < d.number.size(); ++k) letters_in_numbers += d.number[k] >= 'A' && d.number[k] <= 'Z';
      two_part_surnames += d.surname.find(' ') != std::string::npos;
    }
  EXPECT_GT(letters_in_numbers, 100);
  EXPECT_GT(two_part_surnames, 100);
  EXPECT_GT(old_births, 50);
}

// Names as the code lines hold them: cut to the line's room.
TEST(CodedNamesOf, NamesAsTheLinesHoldThem) {
  TravelDocument td1;
  td1.kind = DocKind::kTd1Card;
  td1.doc_type = "I";
  td1.issuer = td1.nationality = "UTO";
  td1.number = "D23145890";
  td1.surname = "DA SILVA KOWALSKA";
  td1.given_names = "PIERRE LOUIS";
  td1.birth = {1974, 8, 12};
  td1.expiry = {2012, 4, 15};
  BuildCodeLines(td1);
  const CodedNames names = CodedNamesOf(td1);
  EXPECT_EQ(names.surname, "DA SILVA KOWALSKA");
  EXPECT_EQ(names.given_names, "PIERRE LOUI");  // the line has no room for the S
  const CodedNames specimen = CodedNamesOf(IcaoSpecimens()[0]);
  EXPECT_EQ(specimen.surname, "ERIKSSON");
  EXPECT_EQ(specimen.given_names, "ANNA MARIA");
}

}  // namespace
}  // namespace mirrit::travelrender
