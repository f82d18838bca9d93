#include "recognition/idcard/document/newcard/authority_pieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/classifier/glyph_sampling.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/segmentation/box_classifier.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {

namespace {

// The longest county's name, its unit word included
// (双江拉祜族佤族布朗族傣族自治县).
constexpr int kMostPlaces = 15;
// A pitch narrower than this is no hanzi pitch.
constexpr int32_t kLeastPitch = 10;
// A hanzi cell narrower than six tenths of the pitch is a piece of a
// character read as a narrow hanzi: the serif 丰 whose pale bars the
// line's reading dropped, its stem and a stub read 卜 (as the office's
// reading weighs a cell, authority_office.cpp).
constexpr int kWholeCellTenths = 6;

struct Cell {
  int32_t left = 0;
  int32_t right = 0;  // one past the last column
  bool single_byte = false;
};

Cell CellAt(const NewLineRecord& record, int i) {
  const auto k = static_cast<std::size_t>(i);
  return {record.line.boxes[4 * k], record.line.boxes[4 * k + 1],
          static_cast<unsigned char>(record.line.text[2 * k]) < 0x80};
}

void CopyCell(const NewLineRecord& from, int i, NewLineRecord& to, int at) {
  const auto k = static_cast<std::size_t>(i), t = static_cast<std::size_t>(at);
  to.line.text[2 * t] = from.line.text[2 * k];
  to.line.text[2 * t + 1] = from.line.text[2 * k + 1];
  for (std::size_t b = 0; b < 4; ++b) to.line.boxes[4 * t + b] = from.line.boxes[4 * k + b];
  to.line.digit[t] = from.line.digit[k];
  for (std::size_t a = 0; a < 2 * kCellAlternatives; ++a)
    to.line.alternatives[2 * kCellAlternatives * t + a] = from.line.alternatives[2 * kCellAlternatives * k + a];
  to.line.KeepGlyph(at, from.line.has_glyph[k], from.line.glyphs[k]);
  to.candidates[t] = from.candidates[k];
}

// The box (left, right one past the last column, top, bottom) over cells
// first .. last - 1.
std::array<int32_t, 4> BoxOver(const NewLineRecord& record, int first, int last) {
  std::array<int32_t, 4> box = {1 << 30, -(1 << 30), 1 << 30, -(1 << 30)};
  for (int i = first; i < last; ++i) {
    const auto k = static_cast<std::size_t>(i);
    box[0] = std::min(box[0], record.line.boxes[4 * k]);
    box[1] = std::max(box[1], record.line.boxes[4 * k + 1]);
    box[2] = std::min(box[2], record.line.boxes[4 * k + 2]);
    box[3] = std::max(box[3], record.line.boxes[4 * k + 3]);
  }
  return box;
}

// Cell `at` of `to` written as `joined`, standing in `box`.
void WriteJoined(const std::array<int32_t, 4>& box, const JoinedCell& joined, NewLineRecord& to, int at) {
  const auto t = static_cast<std::size_t>(at);
  const std::string text = shared::ClassText(joined.candidates.classes[0]);
  to.line.text[2 * t] = text.size() > 0 ? text[0] : 0;
  to.line.text[2 * t + 1] = text.size() > 1 ? text[1] : to.line.text[2 * t];
  for (std::size_t b = 0; b < 4; ++b) to.line.boxes[4 * t + b] = box[b];
  to.line.digit[t] = 0;
  std::fill_n(to.line.alternatives.begin() + static_cast<std::ptrdiff_t>(2 * kCellAlternatives * t),
              2 * kCellAlternatives, '\0');
  for (int a = 1; a <= kCellAlternatives && a < joined.candidates.count; ++a) {
    const std::string alt = shared::ClassText(joined.candidates.classes[static_cast<std::size_t>(a)]);
    const std::size_t at_alt = 2 * kCellAlternatives * t + 2 * static_cast<std::size_t>(a - 1);
    to.line.alternatives[at_alt] = alt.size() > 0 ? alt[0] : 0;
    to.line.alternatives[at_alt + 1] = alt.size() > 1 ? alt[1] : 0;
  }
  // The glyph of a window cut at the pitch, not at the character's own
  // edges, vouches for no look-alike: its first candidates alone count
  // (青田 read 1省11 had its joined 酬 taken for 蓝 of 蓝田 by its glyph).
  to.line.KeepGlyph(at, false, {});
  to.candidates[t] = joined.candidates;
}

}  // namespace

