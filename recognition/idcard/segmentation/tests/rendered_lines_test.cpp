// Clean rendered card lines (names, birth lines, first address lines) read
// end to end through the generated model: exact-line rate, classifications
// per line, and the best scores of right and wrong readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/segmentation/box_classification.h"
#include "recognition/idcard/segmentation/line_reader.h"
#include "recognition/idcard/segmentation/line_segments.h"
#include "recognition/idcard/segmentation/tests/rendered_card.h"
#include "tools/model_generator/model_generator.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::idcard::testing {
using shared::ClassesOfText;
using shared::ClassText;
using shared::IsHanziClass;

namespace {

// The text comes in by value, so the truth line keeps its spaces for the fingerprint taken later
// in the loop. Without the strip, a space would go to the class lookup as a character.
std::string WithoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Sorts its own copy, so the caller's vector keeps its order. The index is size * p / 100 rounded
// down and held to the last element: of 60 values p 90 takes index 54, and of 4 values p 50 takes
// index 2, the upper of the two middle ones. An empty vector gives -1.
int Percentile(std::vector<int> v, int p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * static_cast<std::size_t>(p) / 100)];
}

void PrintScores(const char* name, const std::vector<int>& v) {
  std::printf("%-22s n=%5zu  p10 %4d  p25 %4d  median %4d  p75 %4d  p90 %4d\n", name, v.size(), Percentile(v, 10),
              Percentile(v, 25), Percentile(v, 50), Percentile(v, 75), Percentile(v, 90));
}

// A window of the page binarised, labelled as one character and classified
// as the hub would classify a segment: for fragments of characters.
int FragmentScore(const cardrender::RenderedCard& card, int left, int top, int right, int bottom) {
  std::vector<uint8_t> rows;
  BinariseFieldWindow(card.image.pixels.data(), card.image.width, card.image.height, &rows, left, top, right, bottom);
  // The window's bounds are inclusive, hence the + 1: columns 40 to 55 are 16 wide.
  const int w = right - left + 1, h = bottom - top + 1;
  // The labelling copy below reads w * h bytes from `rows`, so a binarised window of any other
  // size is turned away here, as is a fragment less than two pixels wide or high.
  if (w < 2 || h < 2 || rows.size() != static_cast<std::size_t>(w) * h) return -1;
  // One extra cell on each side makes a border around the window: 16 x 30 pixels get 18 x 32
  // labels.
  std::vector<int16_t> labels(static_cast<std::size_t>(w + 2) * (h + 2));
  CopyWindowBordered(rows.data(), labels.data(), w, 0, 0, w - 1, h - 1);
  SegmentationContext ctx;
  const int n = LabelLineComponents(labels.data(), w + 2, h + 2, ctx.components);
  if (n <= 1) return -1;
  // The line holds only a pointer into the local vector, so `labels` must be neither resized nor
  // released until the classification below is done.
  ctx.line.labels = labels.data();
  ctx.line.label_width = w + 2;
  ctx.line.label_height = h + 2;
  // No line was measured for a lone fragment, so its own width stands in as the hanzi width.
  ctx.line.stats.hanzi_width = w;
  BoxResult r;
  // The box is in label coordinates and takes in the border: a fragment 16 wide spans columns 0 to
  // 17.
  const SegmentBox window{0, 0, static_cast<int16_t>(w + 1), static_cast<int16_t>(h + 1)};
  // Any answer but 1 becomes -1, which the caller leaves out of its figures.
  return ClassifySegmentRange(ctx, 0, n, window, r) == 1 ? r.best_score : -1;
}

