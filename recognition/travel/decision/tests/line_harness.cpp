/*
 * Builds the pixel labels, cell records and work state of one text line, from a drawing or a list
 * of rectangles, and replaces the engine's classifier with one that answers from a script. Both
 * constructors fill the band and the cells, then finish in Init, which empties the script and
 * installs the classifier table. Readings are added after that and all pass through ReadClasses;
 * when the decision code asks for a glyph, Answer looks them up and records the call. Script and
 * engine state are process-wide, so constructing or destroying one harness also wipes the script
 * of another that is still alive.
 */
#include "recognition/travel/decision/tests/line_harness.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "recognition/travel/decision/cell_classification.h"
#include "recognition/travel/decision/decision_services.h"
#include "recognition/travel/decision/line_preparation.h"
#include "recognition/travel/decision/window_measures.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel::testing {
namespace {

constexpr int16_t kFillerClass = 167;  // no character
constexpr int16_t kFillerScore = 999;
// Answer multiplies scores by this into an int16_t, so a scripted score must stay at or below
// 6553; the filler 999 becomes 4995.
constexpr int kRawPerUnit = 5;

// Classes count up from '!' as 0, so 'A' (65) gives 32. A space would give -1.
int ClassOf(char ch) {
  switch (ch) {
    case 'O': return 46;
    case '0': return 15;
    case ',': return 11;
    case '-': return 12;
    case 'l': return 75;
    default: return static_cast<unsigned char>(ch) - 33;
  }
}

// The table holds plain function pointers without an object, so this forwards to the one shared
// instance.
int ScriptedClassify(const LatinGlyphRequest& request, int16_t* classes, int16_t* distances) {
  return ScriptedClassifier::Instance().Answer(request, classes, distances);
}

// Finds no reading for any box: the candidates are zeroed and only the first score is raised to
// the reject score.
int ScriptedLatinCell(const int16_t*, int, int, int, int, int, int, CandidateList* out, int) {
  *out = CandidateList{};
  out->score[0] = kLatinRejectScore;
  return 0;
}

// The result is marked valid although its scores are the reject score. Fields not written here
// keep what the caller had in them.
void ScriptedMixedCell(const int16_t*, int, int, int, int, int, int, int, int, const FieldState*, SpanResult* out,
                       int) {
  out->norm_score = kMixedRejectScore;
  out->raw_score[0] = kMixedRejectScore;
  out->valid = 1;
}

// This and the hole count answer 0 whatever the pixels hold, so holes or splits drawn in a test
// don't show through this table.
int ScriptedStackedSplit(const int16_t*, int, int, int, int, int, int, int) { return 0; }
int ScriptedHoles(const uint8_t*, int, int, int) { return 0; }

}  // namespace

std::vector<int> ClassesOf(std::string_view chars) {
  std::vector<int> classes;
  for (char ch : chars) classes.push_back(ClassOf(ch));
  return classes;
}

// Designated initializers must follow the order in which ClassifierOps declares its members.
const ClassifierOps ScriptedClassifier::kOps = {
    .classify_latin_glyph = ScriptedClassify,
    .recog_latin_cell = ScriptedLatinCell,
    .recog_mixed_cell = ScriptedMixedCell,
    .find_stacked_split = ScriptedStackedSplit,
    .count_glyph_holes = ScriptedHoles,
};

ScriptedClassifier& ScriptedClassifier::Instance() {
  static ScriptedClassifier instance;
  return instance;
}

void ScriptedClassifier::Clear() {
  readings_.clear();
  calls_.clear();
}

void ScriptedClassifier::Add(const ScriptedReading& reading) { readings_.push_back(reading); }

int ScriptedClassifier::CallsFor(int first, int last, int left, int top, int right, int bottom) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const ScriptedCall& c) {
    return c.first == first && c.last == last && c.left == left && c.top == top && c.right == right &&
           c.bottom == bottom;
  }));
}

