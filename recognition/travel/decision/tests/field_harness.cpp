/*
 * Stands in for the two recognisers behind the field decision, so tests control what is read
 * where. The scripted functions are installed in the engine's classifier table and look up a label
 * range plus an exact box in one function-local script, which also logs the calls. Harness methods
 * add entries to that script, then run either the whole decision or a single rule over the drawn
 * strip. Because the script is shared by the process and reset on construction and destruction,
 * only one harness may be alive at a time, and readings must be scripted before the decision runs.
 */
#include "recognition/travel/decision/tests/field_harness.h"

#include <algorithm>
#include <cstring>

#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/field_support.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel::testing {
namespace {

constexpr int16_t kEmptyClass = static_cast<int16_t>(kLatinClassBase);

struct MixedScript {
  int first;
  int last;
  CellRect box;
  SpanResult result;
};

struct LatinScript {
  int label;
  CellRect box;
  int ch;
  CandidateList list;
};

struct FieldScript {
  std::vector<MixedScript> mixed;
  std::vector<LatinScript> latin;
  std::vector<MixedCall> mixed_calls;
  int latin_calls = 0;
};

FieldScript& Script() {
  static FieldScript script;
  return script;
}

bool SameBox(const CellRect& b, int left, int top, int right, int bottom) {
  return b.left == left && b.top == top && b.right == right && b.bottom == bottom;
}

// The first entry with the same label and box wins, so scripting a cell twice leaves the earlier
// reading in force. An unscripted box yields character 0 with the reject score, and the call is
// counted either way.
int ScriptedLatinCell(const int16_t*, int, int label, int left, int top, int right, int bottom, CandidateList* out,
                      int) {
  ++Script().latin_calls;
  for (const LatinScript& s : Script().latin) {
    if (s.label == label && SameBox(s.box, left, top, right, bottom)) {
      *out = s.list;
      return s.ch;
    }
  }
  *out = CandidateList{};
  out->score[0] = kLatinRejectScore;
  return 0;
}

void ScriptedMixedCell(const int16_t*, int, int, int first, int last, int left, int top, int right, int bottom,
                       const FieldState*, SpanResult* out, int) {
  // Logged before the lookup, so rejected boxes also show up in the call counts; tests rely on
  // this to see what was tried.
  Script().mixed_calls.push_back({first, last, left, top, right, bottom});
  for (const MixedScript& s : Script().mixed) {
    if (s.first == first && s.last == last && SameBox(s.box, left, top, right, bottom)) {
      *out = s.result;
      out->valid = 1;
      return;
    }
  }
  *out = SpanResult{};
  out->norm_score = kMixedRejectScore;
  std::fill_n(out->cls, kCandidateCount, kEmptyClass);
  std::fill_n(out->raw_score, kCandidateCount, static_cast<int16_t>(kMixedRejectScore));
  out->valid = 1;
}

int NoStackedSplit(const int16_t*, int, int, int, int, int, int, int) { return 0; }
int NoHoles(const uint8_t*, int, int, int) { return 0; }

const ClassifierOps kFieldScriptOps = {
    .classify_latin_glyph = nullptr,
    .recog_latin_cell = ScriptedLatinCell,
    .recog_mixed_cell = ScriptedMixedCell,
    .find_stacked_split = NoStackedSplit,
    .count_glyph_holes = NoHoles,
};

bool IsAsciiClass(int cls) { return cls >= kLatinClassBase && cls <= 9003; }

}  // namespace

FieldHarness::FieldHarness(std::initializer_list<std::string> rows) : art(rows) { Init(); }

FieldHarness::FieldHarness(const std::vector<std::string>& rows) : art(rows) { Init(); }

FieldHarness::FieldHarness(int width, int height, const std::vector<CellRect>& rects) : art(width, height, rects) {
  Init();
}

// The script is replaced before the table is installed, so no reading or count carries over from
// an earlier harness. The table has static storage, so the engine's pointer to it stays valid
// after the harness is gone.
void FieldHarness::Init() {
  Script() = FieldScript{};
  TravelEngine().classifier_ops = &kFieldScriptOps;
  out.resize(kFieldCellRoom);
  std::memset(static_cast<void*>(out.data()), 0x5A, out.size() * sizeof(FieldCell));
}

FieldHarness::~FieldHarness() { Script() = FieldScript{}; }

// Uses just the first and last letter as the label range, so the string must not be empty.
void FieldHarness::Mixed(std::string_view names, int cls, int score, std::vector<std::pair<int, int>> more) {
  const int first = art.CellOf(names.front());
  const int last = art.CellOf(names.back());
  MixedBox(first, last, art.BoxOf(first, last), cls, score, std::move(more));
}

