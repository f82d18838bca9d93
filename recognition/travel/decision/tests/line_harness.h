// Test harness of the line decision: a line drawn as ASCII art becomes the
// records DecideLineCells works on, and a scripted classifier answers fixed
// readings for the boxes a test names. Rule tests build one harness per
// case, script the readings, then either run the whole loop (Decide) or call
// a routine on Context().
//
// Drawing. Each string is one band row, top row first; '.' is background
// and every other character is ink of the cell it names. Cells are numbered
// as segmentation orders them (leftmost ink column, then top-most ink row)
// and cell k's ink holds label k + 1. Every cell gets its tight box; gaps are
// written by the loop. The cell array has room for the three copies after
// the last cell.
//
//     LineHarness h({"AA..BB",
//                    "AA..BB",
//                    "A...BB"}, /*line_mode=*/0);
//     h.Read("A", "E", {20});        // cell A alone reads "E" (score 20)
//     h.Read("AB", "M", {40});       // A and B read together read "M"
//     EXPECT_EQ(h.Decide(), "E?");
//
// Scripting. A reading is keyed by a label range and an exact tight box; the
// scripted classifier answers the candidates of the first matching reading
// and rejects every other box (the decision code then sees a reject). Scores
// are in the decision rules' units (the scripted table hands back score x 5
// as raw distance, so that the rules see the script's numbers); unnamed
// candidate slots hold class 167, which has no character, with score 999.
// Every call is recorded, answered or not.
//
// The harness installs its scripted table into the engine state and resets
// the engine state (flags included) when it is destroyed; tests set flags
// through Flags().
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/travel/decision/line_context.h"
#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/model/recog_flags.h"

namespace mirrit::travel::testing {

struct ScriptedReading {
  int first;
  int last;
  CharBox box;  // left, top, right, bottom of the tight box
  int16_t cls[kCandidateCount];
  int16_t score[kCandidateCount];
};

struct ScriptedCall {
  int first;
  int last;
  int left;
  int top;
  int right;
  int bottom;
  bool answered;
};

// Latin classes of a candidate text: each character's class ("O" 46, "0"
// 15, "," 11, "-" 12, "l" 75, other printable ASCII its code - 33).
std::vector<int> ClassesOf(std::string_view chars);

// The classifier table the harness installs; its script is process-wide.
class ScriptedClassifier {
 public:
  static ScriptedClassifier& Instance();
  static const ClassifierOps kOps;

  void Clear();
  void Add(const ScriptedReading& reading);
  const std::vector<ScriptedCall>& calls() const { return calls_; }
  // Calls of classify_latin_glyph for one label range and tight box.
  int CallsFor(int first, int last, int left, int top, int right, int bottom) const;

  int Answer(const LatinGlyphRequest& request, int16_t* classes, int16_t* distances);

 private:
  std::vector<ScriptedReading> readings_;
  std::vector<ScriptedCall> calls_;
};

// A filled rectangle cell for lines too long to draw.
struct CellRect {
  int left;
  int top;
  int right;
  int bottom;
};

class LineHarness {
 public:
  LineHarness(std::initializer_list<std::string> rows, int line_mode = 0);
  LineHarness(const std::vector<std::string>& rows, int line_mode = 0);
  // A band of the given size whose cells are the rectangles, in that order.
  LineHarness(int width, int height, const std::vector<CellRect>& rects, int line_mode = 0);
  ~LineHarness();
  LineHarness(const LineHarness&) = delete;
  LineHarness& operator=(const LineHarness&) = delete;

  // Index of the cell a drawing character names; -1 when none.
  int CellOf(char name) const;

  // Cells `names` (a run of consecutive cells, e.g. "A" or "AB") read over
  // their joint tight box as the candidates `chars` with `scores`.
  void Read(std::string_view names, std::string_view chars, std::vector<int> scores = {});
  // Cells first..last read over an explicit tight box.
  void ReadBox(int first, int last, int left, int top, int right, int bottom, std::string_view chars,
               std::vector<int> scores = {});
  // Like ReadBox with explicit Latin classes.
  void ReadClasses(int first, int last, int left, int top, int right, int bottom, const std::vector<int>& classes,
                   std::vector<int> scores = {});
  // Cell k reads text[k] over its own box with one score, for every cell.
  void ReadEachCell(std::string_view text, int score = 20);

  // Runs DecideLineCells over the harness records; answers the text.
  std::string Decide(int option = 0);
  // The records as a context for calling single routines (index 0, the
  // three copies after the last cell written, column margins filled).
  LineContext Context(int option = 0);
  // A context as the loop hands cell k to the rule chain: the gaps, the
  // copies after the last cell and the column margins written, the line
  // statistics at their start values, the class cache filled by the
  // pre-pass, the cell state prepared, the cell classified into the current
  // candidates and the current character record, and the candidates'
  // second and fourth extra words set. Decided text may be put into
  // `result` before the call (the statistics are reset first, so set it
  // after when a rule needs them).
  LineContext CellUnderWay(int k, int option = 0);

  RecogFlags& Flags();
  const std::vector<ScriptedCall>& Calls() const;
  int CallsFor(int first, int last, int left, int top, int right, int bottom) const;

  std::string Text() const { return std::string(result.text, result.count); }
  // The tight box of cells first..last as drawn.
  CellRect BoxOf(int first, int last) const;

  int width = 0;
  int height = 0;
  int count = 0;
  std::vector<int16_t> pixels;
  std::vector<CharCell> cells;  // count + room after the last
  std::unique_ptr<LineResult> result_storage;
  LineResult& result;
  std::vector<GapMemoEntry> gap_memo;
  std::vector<uint8_t> margins;
  std::unique_ptr<ClassCache> cache;
  LineWorkState work{};

 private:
  void Init(int line_mode);
  std::vector<char> names_;  // drawing character of each cell
};

}  // namespace mirrit::travel::testing