// The first match wins, so a second reading for the same labels and box has no effect: a special
// reading must be added before a general one such as ReadEachCell. Only the four edges of the box
// are compared, not its stored width and height.
int ScriptedClassifier::Answer(const LatinGlyphRequest& q, int16_t* classes, int16_t* distances) {
  for (const ScriptedReading& r : readings_) {
    if (r.first != q.first || r.last != q.last || r.box.left != q.left || r.box.top != q.top ||
        r.box.right != q.right || r.box.bottom != q.bottom) {
      continue;
    }
    for (int k = 0; k < kCandidateCount; ++k) {
      // Scripts hold classes counted from zero; the base is added here because the caller expects
      // raw classifier classes.
      classes[k] = static_cast<int16_t>(r.cls[k] + kLatinClassBase);
      distances[k] = static_cast<int16_t>(r.score[k] * kRawPerUnit);
    }
    calls_.push_back({q.first, q.last, q.left, q.top, q.right, q.bottom, true});
    return 1;
  }
  // With no match the output arrays stay untouched and the 0 tells the caller to ignore them.
  calls_.push_back({q.first, q.last, q.left, q.top, q.right, q.bottom, false});
  return 0;
}

LineHarness::LineHarness(std::initializer_list<std::string> rows, int line_mode)
    : LineHarness(std::vector<std::string>(rows), line_mode) {}

// The reference can bind to the storage because result_storage is declared before result and so is
// initialized first.
LineHarness::LineHarness(const std::vector<std::string>& rows, int line_mode)
    : result_storage(new LineResult{}), result(*result_storage) {
  height = static_cast<int>(rows.size());
  width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
  for (const std::string& row : rows) {
    // The scans below index each row up to the first row's width, so a shorter row would be read
    // past its end.
    if (static_cast<int>(row.size()) != width) std::abort();  // rows must be equally long
  }
  // Each drawing character's first ink (column, then row) orders the cells.
  std::map<char, CellRect> boxes;
  std::map<char, std::pair<int, int>> first_ink;
  // Columns are the outer loop, so the first hit of a character is its leftmost column and, within
  // that, its top row.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const char name = rows[y][x];
      if (name == '.') continue;
      auto [it, fresh] = boxes.try_emplace(name, CellRect{x, y, x, y});
      if (fresh) first_ink[name] = {x, y};
      CellRect& b = it->second;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  for (const auto& [name, ink] : first_ink) names_.push_back(name);
  // Two characters can't share a pixel, so first inks never tie. With A first at column 0, row 0
  // and B at column 0, row 5, A becomes cell 0.
  std::sort(names_.begin(), names_.end(), [&](char a, char b) { return first_ink[a] < first_ink[b]; });
  count = static_cast<int>(names_.size());
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // CellOf gives the position in names_, so labels can be painted only after the sort. 0 stays
      // background.
      if (rows[y][x] != '.') pixels[y * width + x] = static_cast<int16_t>(CellOf(rows[y][x]) + 1);
    }
  }
  cells.assign(count + kFieldSentinelCells, CharCell{});
  for (int k = 0; k < count; ++k) {
    const CellRect& b = boxes[names_[k]];
    // The order here is left, right, top, bottom, unlike CellRect; a swap would still compile.
    // Edges are inclusive: columns 2 to 9 give a width of 8.
    cells[k] = CharCell{static_cast<int16_t>(b.left),
                        static_cast<int16_t>(b.right),
                        static_cast<int16_t>(b.top),
                        static_cast<int16_t>(b.bottom),
                        static_cast<int16_t>(b.right - b.left + 1),
                        static_cast<int16_t>(b.bottom - b.top + 1),
                        0,
                        0,
                        {1}};
  }
  Init(line_mode);
}

