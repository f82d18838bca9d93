// Test harness of the field decision: a strip drawn as ASCII art (the line
// harness's drawing rules, with room for the five copies after the last
// cell) and a scripted RecogMixedCell and RecogLatinCell that answer fixed
// readings for a label range and an exact box, reject every other box and
// record every call.
//
//     FieldHarness h({"AAA..BBB", ...});
//     h.Mixed("A", 1324, 30);          // cell A alone reads class 1324, score 30
//     h.Latin("B", 'x', {55});         // cell B's Latin reading
//     h.Decide();
//     EXPECT_EQ(h.Classes(), (std::vector<int>{1324}));
//
// Scores are in the rules' units: the mixed script's normalised score is the
// given score, its first raw score the score x 4 (x 5 for ASCII classes);
// the output array starts filled with a garbage pattern, so unwritten words
// show.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/travel/decision/field_context.h"
#include "recognition/travel/decision/tests/line_harness.h"

namespace mirrit::travel::testing {

struct MixedCall {
  int first;
  int last;
  int left;
  int top;
  int right;
  int bottom;
};

class FieldHarness {
 public:
  FieldHarness(std::initializer_list<std::string> rows);
  explicit FieldHarness(const std::vector<std::string>& rows);
  FieldHarness(int width, int height, const std::vector<CellRect>& rects);
  ~FieldHarness();
  FieldHarness(const FieldHarness&) = delete;
  FieldHarness& operator=(const FieldHarness&) = delete;

  // Cells `names` (consecutive) read by the mixed classifier over their
  // joint box as `cls` with normalised score `score`; further candidates
  // may follow as class/score pairs.
  void Mixed(std::string_view names, int cls, int score, std::vector<std::pair<int, int>> more = {});
  void MixedBox(int first, int last, CellRect box, int cls, int score, std::vector<std::pair<int, int>> more = {});
  // Cell `name` read by the Latin classifier as `ch` with its Latin classes.
  void Latin(char name, int ch, std::vector<int> latin_classes, int score = 20);
  void LatinAt(int k, int ch, std::vector<int> latin_classes, int score = 20);
  // Cell k's pixels inside `box` read by the Latin classifier.
  void LatinBox(int k, CellRect box, int ch, std::vector<int> latin_classes, int score = 20);

  void Decide(int option = 0);
  // A context over the strip as the loop sets it up before its cells: gaps
  // and copies written, column gaps filled, slots allocated; no pre-pass.
  FieldContext Context();

  // Runs `rule` on cell *index as the loop does after the pre-pass: the
  // gaps written, the state `st` in place and the span records of the cell
  // prepared. Answers the rule's answer and leaves the index it left in
  // *index; the output keeps what it held before.
  int RunRule(int (*rule)(FieldContext&), int* index, const FieldState& st);
  // Sets cell k's pre-pass character and class (before RunRule).
  void SetPrePass(int k, int ch, int cls);

  std::vector<int> Classes() const;  // class[0] of each output entry
  int Count() const { return out_count; }
  int MixedCallsFor(int first, int last, CellRect box) const;
  const std::vector<MixedCall>& MixedCalls() const;
  int LatinCalls() const;
  int CellOf(char name) const { return art.CellOf(name); }
  CellRect BoxOf(int first, int last) const { return art.BoxOf(first, last); }

  LineHarness art;
  std::vector<FieldCell> out;
  int out_count = 0;
  FieldState state{};
  std::vector<FieldColumnSlot> slots;

 private:
  void Init();
};

}  // namespace mirrit::travel::testing