// Each seed renders one line, which a fresh context reads and whose text is compared with the
// truth. Character scores are gathered along the way, and the limits are checked only after the
// whole run, so the printed figures are there even when a limit fails.
TEST(RenderedLinesTest, CleanLinesReadEndToEnd) {
  std::string error;
  const std::string model = ::mirrit::testing::GeneratedModelFolder(&error);
  ASSERT_FALSE(model.empty()) << error;
  ASSERT_EQ(LoadIdcDictionary(model.c_str()), 0);
  ASSERT_EQ(LoadPairDictionary(model.c_str()), 0);

  struct Field {
    const char* name;
    int line_index;
  } fields[] = {{"name", 0}, {"birth", 2}, {"address", 3}};
  constexpr int kSeeds = 20;
  int lines = 0, exact = 0, classifications = 0;
  std::vector<int> right, wrong, gap_right, gap_wrong, halves;
  ::korvan::testing::Fingerprint rendered, results;
  for (const Field& f : fields) {
    int field_exact = 0, field_lines = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      auto card = cardrender::RenderTextLine(Drawer(), cardrender::Face::kKind1Front, f.name, seed);
      // A seed that gives no line, or a text without classes, is passed over and not counted; the
      // check on `lines` after the loops bounds how many may drop out.
      if (!card || card->truth.lines.empty()) continue;
      const auto& t = card->truth.lines[0];
      const auto expected = ClassesOfText(WithoutSpaces(t.text));
      if (!expected) continue;
      SegmentationContext ctx;
      ctx.line.line_index = f.line_index;
      // The line's index is kept in two places, one for the reader and one for the classifier, and
      // both must name the same line.
      ctx.line.classifier_context.line_index = f.line_index;
      // With 6 as the last index, none of the lines read here (0, 2 and 3) is the card's last.
      ctx.line.last_line_index = 6;
      ctx.line.line_height_estimate = card->image.height - 1;
      IdLineRecord record;
      // The truth box is widened by 3 pixels on each side and held inside the image: a left edge
      // at 2 becomes 0, not -1.
      const int w = card->image.width, h = card->image.height;
      const int answer =
          ReadIdLine(ctx, card->image.pixels.data(), w, h, std::max(0, t.box.left - 3), std::max(0, t.box.top - 3),
                     std::min(w - 1, t.box.right + 3), std::min(h - 1, t.box.bottom + 3), record);
      ++lines;
      ++field_lines;
      classifications += ctx.line.classifications;
      const CharRecordList& list = ctx.line.records;
      std::vector<int> got;
      for (int i = 0; i < list.count; ++i) got.push_back(list.records[static_cast<std::size_t>(i)].classes[0]);
      // Classes that repeat a character give the same text.
      std::string got_text, expected_text;
      for (int c : got) got_text += ClassText(c);
      for (int c : *expected) expected_text += ClassText(c);
      const bool same = answer == 0 && got_text == expected_text;
      rendered.Add(card->image.pixels.data(), card->image.pixels.size()).Add(t.text);
      results.Add(std::to_string(answer)).Add(got_text);
      exact += same;
      field_exact += same;
      // Record i is held against expected character i, which makes sense only when the counts
      // agree: one merged pair would shift every character after it.
      if (got.size() == expected->size()) {
        for (std::size_t i = 0; i < got.size(); ++i) {
          const CharRecord& r = list.records[i];
          // Lower scores are better, so the gap is how far the second choice trails: scores of 5
          // and 40 give 35.
          const int gap = r.scores[1] - r.scores[0];
          const bool ok = ClassText(got[i]) == ClassText((*expected)[i]);
          if (ok && IsHanziClass(got[i]) && r.width >= 20) {
            // Left and right halves of a character read well: radicals and
            // halves of touching pairs.
            const auto b = 4 * i;
            // Each record has four box values: left, right, top, bottom. Right and top are moved
            // one pixel inward to get the inclusive window FragmentScore takes.
            const int l = record.boxes[b], rr = record.boxes[b + 1] - 1, tt = record.boxes[b + 2] + 1,
                      bb = record.boxes[b + 3];
            // The halves share no column: with l = 40 and rr = 70 the middle is 55, giving 40 to
            // 55 and 56 to 70.
            const int mid = (l + rr) / 2;
            for (int s : {FragmentScore(*card, l, tt, mid, bb), FragmentScore(*card, mid + 1, tt, rr, bb)})
              if (s >= 0) halves.push_back(s);
          }
          (ok ? right : wrong).push_back(r.scores[0]);
          (ok ? gap_right : gap_wrong).push_back(gap);
        }
      }
      if (!same) {
        std::string widths;
        for (int i = 0; i < list.count; ++i)
          widths += std::to_string(list.records[static_cast<std::size_t>(i)].width) + "/" +
                    std::to_string(list.records[static_cast<std::size_t>(i)].scores[0]) + " ";
        std::printf("  %s seed %d: %zu records for %zu characters (answer %d): %s\n", f.name, seed, got.size(),
                    expected->size(), answer, widths.c_str());
      }
    }
    std::printf("%-8s exact %d of %d\n", f.name, field_exact, field_lines);
  }
  std::printf("clean lines: %d, exact %.1f%%, classifications per line %.1f\n", lines,
              lines ? 100.0 * exact / lines : 0.0, lines ? static_cast<double>(classifications) / lines : 0.0);
  PrintScores("best score, right", right);
  PrintScores("best score, wrong", wrong);
  PrintScores("best score, half", halves);
  PrintScores("runner-up gap, right", gap_right);
  PrintScores("runner-up gap, wrong", gap_wrong);
  ::korvan::testing::PrintFolderFingerprints("model", model);
  rendered.Print("clean lines rendered");
  results.Print("clean lines results");
  // Three fields of 20 seeds make 60 lines at most, so no more than nine may have been passed
  // over.
  ASSERT_GT(lines, 50);
  // Measured on these seeds: 60 of 60 lines exact.
  EXPECT_TRUE(::korvan::testing::MeetsAccuracyFloor("clean lines exact", exact, lines, {60, 60}));
  // The score scale: right readings sit where the decisions' limits expect
  // a character (below 25 to 35), halves of characters where they expect a
  // poor reading (150 and above). The records hold the re-ranked scores, a
  // quarter of the classifier's less the class prior's share.
  EXPECT_LE(Percentile(right, 50), 25 / 4);
  // The division is in integers: the limits come to 6 for the median and 8 for the 90th
  // percentile.
  EXPECT_LE(Percentile(right, 90), 35 / 4);
  // The halves' scores come straight from ClassifySegmentRange and not from the records, so this
  // limit is not divided by four.
  EXPECT_GE(Percentile(halves, 10), 150);
}