JoinedCellReader LineCellReader(const uint8_t* pixels, int32_t width, int32_t height, const PixelWindow& box) {
  struct Line {
    std::vector<int16_t> rows;
    bool made = false;
  };
  auto line = std::make_shared<Line>();
  return [=](int32_t left, int32_t right) -> std::optional<JoinedCell> {
    const int32_t w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    if (w <= 0 || h <= 1 || box.left < 0 || box.top < 0 || box.right >= width || box.bottom >= height)
      return std::nullopt;
    if (!line->made) {
      line->made = true;
      try {
        BinariseFieldWindow16(pixels, width, height, &line->rows, box.left, box.top, box.right, box.bottom,
                              FieldStrokes::kKeepPaleHairlines);
      } catch (const std::bad_alloc&) {
        line->rows.clear();
      }
      if (line->rows.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) line->rows.clear();
      for (int16_t& p : line->rows) p = p != 0 ? 1 : 0;
    }
    if (line->rows.empty()) return std::nullopt;
    int32_t first = w, last = -1, top = h, bottom = -1;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = std::max(0, left - box.left); x <= std::min(w - 1, right - 1 - box.left); ++x)
        if (line->rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] != 0) {
          first = std::min(first, x);
          last = std::max(last, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (bottom <= top || last <= first) return std::nullopt;
    const LabelView labels{line->rows.data(), w, h};
    shared::Glyph glyph{};
    if (SampleGlyph(labels, 0, 0, first, top, last, bottom, glyph) == 0) return std::nullopt;
    GlyphQuery query;
    query.kind = GlyphClassifierKind::kFull;
    query.box = {static_cast<int16_t>(first), static_cast<int16_t>(top), static_cast<int16_t>(last),
                 static_cast<int16_t>(bottom)};
    JoinedCell cell;
    CandidateBlock candidates{};
    const ClassifierContext context{};
    shared::GlyphVector vector{};
    ModelBoxClassifier().Classify(query, glyph, vector, candidates, context);
    for (std::size_t k = 0; k < candidates.classes.size() && cell.candidates.count < kNewCellCandidates; ++k) {
      if (!shared::IsHanziClass(candidates.classes[k]) || candidates.scores[k] >= kUnclassifiedScore) continue;
      const auto at = static_cast<std::size_t>(cell.candidates.count++);
      cell.candidates.classes[at] = static_cast<int16_t>(candidates.classes[k]);
      cell.candidates.scores[at] = static_cast<int16_t>(candidates.scores[k]);
    }
    if (cell.candidates.count == 0) return std::nullopt;
    return cell;
  };
}

std::optional<NewLineRecord> JoinPlacePieces(const NewLineRecord& record, const JoinedCellReader& read) {
  using korvan::text::Gbk;
  static const std::string gong = Gbk("公"), an = Gbk("安");
  const char* text = record.line.text.data();
  const int n = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  const auto is = [&](int i, const std::string& gbk) { return std::memcmp(text + 2 * i, gbk.data(), 2) == 0; };
  int g = 1;
  while (g + 2 < n && !(is(g, gong) && is(g + 1, an))) ++g;
  if (g + 2 >= n) return std::nullopt;
  // The pitch and the start as the office's reading lays the places out.
  const int32_t pitch = (CellAt(record, g + 2).left - CellAt(record, g).left) / 2;
  if (pitch < kLeastPitch) return std::nullopt;
  int32_t start = CellAt(record, 0).left;
  if (record.box.right > record.box.left && start - record.box.left < pitch / 2)
    start = std::min(start, record.box.left);
  const int places = static_cast<int>(std::lround(static_cast<double>(CellAt(record, g).left - start) / pitch));
  if (places < 2 || places > kMostPlaces) return std::nullopt;
  // Each cell before 公 in the place its centre falls in.
  std::vector<int> place_of(static_cast<std::size_t>(g));
  for (int i = 0; i < g; ++i) {
    const Cell c = CellAt(record, i);
    place_of[static_cast<std::size_t>(i)] = std::clamp(((c.left + c.right) / 2 - start) / pitch, 0, places - 1);
    // The cells of a place stand in a run, as the line is read left to right.
    if (i > 0 && place_of[static_cast<std::size_t>(i)] < place_of[static_cast<std::size_t>(i) - 1]) return std::nullopt;
  }
  // The cells of each place, and whether one of them reads a digit or a
  // letter.
  struct Place {
    int first = -1, last = -1;  // cells first .. last - 1
    bool pieces = false;
  };
  std::vector<Place> at(static_cast<std::size_t>(places));
  for (int i = 0; i < g; ++i) {
    Place& p = at[static_cast<std::size_t>(place_of[static_cast<std::size_t>(i)])];
    if (p.first < 0) p.first = i;
    p.last = i + 1;
    const Cell c = CellAt(record, i);
    p.pieces = p.pieces || c.single_byte || 10 * (c.right - c.left) < kWholeCellTenths * pitch;
  }
  NewLineRecord joined = record;
  joined.line.text.fill(0);
  int out = 0;
  bool any = false;
  for (int k = 0; k < places; ++k) {
    const Place& p = at[static_cast<std::size_t>(k)];
    if (p.first < 0) continue;
    if (!p.pieces) {
      for (int i = p.first; i < p.last; ++i) CopyCell(record, i, joined, out++);
      continue;
    }
    // The place's columns at the pitch; at the end of a run of places
    // joined, widened to its cells' and kept off the cells beside it that
    // stand as read.
    const Place* before = k > 0 ? &at[static_cast<std::size_t>(k) - 1] : nullptr;
    const Place* after = k + 1 < places ? &at[static_cast<std::size_t>(k) + 1] : nullptr;
    int32_t left = start + k * pitch, right = start + (k + 1) * pitch;
    if (before == nullptr || !before->pieces) {
      left = std::min(left, CellAt(record, p.first).left);
      if (before != nullptr && before->first >= 0) left = std::max(left, CellAt(record, before->last - 1).right);
    }
    if (after == nullptr || !after->pieces) {
      for (int i = p.first; i < p.last; ++i) right = std::max(right, CellAt(record, i).right);
      if (p.last < g) right = std::min(right, CellAt(record, p.last).left);
    }
    const std::optional<JoinedCell> cell = read(left, right);
    if (!cell) return std::nullopt;
    WriteJoined(BoxOver(record, p.first, p.last), *cell, joined, out++);
    any = true;
  }
  if (!any) return std::nullopt;
  for (int i = g; i < n; ++i) CopyCell(record, i, joined, out++);
  return joined;
}