void FieldHarness::MixedBox(int first, int last, CellRect box, int cls, int score,
                            std::vector<std::pair<int, int>> more) {
  MixedScript s{first, last, box, SpanResult{}};
  std::fill_n(s.result.cls, kCandidateCount, kEmptyClass);
  std::fill_n(s.result.raw_score, kCandidateCount, static_cast<int16_t>(kMixedRejectScore));
  s.result.norm_score = static_cast<int16_t>(score);
  s.result.cls[0] = static_cast<int16_t>(cls);
  // Class 1324 at score 20 gets raw score 80; class 8850 at score 40 gets 200, because ASCII
  // classes use the factor 5.
  s.result.raw_score[0] = static_cast<int16_t>(score * (IsAsciiClass(cls) ? 5 : 4));
  // Extra candidates fill the slots from 1 on, and pairs beyond the last slot are dropped. Their
  // scores are stored as raw scores, without the factor applied to the first candidate.
  for (std::size_t k = 0; k < more.size() && k + 1 < kCandidateCount; ++k) {
    s.result.cls[k + 1] = static_cast<int16_t>(more[k].first);
    s.result.raw_score[k + 1] = static_cast<int16_t>(more[k].second);
  }
  // A recognisable value that the loop tests look for in the output entry, proving it was carried
  // over from the reading.
  s.result.extra = 7;
  Script().mixed.push_back(s);
}

void FieldHarness::Latin(char name, int ch, std::vector<int> latin_classes, int score) {
  LatinAt(art.CellOf(name), ch, std::move(latin_classes), score);
}

void FieldHarness::LatinAt(int k, int ch, std::vector<int> latin_classes, int score) {
  LatinBox(k, art.BoxOf(k, k), ch, std::move(latin_classes), score);
}

void FieldHarness::LatinBox(int k, CellRect box, int ch, std::vector<int> latin_classes, int score) {
  LatinScript s{k, box, ch, CandidateList{}};
  // Classes are given without the Latin base, so 42 here appears in the output as 8831 + 42. Slots
  // past the given list are padded with class 167, and slots after the first score 999 even when a
  // class was given for them.
  for (std::size_t j = 0; j < kCandidateCount; ++j) {
    s.list.cls[j] = static_cast<int16_t>(j < latin_classes.size() ? latin_classes[j] : 167);
    s.list.score[j] = static_cast<int16_t>(j == 0 ? score : 999);
  }
  Script().latin.push_back(s);
}

void FieldHarness::Decide(int option) {
  // Restarts the output count, while the state, the cells and the call log stay as the previous
  // run left them.
  out_count = 0;
  DecideFieldCells(art.pixels.data(), art.width, art.height, art.cells.data(), art.count, out.data(), &out_count,
                   &state, option);
}

// The returned context points into this harness, so it must not outlive it, and a second call
// replaces the slots an earlier context refers to. The strip needs at least one cell, since the
// last one is copied.
FieldContext FieldHarness::Context() {
  CharCell* cells = art.cells.data();
  const int n = art.count;
  for (int k = 0; k < kFieldSentinelCells; ++k) cells[n + k] = cells[n - 1];
  cells[0].gap = cells[0].left;
  for (int i = 1; i < n; ++i) {
    // Right edges are inclusive: a cell ending at column 31 and the next starting at 40 have a gap
    // of 8. Overlapping cells count as touching, with gap 0.
    cells[i].gap = static_cast<int16_t>(std::max(0, cells[i].left - cells[i - 1].right - 1));
  }
  for (int k = 0; k < 3; ++k) cells[n + k].gap = kGapSentinel;
  slots = std::vector<FieldColumnSlot>(static_cast<std::size_t>(art.width));
  FieldContext ctx;
  ctx.strip = art.pixels.data();
  ctx.width = art.width;
  ctx.height = art.height;
  ctx.cells = cells;
  ctx.count = n;
  ctx.slots = slots.data();
  ctx.state = &state;
  ctx.out = out.data();
  ctx.out_count = &out_count;
  ctx.ops = &kFieldScriptOps;
  FillFieldColumnGaps(ctx, 0, art.height - 1);
  return ctx;
}

int FieldHarness::RunRule(int (*rule)(FieldContext&), int* index, const FieldState& st) {
  state = st;
  FieldContext ctx = Context();
  // Must be set before the records are prepared, because the preparation receives nothing but the
  // context to tell it which cell is meant.
  ctx.index = *index;
  // A failed preparation answers -1 without running the rule and leaves the caller's index
  // untouched.
  if (PrepareSpanRecords(ctx) != 0) return -1;
  const int answer = rule(ctx);
  ReleaseSpanRecords(ctx);
  *index = ctx.index;
  return answer;
}

void FieldHarness::SetPrePass(int k, int ch, int cls) {
  art.cells[k].prepass_char = static_cast<int16_t>(ch);
  art.cells[k].prepass_class = static_cast<int16_t>(cls);
}

std::vector<int> FieldHarness::Classes() const {
  std::vector<int> classes;
  for (int k = 0; k < out_count; ++k) classes.push_back(out[k].cls[0]);
  return classes;
}

int FieldHarness::MixedCallsFor(int first, int last, CellRect box) const {
  return static_cast<int>(
      std::count_if(Script().mixed_calls.begin(), Script().mixed_calls.end(), [&](const MixedCall& c) {
        return c.first == first && c.last == last && SameBox(box, c.left, c.top, c.right, c.bottom);
      }));
}

const std::vector<MixedCall>& FieldHarness::MixedCalls() const { return Script().mixed_calls; }
int FieldHarness::LatinCalls() const { return Script().latin_calls; }

}  // namespace mirrit::travel::testing
