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
  void Frame(int s, int l, int r) { line.Frame(s, l, kTop, r, kBottom); }
  // Segment `s` spans columns l..r (its ink drawn by the case).
  void Enter(int s, int l, int r) { LabelLine::Enter(ctx, s, l, kTop, r, kBottom); }
  void AddRecord(int l, int r, int cls, int score) {
    testing::AddRecord(ctx.line.records, l, kTop, r, kBottom, cls, score);
    Enter(segments, l, r);
  }
  // The records after the three hanzi: class and left column.
  std::vector<std::pair<int, int>> Tail() const { return ClassesAndLefts(ctx.line.records, 3); }
};

using Tail = std::vector<std::pair<int, int>>;

}  // namespace mirrit::idcard::testing::touching_fixture
