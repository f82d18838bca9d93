// Rendered card lines of every kind the line reader meets, each in every
// print and scan variant, read end to end through ReadIdLine with the
// generated model and the line globals a card sets. The seeds are a range
// kept for this measurement: nothing was tuned on them.
//
// Hanzi cut by a white gap through their middle (the broken-hanzi print)
// are held to a lower floor: the cut can take a whole stroke away, and the
// halves of a hanzi then read poorly even when the hub merges them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/segmentation/line_reader.h"
#include "recognition/idcard/segmentation/tests/rendered_card.h"
#include "tools/model_generator/model_generator.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::idcard::testing {
using shared::ClassesOfText;
using shared::ClassText;

namespace {

using cardrender::Face;
using cardrender::Variant;

constexpr std::uint64_t kFirstSeed = 7001;
constexpr int kLinesPerCell = 15;
constexpr int kMissesPerKind = 4;
// Neighbouring seeds can draw the same card; these lie far apart.
constexpr std::uint64_t kSeedStep = 104729;

struct LineKind {
  const char* name;
  Face face;
  const char* field;
  int digits;  // number lines: 15 or 18 characters; 0 for text lines
};

constexpr LineKind kKinds[] = {
    {"number 18, kind 1", Face::kKind1Front, "number", 18},
    {"number 18, kind 2", Face::kKind2Front, "number", 18},
    {"number 15, kind 1", Face::kKind1Front, "number", 15},
    {"birth", Face::kKind1Front, "birth", 0},
    {"validity", Face::kKind1Front, "validity", 0},
    {"name", Face::kKind1Front, "name", 0},
    {"address", Face::kKind1Front, "address", 0},
};

constexpr Variant kVariants[] = {Variant::kStraight, Variant::kTouchingDigits, Variant::kBrokenHanzi,
                                 Variant::kNoise,    Variant::kBlur,           Variant::kJpeg};

std::string WithoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// What the reader should deliver: the number alone (the label beside it is
// left out by the number-line reading), every other line as printed.
std::string ExpectedText(const LineKind& kind, const std::string& printed) {
  if (kind.digits == 0) return WithoutSpaces(printed);
  const auto space = printed.find_last_of(' ');
  return space == std::string::npos ? printed : printed.substr(space + 1);
}

// The JPEG variant: the line saved as JPEG and loaded again.
bool ThroughJpeg(const ::korvan::testing::TempDir& folder, cardrender::RenderedCard& card) {
  const std::string path = (folder.path() / "line.jpg").string();
  if (SaveImageFile(path.c_str(), card.image.pixels.data(), card.image.width, card.image.height, 8) != 0) return false;
  uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, depth = 0;
  if (LoadImageFile(path.c_str(), &pixels, &w, &h, &depth) != 0) return false;
  const bool same = w == card.image.width && h == card.image.height && depth == 8;
  if (same) std::copy_n(pixels, card.image.pixels.size(), card.image.pixels.begin());
  FreeBuffer(pixels);
  return same;
}

struct Tally {
  int lines = 0;
  int exact = 0;
};

TEST(RenderedLineKindsTest, LinesOfEveryKindAndVariantReadExactly) {
  ::korvan::testing::TempDir folder;  // scratch files
  std::string error;
  const std::string model = ::mirrit::testing::GeneratedModelFolder(&error);
  ASSERT_FALSE(model.empty()) << error;
  ASSERT_EQ(LoadIdcDictionary(model.c_str()), 0);
  ASSERT_EQ(LoadPairDictionary(model.c_str()), 0);

  std::map<std::string, Tally> by_kind, by_variant;
  Tally all, whole_print;
  std::vector<std::string> misses;
  ::korvan::testing::Fingerprint rendered, results;
  for (const LineKind& kind : kKinds) {
    for (Variant variant : kVariants) {
      int taken = 0;
      for (std::uint64_t k = 0, seed = kFirstSeed; taken < kLinesPerCell && k < 400; ++k, seed += kSeedStep) {
        auto card = cardrender::RenderTextLine(Drawer(), kind.face, kind.field, seed, variant);
        ASSERT_TRUE(card.has_value()) << kind.name;
        const auto& truth = card->truth.lines[0];
        const std::string printed = ExpectedText(kind, truth.text);
        if (kind.digits != 0 && static_cast<int>(printed.size()) != kind.digits) continue;
        const auto classes = ClassesOfText(printed);
        ASSERT_TRUE(classes.has_value()) << printed;
        std::string expected;
        for (int c : *classes) expected += ClassText(c);
        if (variant == Variant::kJpeg) {
          ASSERT_TRUE(ThroughJpeg(folder, *card));
        }
        ++taken;
        SegmentationContext ctx;
        ctx.line.line_index = card->line_number;
        ctx.line.classifier_context.line_index = card->line_number;
        ctx.line.last_line_index = card->face_lines - 1;
        ctx.line.line_height_estimate = card->image.height - 1;
        IdLineRecord record;
        const int w = card->image.width, h = card->image.height;
        const int answer = ReadIdLine(ctx, card->image.pixels.data(), w, h, std::max(0, truth.box.left - 3),
                                      std::max(0, truth.box.top - 3), std::min(w - 1, truth.box.right + 3),
                                      std::min(h - 1, truth.box.bottom + 3), record);
        std::string read;
        for (int i = 0; i < ctx.line.records.count; ++i)
          read += ClassText(ctx.line.records.records[static_cast<std::size_t>(i)].classes[0]);
        const bool same = answer == 0 && read == expected;
        rendered.Add(card->image.pixels.data(), card->image.pixels.size()).Add(truth.text);
        results.Add(std::to_string(answer)).Add(read);
        for (Tally* t : {&by_kind[kind.name], &by_variant[cardrender::VariantName(variant)], &all}) {
          ++t->lines;
          t->exact += same;
        }
        if (variant != Variant::kBrokenHanzi) {
          ++whole_print.lines;
          whole_print.exact += same;
        }
        if (!same && by_kind[kind.name].lines - by_kind[kind.name].exact <= kMissesPerKind)
          misses.push_back(std::string(kind.name) + " / " + cardrender::VariantName(variant) + " seed " +
                           std::to_string(seed) + ": expected \"" + printed + "\", read \"" +
                           ::korvan::text::GbkToUtf8Lossy(read) + "\"");
      }
    }
  }
  const auto print = [](const char* what, const std::map<std::string, Tally>& tallies) {
    for (const auto& [name, t] : tallies)
      std::printf("%-8s %-20s exact %3d of %3d (%.1f%%)\n", what, name.c_str(), t.exact, t.lines,
                  t.lines ? 100.0 * t.exact / t.lines : 0.0);
  };
  print("kind", by_kind);
  print("variant", by_variant);
  for (const std::string& m : misses) std::printf("  miss: %s\n", m.c_str());
  const auto rate = [](const Tally& t) { return t.lines ? static_cast<double>(t.exact) / t.lines : 0.0; };
  ::korvan::testing::PrintFolderFingerprints("model", model);
  rendered.Print("line kinds rendered");
  results.Print("line kinds results");
  std::printf("all lines: exact %d of %d (%.1f%%); without the broken-hanzi print %d of %d (%.1f%%)\n", all.exact,
              all.lines, 100.0 * rate(all), whole_print.exact, whole_print.lines, 100.0 * rate(whole_print));
  ASSERT_GE(whole_print.lines, 500);
  // Measured on these seeds: all lines 628 of 630, the broken-hanzi print
  // 103 of 105, every other print and kind whole.
  const auto floor = [](const char* what, const Tally& t, ::korvan::testing::MeasuredFigure measured) {
    return ::korvan::testing::MeetsAccuracyFloor(what, t.exact, t.lines, measured);
  };
  EXPECT_TRUE(floor("all lines", all, {628, 630}));
  EXPECT_TRUE(floor("lines without the broken-hanzi print", whole_print, {525, 525}));
  EXPECT_TRUE(floor("touching-digit lines", by_variant[cardrender::VariantName(Variant::kTouchingDigits)], {105, 105}));
  EXPECT_TRUE(floor("18-digit numbers of kind 2", by_kind["number 18, kind 2"], {90, 90}));
  EXPECT_TRUE(floor("broken-hanzi lines", by_variant[cardrender::VariantName(Variant::kBrokenHanzi)], {103, 105}));
}

}  // namespace
}  // namespace mirrit::idcard::testing