// Rectangles must lie inside the band, as pixels are written without a bounds check. Where two
// overlap, the later one takes the pixels.
LineHarness::LineHarness(int band_width, int band_height, const std::vector<CellRect>& rects, int line_mode)
    : result_storage(new LineResult{}), result(*result_storage) {
  width = band_width;
  height = band_height;
  count = static_cast<int>(rects.size());
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  cells.assign(count + kFieldSentinelCells, CharCell{});
  for (int k = 0; k < count; ++k) {
    const CellRect& b = rects[k];
    for (int y = b.top; y <= b.bottom; ++y) {
      for (int x = b.left; x <= b.right; ++x) pixels[y * width + x] = static_cast<int16_t>(k + 1);
    }
    cells[k] = CharCell{static_cast<int16_t>(b.left),
                        static_cast<int16_t>(b.right),
                        static_cast<int16_t>(b.top),
                        static_cast<int16_t>(b.bottom),
                        static_cast<int16_t>(b.right - b.left + 1),
                        static_cast<int16_t>(b.bottom - b.top + 1),
                        0,
                        0,
                        {1}};
    // Rectangle cells have no drawing character, so CellOf never finds them and Read aborts;
    // script them with ReadBox, ReadClasses or ReadEachCell.
    names_.push_back('\0');
  }
  Init(line_mode);
}

void LineHarness::Init(int line_mode) {
  result.band_top = 0;
  result.band_bottom = height - 1;
  result.line_mode = line_mode;
  gap_memo.assign(kGapMemoEntries, GapMemoEntry{});
  result.gap_memo = gap_memo.data();
  // One buffer of four band widths: the top rows use the first quarter and the bottom gaps the
  // second. At least one column is allocated, even for an empty drawing.
  margins.assign(static_cast<std::size_t>(4) * std::max(width, 1), 0);
  cache.reset(new ClassCache{});
  work.block = margins.data();
  work.top_row = margins.data();
  work.bottom_gap = margins.data() + width;
  work.cache = cache.get();
  ScriptedClassifier::Instance().Clear();
  TravelEngine().classifier_ops = &ScriptedClassifier::kOps;
}

LineHarness::~LineHarness() {
  ScriptedClassifier::Instance().Clear();
  ResetTravelEngineState();
}

int LineHarness::CellOf(char name) const {
  for (int k = 0; k < static_cast<int>(names_.size()); ++k) {
    if (names_[k] == name && name != '\0') return k;
  }
  return -1;
}

