// The line of the touching-print regrouping tests: three hanzi read well,
// then each case's print and records, over a scripted classifier.
#pragma once

#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/segmentation_context.h"
#include "recognition/idcard/segmentation/tests/scripted_line.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard::testing::touching_fixture {

inline constexpr int kHanzi = 100;  // a hanzi of the line read well
inline constexpr int kTop = 5, kBottom = 40;

inline int Class(const char* utf8) { return (*shared::ClassesOfText(utf8))[0]; }

// A line of three hanzi 36 columns wide and high (the line's hanzi) from
// column 5, each its own segment drawn as a frame, then the case's print.
struct Fixture {
  Fixture() : line(300, 50) {
    line.Attach(ctx, classifier);
    for (int k = 0; k < 3; ++k) {
      Frame(segments, 5 + 40 * k, 5 + 40 * k + 35);
      AddRecord(5 + 40 * k, 5 + 40 * k + 35, kHanzi, 50);
      ++segments;
    }
  }
  SegmentationContext ctx;
  ScriptedClassifier classifier;
  LabelLine line;
  int segments = 0;

  // A hanzi drawn as a frame into segment `s`.
  void Frame(int s, int l, int r) {
    line.Box(s, l, kTop, r, kBottom);
    for (int y = kTop + 1; y < kBottom; ++y)
      for (int x = l + 1; x < r; ++x) line.px[static_cast<std::size_t>(y) * line.width + x] = 0;
  }
  // Segment `s` spans columns l..r (its ink drawn by the case).
  void Enter(int s, int l, int r) {
    const auto i = static_cast<std::size_t>(s);
    ctx.segments.left[i] = static_cast<int16_t>(l);
    ctx.segments.top[i] = kTop;
    ctx.segments.right[i] = static_cast<int16_t>(r);
    ctx.segments.bottom[i] = kBottom;
  }
  void AddRecord(int l, int r, int cls, int score) {
    CharRecord& c = ctx.line.records.records[static_cast<std::size_t>(ctx.line.records.count++)];
    c = CharRecord{};
    c.left = static_cast<uint16_t>(l);
    c.top = kTop;
    c.width = static_cast<uint16_t>(r - l + 1);
    c.height = kBottom - kTop + 1;
    c.classes.fill(-1);
    c.scores.fill(kUnclassifiedScore);
    c.classes[0] = static_cast<int16_t>(cls);
    c.scores[0] = static_cast<int16_t>(score);
    Enter(segments, l, r);
  }
  // The records after the three hanzi: class and left column.
  std::vector<std::pair<int, int>> Tail() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 3; i < ctx.line.records.count; ++i) {
      const CharRecord& r = ctx.line.records.records[static_cast<std::size_t>(i)];
      out.emplace_back(r.classes[0], r.left);
    }
    return out;
  }
};

using Tail = std::vector<std::pair<int, int>>;

}  // namespace mirrit::idcard::testing::touching_fixture
