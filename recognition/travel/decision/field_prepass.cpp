/*
 * Runs once per strip before the cell loop and fills in what the rules later compare against.
 * Small cells go through the Latin classifier, then a class refinement, then a size filter, and
 * the surviving character is stored in the cell. The width estimate leaves out cells that kept a
 * character, so marking has to come first. Mean height, largest width and estimated width end up
 * in the shared FieldState.
 */
#include "recognition/travel/decision/field_prepass.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "recognition/travel/decision/field_support.h"

namespace mirrit::travel {
namespace {

// What a row of the small-mark filter answers when its zero test fails.
enum class Otherwise { kNextRows, kFinalTest, kKeep, kEqualsOrColon, kDotAsDash };

// One rule of the size filter. The test receives width, height and their absolute difference; true
// discards the mark, and false leads to the row's other outcome.
struct MarkFilterRow {
  std::string_view chars;  // "" matches any character
  bool (*zero)(int w, int h, int d);
  Otherwise otherwise;
};

// Order matters, because a character may match several rows and a kNextRows row passes it on. An
// "I" must get through the "1I" row before its own row keeps it. The last row matches everything,
// so a character that no earlier row settles ends in the final test.
constexpr MarkFilterRow kMarkFilter[] = {
    {.chars = "ea2s",
     .zero = [](int w, int h, int d) { return w >= 16 && h >= 16 && d <= 5; },
     .otherwise = Otherwise::kNextRows},
    {.chars = "1I", .zero = [](int w, int h, int) { return w >= 16 && h >= 16; }, .otherwise = Otherwise::kNextRows},
    {.chars = "[]{}",
     .zero = [](int w, int h, int d) { return (w >= 10 && h >= 10 && d <= 4) || w >= 21; },
     .otherwise = Otherwise::kNextRows},
    {.chars = "|!", .zero = [](int w, int, int) { return w >= 13; }, .otherwise = Otherwise::kNextRows},
    {.chars = ".,{", .zero = [](int w, int h, int) { return w >= 14 && h >= 15; }, .otherwise = Otherwise::kNextRows},
    {.chars = "J", .zero = [](int, int h, int) { return h < 8; }, .otherwise = Otherwise::kFinalTest},
    {.chars = "A#@",
     .zero = [](int w, int h, int d) { return w >= 22 && h >= 24 && d <= 4; },
     .otherwise = Otherwise::kNextRows},
    {.chars = "4286",
     .zero = [](int w, int h, int d) { return (w > 20 && d < 5) || h > 40 || h < 8; },
     .otherwise = Otherwise::kNextRows},
    {.chars = "w",
     .zero = [](int w, int h, int d) { return (w > 20 && d <= 2) || (w > 32 && h > 22); },
     .otherwise = Otherwise::kFinalTest},
    {.chars = "4", .zero = [](int w, int h, int) { return h >= 2 * w && h >= 25; }, .otherwise = Otherwise::kFinalTest},
    {.chars = "I", .zero = [](int w, int h, int) { return w > 15 && h > 15; }, .otherwise = Otherwise::kKeep},
    {.chars = "*+;", .zero = [](int, int h, int) { return h >= 16; }, .otherwise = Otherwise::kNextRows},
    {.chars = "-^",
     .zero = [](int w, int h, int) { return (h >= 11 && w >= 14) || h >= 21; },
     .otherwise = Otherwise::kNextRows},
    {.chars = "=",
     .zero = [](int w, int h, int) { return h >= 15 && w >= 19; },
     .otherwise = Otherwise::kEqualsOrColon},
    {.chars = "en", .zero = [](int w, int h, int) { return w >= 22 && h >= 33; }, .otherwise = Otherwise::kNextRows},
    {.chars = "5", .zero = [](int w, int h, int) { return w < 15 && h >= 30; }, .otherwise = Otherwise::kFinalTest},
    {.chars = "tfrh", .zero = [](int w, int, int) { return w >= 18; }, .otherwise = Otherwise::kNextRows},
    {.chars = "sS@", .zero = [](int w, int, int) { return w >= 25; }, .otherwise = Otherwise::kNextRows},
    {.chars = "T", .zero = [](int w, int h, int) { return h >= 4 * w || w >= 25; }, .otherwise = Otherwise::kFinalTest},
    {.chars = "nug",
     .zero = [](int w, int h, int d) { return (d < 5 || w - h >= 5) && w >= 20; },
     .otherwise = Otherwise::kNextRows},
    {.chars = "gs", .zero = [](int w, int h, int) { return w < 19 && h >= 30; }, .otherwise = Otherwise::kNextRows},
    {.chars = "q",
     .zero = [](int w, int h, int) { return 2 * h + 4 >= 5 * w && w < 13; },
     .otherwise = Otherwise::kFinalTest},
    {.chars = "r", .zero = [](int w, int h, int) { return w < 5 && h >= 26; }, .otherwise = Otherwise::kFinalTest},
    {.chars = "-", .zero = [](int w, int h, int) { return w < h && h >= 11; }, .otherwise = Otherwise::kFinalTest},
    {.chars = ".", .zero = [](int, int, int) { return false; }, .otherwise = Otherwise::kDotAsDash},
    {.chars = ":", .zero = [](int w, int h, int) { return w > 25 && h > 15; }, .otherwise = Otherwise::kKeep},
    {.chars = "1;|)(", .zero = [](int, int, int) { return false; }, .otherwise = Otherwise::kKeep},
    {.chars = "", .zero = [](int, int, int) { return false; }, .otherwise = Otherwise::kFinalTest},
};

// Drops marks at least four times as high as wide: 3 x 12 gives 0, while 4 x 12 is kept.
int FinalMarkTest(int w, int h, int ch) { return 4 * w > h ? ch : 0; }

// Latin classes follow ASCII order from "!" (33), so class 8847 is "1".
int LatinClassChar(int mixed_class) { return mixed_class - kLatinClassBase + 33; }

}  // namespace

// Walks the table until a row settles the character. An "e" of 20 x 18 is discarded by the first
// row, since both sides reach 16 and differ by 2. An "e" of 12 x 14 passes that row and the "en"
// row, then survives the final test with 48 > 14.
int FilterSmallLatinMark(int w, int h, int ch) {
  if (ch == 0) return 0;
  const int d = std::abs(w - h);
  for (const MarkFilterRow& row : kMarkFilter) {
    if (!row.chars.empty() && row.chars.find(static_cast<char>(ch)) == std::string_view::npos) continue;
    // The cast above can fold a larger value onto an ASCII one, such as 0x141 onto "A". This test
    // restricts such characters to the catch-all row.
    if (ch < 0 || ch > 0x7F) {
      if (!row.chars.empty()) continue;
    }
    if (row.zero(w, h, d)) return 0;
    switch (row.otherwise) {
      case Otherwise::kNextRows: continue;
      case Otherwise::kFinalTest: return FinalMarkTest(w, h, ch);
      case Otherwise::kKeep: return ch;
      // Two bars that are tall for their width are a colon: 4 x 12 gives 20 against 24 and becomes
      // ":".
      case Otherwise::kEqualsOrColon: return 5 * w >= 2 * h ? '=' : ':';
      case Otherwise::kDotAsDash: return w >= 2 * h ? '-' : FinalMarkTest(w, h, ch);
    }
  }
  return FinalMarkTest(w, h, ch);
}

int RefineSmallCellClass(const FieldContext& ctx, const CharCell& cell, int ch, CandidateList* candidates) {
  int16_t* cls = candidates->cls;
  const int w = cell.width;
  const int h = cell.height;
  // The tests below compare mixed classes, so the offset comes first. It is added on every call,
  // so a candidate list must be refined only once.
  for (int k = 0; k < kCandidateCount; ++k) cls[k] = static_cast<int16_t>(cls[k] + kLatinClassBase);
  // A comma higher than 20 rows whose runner-up is a slash becomes the slash. A lower one goes on
  // to the tests below.
  if (cls[1] == 8845 && ch == ',') {
    if (h > 20) {
      cls[0] = 8845;
      return '/';
    }
  } else if (ch == 0) {
    // Without a character, only two shapes are rescued: a speck such as 2 x 2 becomes a dot, and a
    // flat bar such as 10 x 2 becomes a dash.
    if (w < 4 && h < 4) {
      cls[0] = 8844;
      return '.';
    }
    if (h < 3 && w > 7) {
      cls[0] = 8843;
      return '-';
    }
    return 0;
  }
  // An underscore that ends in the upper half of the strip is taken as a dash.
  if (cls[0] == 8893 && cell.bottom <= ctx.height / 2 && w > 2 * h) {
    cls[0] = 8843;
    return '-';
  }
  // A low "l" with an empty row inside it is two separate dots, hence a colon.
  if (cls[0] == 8906 && h < 10 && HasBlankRow(ctx, cell.left, cell.top, cell.right, cell.bottom)) {
    cls[0] = 8856;
    return ':';
  }
  // These classes are the lowercase letters; none of them is more than four times as wide as high,
  // so the shape is a dash.
  if (cls[0] >= 8895 && cls[0] <= 8920 && w > 4 * h) {
    cls[0] = 8843;
    return '-';
  }
  // A cell of this size whose runner-up is one of the digits 1 to 9 takes the digit, and the
  // character is derived from the class so that both agree.
  if (cls[0] == 8974 && cls[1] >= 8847 && cls[1] <= 8855 && w > 10 && h > 12) {
    cls[0] = cls[1];
    return LatinClassChar(cls[1]);
  }
  return ch;
}

void MarkSmallLatinCells(FieldContext& ctx) {
  for (int i = 0; i < ctx.count; ++i) {
    CharCell& cell = ctx.cells[i];
    cell.prepass_char = 0;
    const int w = cell.width;
    const int h = cell.height;
    // Large cells keep character 0, and their pre-pass class is not written.
    if (w >= 30 && h >= 30) continue;
    CandidateList candidates{};
    int ch = ctx.ops->recog_latin_cell(ctx.strip, ctx.width, i, cell.left, cell.top, cell.right, cell.bottom,
                                       &candidates, ctx.option);
    ch = RefineSmallCellClass(ctx, cell, ch, &candidates);
    ch = FilterSmallLatinMark(w, h, ch);
    // A lowercase letter this low is not believed. In a strip 30 rows high, a height of 10 is
    // still dropped and 11 is kept.
    if (ch >= 'a' && ch <= 'z' && h <= 10 && h <= ctx.height / 3) ch = 0;
    cell.prepass_class = candidates.cls[0];
    // The filter can change the character after the class was chosen, for example from "=" to ":",
    // so the class is brought back in line.
    if (ch == ':') cell.prepass_class = 8856;
    if (ch == '-') cell.prepass_class = 8843;
    if (i > 0) {
      const CharCell& prev = ctx.cells[i - 1];
      const CharCell& next = ctx.cells[i + 1];  // a copy after the last cell
      // A bit of a hanzi stroke between two tall cells.
      if (ch == '4' && h < 12 && next.height > 60 && prev.height > 60 && next.gap <= 1) ch = 0;
      // A slash inside a hanzi.
      if (ch == '/' && cell.top >= prev.top + 5 && cell.top >= next.top + 5 && cell.bottom < prev.bottom - 5 &&
          cell.bottom < next.bottom - 5) {
        ch = 0;
      }
    }
    cell.prepass_char = static_cast<int16_t>(ch);
  }
}

// Takes a mean in two passes so that small marks do not pull it down. Heights 60, 60, 30 and 10
// first drop the 10, which is not above 60 / 3, and give 50. The second pass starts from that 50
// as one sample and adds heights of at least two thirds of it, the two 60s, which gives 170 / 3,
// rounded to 57.
void MeasureFieldCellHeights(FieldContext& ctx) {
  int m = 0;
  for (int i = 0; i < ctx.count; ++i) m = std::max<int>(m, ctx.cells[i].height);
  long sum = 0;
  long n = 0;
  for (int i = 0; i < ctx.count; ++i) {
    const int h = ctx.cells[i].height;
    if (ctx.count < 4 || h > m / 3) {
      sum += h;
      ++n;
    }
  }
  const long first = n > 0 ? (sum + n / 2) / n : 0;
  sum = first;
  n = 1;
  for (int i = 0; i < ctx.count; ++i) {
    const int h = ctx.cells[i].height;
    if (3 * h >= 2 * first) {
      sum += h;
      ++n;
    }
  }
  ctx.state->mean_height = static_cast<int32_t>((sum + n / 2) / n);
}

// Lets cell widths vote in a histogram, picks one of two peaks, and falls back to the strip height
// when the votes are weak. Strips of up to four cells cannot reach the seven votes of the early
// return, so they always end with the mean taken at the bottom.
void EstimateFieldCharWidth(FieldContext& ctx) {
  std::array<int, 256> hist{};
  int largest = 0;
  for (int i = 0; i < ctx.count; ++i) {
    const CharCell& c = ctx.cells[i];
    const int w = c.width;
    // The limit of 200 also protects the histogram: the highest vote is 200 + 25 = 225, inside its
    // 256 entries.
    if (c.prepass_char != 0 || w > 200 || w < 0 || !(2 * w >= c.height || w >= 20)) continue;
    if (w > largest && 10 * w <= 15 * c.height) largest = w;
    // A cell votes for widths within an eighth of its own, so 40 votes for 35 to 45 and near-equal
    // cells support each other.
    for (int k = w - (w >> 3); k <= w + (w >> 3); ++k) ++hist[k];
  }
  const int s = ctx.height;
  const int m = std::min(2 * s, 200);
  const auto first_max = [&](int from, int to) {  // index of the first largest, from `from`
    int best = 0;
    for (int k = from; k <= to; ++k) {
      if (hist[k] > hist[from + best]) best = k - from;
    }
    return best;
  };
  const int p1 = 20 + first_max(20, m - 1);
  const int p2 = p1 + 5 + first_max(p1 + 5, m - 1);
  // The second peak wins only if it is at least 1.3 times as wide, has half the votes of the first
  // and more than three of its own. Peaks at 20 and 40 with 8 and 4 votes give 40.
  const int p = 10 * p2 >= 13 * p1 && 2 * hist[p2] >= hist[p1] && hist[p2] > 3 ? p2 : p1;
  FieldState& st = *ctx.state;
  st.largest_width = largest;
  st.estimated_width = p;
  if (hist[p] <= 2 && ctx.count > 5 && std::abs(s - p) > 5) {
    st.estimated_width = st.largest_width = s;
    return;
  }
  // The largest width is preferred when its support is nearly as good as the peak's.
  if (hist[largest] >= hist[p] - 3 && hist[largest] >= 7) {
    st.estimated_width = largest;
    return;
  }
  if (p <= 8 || (3 * p < 2 * s && hist[p] < 6)) st.estimated_width = st.largest_width = s;
  if (ctx.count <= 4 && ctx.count > 0) {
    long total = 0;
    for (int i = 0; i < ctx.count; ++i) total += ctx.cells[i].width;
    const long mean = total / ctx.count;
    long wide_total = 0;
    int wide = 0;
    for (int i = 0; i < ctx.count; ++i) {
      // Leaves narrow cells out of the mean. Widths 40, 44 and 10 have a mean of 31, so the 10 is
      // dropped and the estimate becomes 42.
      if (3 * ctx.cells[i].width >= 2 * mean) {
        wide_total += ctx.cells[i].width;
        ++wide;
      }
    }
    if (wide > 0) st.estimated_width = static_cast<int32_t>(wide_total / wide);
  }
}

}  // namespace mirrit::travel