// A glyph met again in a read takes back its vector and hanzi shortlist;
// the line context still adjusts the shortlist. Lines of both printed faces
// read with the memo give the records read without it, score for score,
// and the memo is used.
TEST(RenderedLinesTest, GlyphMemoLeavesEveryReadingAsItWas) {
  std::string error;
  const std::string model = ::mirrit::testing::GeneratedModelFolder(&error);
  ASSERT_FALSE(model.empty()) << error;
  ASSERT_EQ(LoadIdcDictionary(model.c_str()), 0);
  ASSERT_EQ(LoadPairDictionary(model.c_str()), 0);
  const struct {
    cardrender::Face face;
    const char* field;
    int line_index;
  } lines[] = {{cardrender::Face::kKind1Front, "name", 0},
               {cardrender::Face::kKind1Front, "address", 3},
               {cardrender::Face::kKind2Back, "authority", 0},
               {cardrender::Face::kKind2Back, "validity", 1}};
  int found_again = 0, compared = 0;
  for (const auto& l : lines) {
    for (int seed = 1; seed <= 6; ++seed) {
      auto card = cardrender::RenderTextLine(Drawer(), l.face, l.field, seed);
      if (!card || card->truth.lines.empty()) continue;
      const auto& t = card->truth.lines[0];
      const int w = card->image.width, h = card->image.height;
      // Holds every candidate class and score of all records in a row, so a change in a lower
      // choice or in the number of records shows up too.
      struct Reading {
        int answer = 0;
        std::vector<int> classes, scores;
      } readings[2];
      for (int memo = 0; memo < 2; ++memo) {
        // Each reading gets its own context, so the second cannot gain from anything the first
        // left behind. The memo is switched before the read starts.
        auto ctx = std::make_unique<SegmentationContext>();
        ctx->glyph_memo.enabled = memo == 1;
        ctx->line.line_index = l.line_index;
        ctx->line.classifier_context.line_index = l.line_index;
        ctx->line.last_line_index = 6;
        ctx->line.line_height_estimate = h - 1;
        IdLineRecord record;
        readings[memo].answer =
            ReadIdLine(*ctx, card->image.pixels.data(), w, h, std::max(0, t.box.left - 3), std::max(0, t.box.top - 3),
                       std::min(w - 1, t.box.right + 3), std::min(h - 1, t.box.bottom + 3), record);
        const CharRecordList& list = ctx->line.records;
        for (int i = 0; i < list.count; ++i) {
          const CharRecord& r = list.records[static_cast<std::size_t>(i)];
          readings[memo].classes.insert(readings[memo].classes.end(), r.classes.begin(), r.classes.end());
          readings[memo].scores.insert(readings[memo].scores.end(), r.scores.begin(), r.scores.end());
        }
        // Summed over all lines, since a short line may repeat no glyph.
        if (memo == 1) found_again += ctx->glyph_memo.found_again;
      }
      ++compared;
      EXPECT_EQ(readings[1].answer, readings[0].answer) << l.field << " seed " << seed;
      EXPECT_EQ(readings[1].classes, readings[0].classes) << l.field << " seed " << seed;
      EXPECT_EQ(readings[1].scores, readings[0].scores) << l.field << " seed " << seed;
    }
  }
  // Four fields of six seeds give at most 24 comparisons; up to four may be passed over.
  EXPECT_GE(compared, 20);
  // Without a single glyph found again, the equal readings above would say nothing about the memo.
  EXPECT_GT(found_again, 0);
}

}  // namespace
}  // namespace mirrit::idcard::testing