bool HanziCellsOverlap(const NewLineRecord& record) {
  const int n = std::min(static_cast<int>(strnlen(record.line.text.data(), kLineTextSize)) / 2, kMaxLineCharacters);
  for (int i = 0; i + 1 < n; ++i) {
    const Cell a = CellAt(record, i);
    if (!a.single_byte && a.right > CellAt(record, i + 1).left) return true;
  }
  return false;
}

std::optional<NewLineRecord> ReadLineAtPitch(const NewLineRecord& record, const JoinedCellReader& read) {
  const char* text = record.line.text.data();
  const int n = std::min(static_cast<int>(strnlen(text, kLineTextSize)) / 2, kMaxLineCharacters);
  if (n < 2) return std::nullopt;
  // The step between neighbouring hanzi cells about as wide as high, the
  // median, tells about how many characters the line holds.
  std::vector<int32_t> steps;
  for (int i = 0; i + 1 < n; ++i) {
    const Cell a = CellAt(record, i), b = CellAt(record, i + 1);
    const auto k = static_cast<std::size_t>(i);
    const int32_t height = record.line.boxes[4 * k + 3] - record.line.boxes[4 * k + 2];
    const int32_t width = a.right - a.left;
    if (a.single_byte || b.single_byte || 4 * width < 3 * height || 4 * width > 5 * height) continue;
    steps.push_back(b.left - a.left);
  }
  if (steps.empty()) return std::nullopt;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
  const int32_t step = steps[steps.size() / 2];
  if (step < kLeastPitch) return std::nullopt;
  std::array<int32_t, 4> line = BoxOver(record, 0, n);
  // The line's box starts at its first ink column: a character whose first
  // strokes were dropped as specks starts its cell later (丰镇 read 辩真
  // from 11 columns right of the line's start, 丰's bars dropped).
  if (record.box.right > record.box.left && line[0] - record.box.left < step / 2)
    line[0] = std::min(line[0], record.box.left);
  const int places = static_cast<int>(std::lround(static_cast<double>(line[1] - line[0]) / step));
  if (places < 2 || places > kMaxLineCharacters) return std::nullopt;
  // The places share the line's width alike.
  const double pitch = static_cast<double>(line[1] - line[0]) / places;
  NewLineRecord again = record;
  again.line.text.fill(0);
  for (int k = 0; k < places; ++k) {
    const auto from = static_cast<int32_t>(std::lround(line[0] + k * pitch));
    const auto to = static_cast<int32_t>(std::lround(line[0] + (k + 1) * pitch));
    // A hanzi cell seven tenths of the pitch wide or wider whose left lies
    // within a quarter of the pitch of the place's, and its right within a
    // third, stays as read.
    int kept = -1;
    for (int i = 0; i < n && kept < 0; ++i) {
      const Cell c = CellAt(record, i);
      if (!c.single_byte && 10 * (c.right - c.left) >= 7 * pitch && 4 * std::abs(c.left - from) <= pitch &&
          3 * std::abs(c.right - to) <= pitch)
        kept = i;
    }
    if (kept >= 0) {
      CopyCell(record, kept, again, k);
      continue;
    }
    const std::optional<JoinedCell> cell = read(from, to);
    if (!cell) return std::nullopt;
    WriteJoined({from, to, line[2], line[3]}, *cell, again, k);
  }
  return again;
}

}  // namespace mirrit::idcard
