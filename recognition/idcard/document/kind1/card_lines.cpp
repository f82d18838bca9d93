#include "recognition/idcard/document/kind1/card_lines.h"

#include <algorithm>
#include <cstdlib>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/segmentation/line_reader.h"

namespace mirrit::idcard {
namespace {

struct Box {
  int32_t l, r, t, b;
};

// What the layout rules look at besides the box itself.
struct LineLayout {
  const uint8_t* pixels;
  int32_t width;
  int32_t height;
  const FieldBox* boxes;
  int count;
  const CardLineRecord* records;
  int accepted;  // i
  int32_t label_column;

  bool HasBox(int j) const { return j >= 0 && j < count; }
  int32_t PreviousRight() const { return accepted > 0 ? records[accepted - 1].right : 0; }
  bool PreviousBegins(const char* utf8) const {
    return accepted > 0 && StartsWith(records[accepted - 1].Text(), G(utf8));
  }
  bool RecordBegins(int i, const char* utf8) const { return i < accepted && StartsWith(records[i].Text(), G(utf8)); }
  // Neither right of the previous line nor well short of it.
  bool OutOfStep(const Box& x) const {
    return accepted == 0 || x.r >= PreviousRight() || x.r <= PreviousRight() - 30;
  }
};

// Step 2: a late address line that starts far right is read from the label
// column.
void AddressFromLabelColumn(const LineLayout& s, Box& x) {
  if (s.accepted == 5 && s.count > 8 && s.RecordBegins(4, "住址") && x.l > 680 && x.r < 1000 && s.label_column > 300)
    x.l = s.label_column;
}

// Steps 3 and 4: boxes that hold no field line.
bool Skipped(const LineLayout& s, int j, const Box& x) {
  if ((x.r - x.l < 200 && x.b - x.t < 29) || x.b - x.t < 25 || (x.r - x.l < 100 && x.l > 900)) return true;
  if (x.l >= 800 && x.r < 1100 && s.OutOfStep(x)) return true;
  if (x.l > 680 && s.label_column >= 1 && s.label_column <= 399) {
    const bool tall_birth_box = j == 3 && s.HasBox(3) && s.boxes[3].bottom - s.boxes[3].top >= 100 &&
                                s.PreviousBegins("出生");
    if (!tall_birth_box && s.OutOfStep(x)) return true;
  }
  return false;
}

void AdjustLastBox(const LineLayout& s, Box& x) {
  if (x.r > 800 && x.r < 1070 && x.r + 35 < s.width) x.r += 38;
  if (s.label_column > 0 && s.label_column + 100 < x.l)
    x.l = s.label_column;
  else if (x.l > 420)
    x.l -= 10;
}

void AdjustLeftEdge(const LineLayout& s, int j, Box& x) {
  const int32_t c = s.label_column;
  if (c <= 0) {
    if (x.l > 520) x.l -= 10;
    return;
  }
  const bool near_column = x.l >= c - 20 || (j >= s.count - 2 && s.HasBox(j + 1) && x.l >= s.boxes[j + 1].left - 10);
  if (!near_column) {
    x.l = c - 10;
  } else if (x.l >= c + 150 && (j == 3 || j + 2 == s.count)) {
    x.l = c;
  } else if (x.l >= c + 120 && j + 3 != s.count && x.b < 230) {
    x.l -= 120;
  } else if (x.l > 520) {
    x.l -= 10;
  }
}

void AdjustMiddleBox(const LineLayout& s, int j, Box& x) {
  if (s.accepted == 3 && x.r < 430 && s.count == 7 && (s.RecordBegins(2, "出生") || s.RecordBegins(2, "出兰"))) {
    x.b += 5;
    x.r = 1000;
    return;
  }
  if (j == 2) {
    if (x.r > 900 && s.width > 1100) x.r += 50;
    if (s.HasBox(3) && x.t - s.boxes[3].bottom > 50) x.t -= 5;
  } else if (s.width > 1000 && x.r > 775 && x.r + 20 < s.width) {
    x.r += x.r >= 1080 ? 10 : 20;
  }
  AdjustLeftEdge(s, j, x);
}

void AdjustFirstLine(const LineLayout& s, Box& x) {
  if (s.count < 7 || x.r <= 1000 || HasTwoTallBands(s.pixels, s.width, s.height, x.l, x.t, x.b)) {
    if (s.count == 6 && x.r < 650)
      x.r += 35;
    else if (s.count == 7 && x.r < 565 && x.l > 380)
      x.r += 150;
    else if (s.count > 7 && x.r < 600 && x.l > 360 && x.t > 600)
      x.r += 150;
  } else {
    x.r -= x.r > 1080 ? 235 : 200;
  }
}

// Step 5.
void AdjustBox(const LineLayout& s, int j, Box& x) {
  if (j == s.count - 1)
    AdjustLastBox(s, x);
  else if (s.accepted > 0)
    AdjustMiddleBox(s, j, x);
  else
    AdjustFirstLine(s, x);
}

}  // namespace

void TrimLabel(CardLineRecord& record, int32_t& label_column) {
  if (label_column >= 0) return;
  const std::string text = record.Text();
  int at = -1;
  for (const char* label : {"姓名", "性别", "出生", "住址"}) {
    at = FindGbk(text, G(label));
    if (at >= 0) break;
  }
  if (at < 0) return;
  const int cells = at / 2;
  auto& t = record.line.text;
  std::copy(t.begin() + 2 * cells, t.end(), t.begin());
  std::fill(t.end() - 2 * cells, t.end(), 0);
  auto& boxes = record.line.boxes;
  std::copy(boxes.begin() + 4 * cells, boxes.end(), boxes.begin());
  std::fill(boxes.end() - 4 * cells, boxes.end(), 0);
  label_column = record.L(0);
}

int ReadCardLines(IdCardEngineContext& ctx, const uint8_t* pixels, int32_t width, int32_t height,
                  const FieldBox* boxes, int count, CardLineRecord* records) {
  LineReadingState& line = ctx.segmentation.line;
  line.accepted_lines = 0;
  line.line_height_estimate = height - 1;
  ctx.card.label_column = -1;
  count = std::min(count, kMaxCardLines);
  LineLayout s{pixels, width, height, boxes, count, records, 0, -1};
  for (int j = 0; j < count && s.accepted < kMaxCardLines; ++j) {
    line.line_index = j;
    s.label_column = ctx.card.label_column;
    Box x{boxes[j].left, boxes[j].right, boxes[j].top, boxes[j].bottom};
    AddressFromLabelColumn(s, x);
    if (Skipped(s, j, x)) continue;
    AdjustBox(s, j, x);
    if (x.r - x.l < 39 && std::abs((x.r - x.l) - (x.b - x.t)) > 3) continue;
    CardLineRecord& record = records[s.accepted];
    record = CardLineRecord{};
    if (ReadIdLine(ctx.segmentation, pixels, width, height, x.l, x.t, x.r, x.b, record.line) != 0) continue;
    line.line_height_estimate = x.b - x.t + 1;
    TrimLabel(record, ctx.card.label_column);
    record.left = static_cast<int16_t>(x.l);
    record.top = static_cast<int16_t>(x.t);
    record.right = static_cast<int16_t>(x.r);
    record.bottom = static_cast<int16_t>(x.b);
    ++line.accepted_lines;
    ++s.accepted;
  }
  return s.accepted;
}

}  // namespace mirrit::idcard