// Measures the painted labels rather than the cell records, so cells 0 to 1 cover labels 1 and 2.
// If no pixel matches, right and bottom stay -1.
CellRect LineHarness::BoxOf(int first, int last) const {
  CellRect b{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int v = pixels[y * width + x];
      if (v < first + 1 || v > last + 1) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

void LineHarness::Read(std::string_view names, std::string_view chars, std::vector<int> scores) {
  // Only the first and last names count: "AD" also covers the cells between them. An empty string
  // is not allowed.
  const int first = CellOf(names.front());
  const int last = CellOf(names.back());
  if (first < 0 || last < first) std::abort();  // names must be drawn, left to right
  const CellRect b = BoxOf(first, last);
  ReadBox(first, last, b.left, b.top, b.right, b.bottom, chars, std::move(scores));
}

void LineHarness::ReadBox(int first, int last, int left, int top, int right, int bottom, std::string_view chars,
                          std::vector<int> scores) {
  ReadClasses(first, last, left, top, right, bottom, ClassesOf(chars), std::move(scores));
}

void LineHarness::ReadClasses(int first, int last, int left, int top, int right, int bottom,
                              const std::vector<int>& classes, std::vector<int> scores) {
  ScriptedReading r{};
  r.first = first;
  r.last = last;
  r.box = CharBox{static_cast<int16_t>(left),
                  static_cast<int16_t>(top),
                  static_cast<int16_t>(right),
                  static_cast<int16_t>(bottom),
                  static_cast<int16_t>(right - left + 1),
                  static_cast<int16_t>(bottom - top + 1)};
  for (int k = 0; k < kCandidateCount; ++k) {
    const bool named = k < static_cast<int>(classes.size());
    r.cls[k] = named ? static_cast<int16_t>(classes[k]) : kFillerClass;
    int score = kFillerScore;
    if (k < static_cast<int>(scores.size())) {
      // A given score is used even for a slot without a class, which then pairs the filler class
      // with that score.
      score = scores[k];
    } else if (named) {
      // Missing scores rise by 10 per slot from the last one given: {20} with three classes gives
      // 20, 30, 40. With no scores at all the first slot gets 30, then 40.
      score = (scores.empty() ? 20 : scores.back()) + 10 * (k - static_cast<int>(scores.size()) + 1);
    }
    r.score[k] = static_cast<int16_t>(score);
  }
  ScriptedClassifier::Instance().Add(r);
}

void LineHarness::ReadEachCell(std::string_view text, int score) {
  // Stops at the shorter of text and cells; surplus cells stay unscripted and are rejected.
  for (int k = 0; k < count && k < static_cast<int>(text.size()); ++k) {
    const CellRect b = BoxOf(k, k);
    ReadBox(k, k, b.left, b.top, b.right, b.bottom, text.substr(k, 1), {score});
  }
}

std::string LineHarness::Decide(int option) {
  DecideLineCells(pixels.data(), width, height, cells.data(), count, &result, &work, option);
  return Text();
}

LineContext LineHarness::Context(int option) {
  LineContext ctx = MakeLineContext(pixels.data(), width, height, cells.data(), count, &result, &work, option);
  if (count > 0) {
    // The first cell has no left neighbour, so its gap is measured from the band's left edge.
    cells[0].gap = cells[0].left;
    for (int i = 1; i < count; ++i) {
      // Counts the blank columns between inclusive edges: right 9 and next left 13 give 3.
      // Overlapping cells get 0 rather than a negative gap.
      cells[i].gap = static_cast<int16_t>(std::max(0, cells[i].left - cells[i - 1].right - 1));
    }
    for (int k = 0; k < kLineSentinelCells; ++k) {
      cells[count + k] = cells[count - 1];
      cells[count + k].gap = kGapSentinel;
    }
  }
  // Margins are stored as bytes, so for a band taller than 255 rows they are left unfilled.
  if (height <= 255) FillColumnMargins(ctx, result.band_top, result.band_bottom);
  return ctx;
}

LineContext LineHarness::CellUnderWay(int k, int option) {
  LineContext ctx = Context(option);
  // The count is carried across the reset so that text a test placed in the result still counts as
  // decided.
  const int decided = result.count;
  ResetLineStatistics(result, work);
  result.count = decided;
  EstimateTypicalWidth(cells.data(), count, result);
  // This pre-pass already asks the classifier about cells, so its requests show up in Calls() too.
  PreclassifyCells(ctx);
  ctx.index = k;
  PrepareCellState(ctx, k);
  const CharCell& c = cells[k];
  ctx.current.ch =
      ClassifyCellInContext(ctx, k, k, c.left, c.top, c.right, c.bottom, &result.current, &ctx.current.tight);
  result.current.extra[1] = result.recut_flag != 0 ? 1 : 0;
  // Marks the candidates as offered to the rule chain; the loop tests read this word to tell
  // whether a cell got that far.
  result.current.extra[3] = 1;
  return ctx;
}

// Refers to the engine's own flags, so a change is seen by any harness alive and lasts until one
// is destroyed.
RecogFlags& LineHarness::Flags() { return TravelEngine().flags; }

const std::vector<ScriptedCall>& LineHarness::Calls() const { return ScriptedClassifier::Instance().calls(); }

int LineHarness::CallsFor(int first, int last, int left, int top, int right, int bottom) const {
  return ScriptedClassifier::Instance().CallsFor(first, last, left, top, right, bottom);
}

}  // namespace mirrit::travel::testing
