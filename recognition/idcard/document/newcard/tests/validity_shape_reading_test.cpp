// The back's validity line fitted to its shape: drawn lines whose digits,
// dots, dash and word run together, read by a scripted digit reader that
// knows where each digit was drawn; and the dates a fit gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "recognition/idcard/document/newcard/validity_shape_reading.h"

namespace mirrit::idcard {
namespace {

constexpr int32_t kHeight = 44;
constexpr int32_t kDigitTop = 10;
constexpr int32_t kBase = 35;  // digits stand on this row, 26 rows high

// A line image drawn column by column, remembering where each digit went.
class DrawnLine {
 public:
  void Gap(int32_t columns) {
    for (int32_t k = 0; k < columns; ++k) Column(-1, -1);
  }
  // A digit 12 columns wide: its outer columns inked top to bottom, the
  // inner ones at its top and bottom rows (or, `solid`, every column top
  // to bottom, as heavy print inks them).
  void Digit(char d, bool solid = false) {
    const int32_t left = Width();
    for (int32_t k = 0; k < 12; ++k) {
      if (k == 0 || k == 11 || solid)
        Column(kDigitTop, kBase);
      else
        Column(kDigitTop, kBase, true);
    }
    drawn_[{left, Width() - 1}] = d;
  }
  // Two columns inked on one middle row: neighbouring digits run together;
  // `thick`, from the middle down to the baseline: a neck of heavy print.
  void Bridge(bool thick = false) {
    for (int32_t k = 0; k < 2; ++k) Column(thick ? 18 : 22, thick ? kBase : 22);
  }
  // A dot of `rows` rows, as many columns wide.
  void Dot(int32_t rows = 5) {
    for (int32_t k = 0; k < rows - 1; ++k) Column(kBase - rows + 1, kBase);
  }
  // A round dot of heavy print: its first column two rows high, four above
  // the baseline, then a dot of `rows` rows.
  void RoundDot(int32_t rows = 9) {
    Column(kBase - 5, kBase - 4);
    Dot(rows);
  }
  // One column inked from row `top` to row `bottom`.
  void Edge(int32_t top, int32_t bottom) { Column(top, bottom); }
  void Dash() {
    for (int32_t k = 0; k < 8; ++k) Column(20, 23);
  }
  // Two hanzi standing taller than the digits and below their baseline.
  void Word() {
    for (int32_t k = 0; k < 64; ++k) Column(k % 32 < 2 ? -1 : kDigitTop - 5, kBase + 4);
  }
  // Digits of a date "YYYY.MM.DD" with each dot (of `dot_rows` rows) joined
  // to the digit after it, and the digits of each group bridged (`heavy`:
  // solid digits joined by thick necks).
  void Date(const std::string& digits, bool heavy = false, int32_t dot_rows = 5) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i == 4 || i == 6) {
        Gap(1);
        Dot(dot_rows);
      } else if (i > 0) {
        Bridge(heavy);
      }
      Digit(digits[i], heavy);
    }
  }

  LineInk Ink() const {
    std::vector<int16_t> image(static_cast<std::size_t>(Width() * kHeight), 0);
    for (int32_t x = 0; x < Width(); ++x) {
      const auto& c = columns_[static_cast<std::size_t>(x)];
      if (c.top < 0) continue;
      for (int32_t y = c.top; y <= c.bottom; ++y)
        if (!c.hollow || y <= c.top + 1 || y >= c.bottom - 1)
          image[static_cast<std::size_t>(y * Width() + x)] = 1;
    }
    return InkOfLine(image.data(), Width(), kHeight);
  }

  // Reads the drawn digit whose columns the range holds, give or take the
  // two columns of a bridge on either side; any other range reads as an 8
  // far off.
  DigitReader Reader() const {
    return [this](int32_t first, int32_t last) -> std::optional<DigitGuess> {
      for (const auto& [columns, digit] : drawn_)
        if (columns.first >= first && columns.first <= first + 2 && columns.second <= last &&
            columns.second >= last - 2)
          return DigitGuess{digit, 40, digit == '1' ? '7' : '1', 300};
      return DigitGuess{'8', 900, '3', 950};
    };
  }

 private:
  struct Drawn {
    int32_t top, bottom;
    bool hollow;
  };
  int32_t Width() const { return static_cast<int32_t>(columns_.size()); }
  void Column(int32_t top, int32_t bottom, bool hollow = false) { columns_.push_back({top, bottom, hollow}); }

  std::vector<Drawn> columns_;
  std::map<std::pair<int32_t, int32_t>, char> drawn_;
};

// A line tilted by 30 rows per 1000 columns: digits 24 rows high over 200
// columns, then a word 40 columns wide reaching 5 rows below their
// baseline. Round feet leave most of the columns of the first fifth 3
// rows above the baseline and fewer further on, as a start of 2s and 0s
// before 4s and 1s does.
std::vector<int16_t> TiltedLine(int32_t* width) {
  constexpr int32_t kWidth = 250, kTiltHeight = 44, kDigits = 200;
  *width = kWidth;
  std::vector<int16_t> image(static_cast<std::size_t>(kWidth * kTiltHeight), 0);
  for (int32_t x = 0; x < kWidth; ++x) {
    const int32_t base = 30 + 30 * x / 1000;
    const bool round = x < kDigits / 5 ? x % 5 < 3 : x % 5 < 1;
    const int32_t top = base - 23, bottom = x >= kDigits ? base + 5 : round ? base - 3 : base;
    for (int32_t y = top; y <= bottom; ++y) image[static_cast<std::size_t>(y * kWidth + x)] = 1;
  }
  return image;
}

// The middle bottoms put such a line's baseline two rows high at its third
// fifth's end (slope 20 per mille); the low ones follow the feet.
TEST(ValidityShapeTest, LowBaselineFollowsTheFeetOfATiltedLine) {
  int32_t width = 0;
  const std::vector<int16_t> image = TiltedLine(&width);
  const LineInk ink = InkOfLine(image.data(), width, 44, Baseline::kLowBottoms);
  for (const int32_t x : {20, 100, 180}) EXPECT_NEAR(ink.BaseAt(x), 30 + 30 * x / 1000, 1) << x;
  EXPECT_GE(LongTermWordStart(ink), 200);
  EXPECT_LE(LongTermWordStart(ink), 202);
}

TEST(ValidityShapeTest, DigitsDotsAndDashRunTogetherAreFittedToTwoDates) {
  // Light print joins digits by hairlines, heavy print by thick necks.
  for (const bool heavy : {false, true}) {
    DrawnLine line;
    line.Gap(3);
    line.Date("20171224", heavy);
    line.Dash();  // joined to the last digit of the start and the first of the end
    line.Date("20371224", heavy);
    line.Gap(3);
    const LineInk ink = line.Ink();
    EXPECT_EQ(ink.base, kBase);
    EXPECT_EQ(LongTermWordStart(ink), -1);
    const auto fit = FitValidityShape(ink, line.Reader(), false);
    ASSERT_TRUE(fit) << heavy;
    EXPECT_EQ(fit->digits, "2017122420371224") << heavy;
    const auto dates = DatesOfFit(*fit);
    ASSERT_TRUE(dates) << heavy;
    EXPECT_EQ(dates->from, "2017-12-24");
    EXPECT_EQ(dates->to, "2037-12-24");
  }
}

TEST(ValidityShapeTest, AStartBeforeTheWordIsFittedWhetherOrNotTheWordStandsTaller) {
  for (const bool taller : {true, false}) {
    DrawnLine line;
    line.Gap(2);
    line.Date("20051220");
    line.Dash();
    if (taller) {
      line.Word();
    } else {
      // A box cut to the digits' height: the word's hanzi no taller.
      for (int k = 0; k < 3; ++k) line.Digit('0');
      line.Gap(24);
    }
    line.Gap(2);
    const LineInk ink = line.Ink();
    EXPECT_EQ(LongTermWordStart(ink) >= 0, taller);
    const auto fit = FitValidityShape(ink, line.Reader(), true);
    ASSERT_TRUE(fit) << taller;
    EXPECT_TRUE(fit->long_term);
    // The fit tells whether it found the word by its taller hanzi.
    EXPECT_EQ(fit->word_found, taller);
    EXPECT_EQ(fit->digits, "20051220") << taller;
    const auto dates = DatesOfFit(*fit);
    ASSERT_TRUE(dates) << taller;
    EXPECT_EQ(dates->from, "2005-12-20");
    EXPECT_EQ(dates->to, "");
  }
}

TEST(ValidityShapeTest, AStartAloneIsFittedUpToTheLinesEnd) {
  // A start printed before a span of years, its columns cut off before
  // the span.
  for (const bool heavy : {false, true}) {
    DrawnLine line;
    line.Gap(2);
    line.Date("19990818", heavy);
    line.Gap(2);
    const LineInk ink = line.Ink();
    const auto fit = FitStartShape(ink, line.Reader());
    ASSERT_TRUE(fit) << heavy;
    EXPECT_EQ(fit->digits, "19990818") << heavy;
    const auto dates = DatesOfFit(*fit);
    ASSERT_TRUE(dates) << heavy;
    EXPECT_EQ(dates->from, "1999-08-18");
    EXPECT_EQ(dates->to, "");
  }
  // Four digits split into eight give no start.
  DrawnLine short_line;
  short_line.Date("1999");
  const auto fit = FitStartShape(short_line.Ink(), short_line.Reader());
  EXPECT_TRUE(!fit || !DatesOfFit(*fit));
}

// Heavy print sets its dots larger: ten rows high and wide beside digits
// of 26 (a back whose "09.16-长期" lost its day to a dot of that size,
// fitted as no dot, 2013.09.16 read 2013.09.10).
TEST(ValidityShapeTest, ALargeDotOfHeavyPrintIsStillADot) {
  for (const bool long_term : {false, true}) {
    DrawnLine line;
    line.Gap(2);
    line.Date("20130916", true, 10);
    line.Dash();
    if (long_term)
      line.Word();
    else
      line.Date("20330916", true, 10);
    line.Gap(2);
    const auto fit = FitValidityShape(line.Ink(), line.Reader(), long_term);
    ASSERT_TRUE(fit) << long_term;
    EXPECT_EQ(fit->digits, long_term ? "20130916" : "2013091620330916");
  }
}

// A round dot's first column holds ink clear of the baseline (1988.02.10
// of a heavy kind-1 start, its dot's left column two rows high and four
// above the baseline): the dot is still one, where a column of ink that
// high stands for no dot.
TEST(ValidityShapeTest, ARoundDotsEdgeClearOfTheBaselineIsTheDots) {
  const struct {
    const char* what;
    int32_t edge_top, edge_bottom;
    const char* digits;  // "" where no start is fitted
  } cases[] = {
      {"a round dot", kBase - 5, kBase - 4, "19970213"},
      {"a dash's height before the dot", 20, 23, ""},
  };
  for (const auto& c : cases) {
    DrawnLine line;
    line.Gap(2);
    for (const char d : std::string("1997")) {
      line.Digit(d, true);
      line.Gap(2);
    }
    line.Edge(c.edge_top, c.edge_bottom);
    line.Dot(9);
    line.Gap(3);
    for (const char d : std::string("02")) {
      line.Digit(d, true);
      line.Gap(2);
    }
    line.Edge(kBase - 5, kBase - 4);
    line.Dot(9);
    line.Gap(3);
    for (const char d : std::string("13")) {
      line.Digit(d, true);
      line.Gap(2);
    }
    const auto fit = FitStartShape(line.Ink(), line.Reader());
    const auto dates = fit ? DatesOfFit(*fit) : std::nullopt;
    EXPECT_EQ(dates && fit->digits == c.digits, *c.digits != '\0') << c.what;
    // Columns read as no digit here read as 8s.
    if (*c.digits == '\0') {
      EXPECT_TRUE(!fit || fit->digits != "19970213") << c.what;
    }
  }
}

TEST(ValidityShapeTest, TooFewColumnsForTheShapeFitNothing) {
  DrawnLine line;
  line.Date("2017");
  EXPECT_FALSE(FitValidityShape(line.Ink(), line.Reader(), false));
  EXPECT_FALSE(FitValidityShape(line.Ink(), line.Reader(), true));
  EXPECT_FALSE(FitValidityShape(LineInk{}, line.Reader(), false));
}

ShapeFit FitOf(const std::string& digits, bool long_term, std::map<std::size_t, char> seconds = {}) {
  ShapeFit fit;
  fit.digits = digits;
  fit.long_term = long_term;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    DigitGuess g{digits[i], 50, 0, 0};
    if (const auto s = seconds.find(i); s != seconds.end()) g.second = s->second;
    fit.guesses.push_back(g);
  }
  return fit;
}

TEST(ValidityShapeTest, DatesOfAFit) {
  struct Case {
    ShapeFit fit;
    std::string from, to;  // both empty: no dates
  } cases[] = {
      {FitOf("2017122420371224", false), "2017-12-24", "2037-12-24"},
      {FitOf("2006122820111228", false), "2006-12-28", "2011-12-28"},
      // The end of a start on 29 February falls on the 28th.
      {FitOf("2012022920170228", false), "2012-02-29", "2017-02-28"},
      {FitOf("2012022920170301", false), "", ""},
      {FitOf("2012022920320229", false), "2012-02-29", "2032-02-29"},
      {FitOf("2012022920320228", false), "", ""},
      // No span a card runs, and no calendar date.
      {FitOf("2017122420301224", false), "", ""},
      {FitOf("2017132420371324", false), "", ""},
      // The end's 3 read 8, a 3 its second guess.
      {FitOf("2022041420820414", false, {{10, '3'}}), "2022-04-14", "2032-04-14"},
      // Two second guesses that give other dates: none taken.
      {FitOf("2022041420820414", false, {{10, '3'}, {2, '7'}}), "", ""},
      {FitOf("20051220", true), "2005-12-20", ""},
      {FitOf("20051320", true), "", ""},
      {FitOf("2005122", true), "", ""},
  };
  for (const Case& c : cases) {
    const auto dates = DatesOfFit(c.fit);
    EXPECT_EQ(dates.has_value(), !c.from.empty()) << c.fit.digits;
    if (!dates || c.from.empty()) continue;
    EXPECT_EQ(dates->from, c.from) << c.fit.digits;
    EXPECT_EQ(dates->to, c.to) << c.fit.digits;
  }
}

// A long-term start is checked by the calendar alone: its digits must read
// well, or fairly where the word was found by its hanzi and the cells gave
// no dates.
TEST(ValidityShapeTest, ALongTermStartIsTakenOnlyWhereItsDigitsReadWellEnough) {
  struct Case {
    int worst;  // the cost of the start's worst digit
    bool word_found, cells_gave_none, taken;
  } cases[] = {
      {280, false, false, true},  {280, true, true, true},    {281, false, false, false},
      {302, false, true, false},  {302, true, false, false},  {302, true, true, true},
      {310, true, true, true},    {311, true, true, false},   {322, true, true, false},
  };
  for (const Case& c : cases) {
    ShapeFit fit = FitOf("20080712", true);
    fit.guesses[5].cost = c.worst;
    fit.word_found = c.word_found;
    EXPECT_EQ(LongTermStartReadsWell(fit, c.cells_gave_none), c.taken)
        << c.worst << " " << c.word_found << " " << c.cells_gave_none;
  }
}

// A heavy 6 whose hook drooped onto its loop reads as a 0 with a 6 next:
// its shape tells it. Closed by its hook, it holds a small counter above
// and its loop below, its middle rows solid; a 0's ring encloses its
// middle, a 5 stands open on the left below its middle.
TEST(ValidityShapeTest, ADroopedSixIsToldFromAZeroByItsShape) {
  const std::vector<std::string> closed_six = {
      "...........####........", ".......############....", "......##############...", ".....################..",
      "....##################.", "...###################.", "...#######......#######", "..#######.......#######",
      "..######.........#####.", "..######.........##....", "..#######.#########....", "..#################....",
      "..##################...", ".####################..", ".#####################.", ".#########.....########",
      ".########.......#######", "..######.........######", "..######.........######", "..######.........######",
      "...#####........#######", "...######......#######.", "...########...########.", "##.##################..",
      "#####################..", "###..###############...", "###...#############....", "##......#########......",
  };
  const std::vector<std::string> zero = {
      ".......##########.......", ".....##############.....", "...##################...", "..#######......#######..",
      ".######..........######.", ".######..........######.", "######............######", "######............######",
      "######............######", "######............######", "######............######", "######............######",
      "######............######", "######............######", "######............######", "######............######",
      "######............######", "######............######", ".######..........######.", ".######..........######.",
      "..#######......#######..", "...##################...", ".....##############.....", ".......##########.......",
  };
  const std::vector<std::string> five = {
      "...###################..", "...###################..", "..####..................", "..####..................",
      "..####..................", "..####..................", "..####.#########........", "..##################....",
      "..###################...", "..####.........#######..", "................######..", ".................######.",
      ".................######.", ".................######.", ".................######.", "######...........######.",
      ".######.........######..", "..###################...", "....###############.....", "......##########........",
  };
  struct Case {
    const char* what;
    const std::vector<std::string>* picture;
    bool six;
  } cases[] = {
      {"a 6 closed by its hook", &closed_six, true},
      {"a 0", &zero, false},
      {"a 5", &five, false},
  };
  for (const Case& c : cases) {
    const int32_t w = static_cast<int32_t>(c.picture->front().size()) + 4;
    const int32_t h = static_cast<int32_t>(c.picture->size()) + 4;
    std::vector<int16_t> labels(static_cast<std::size_t>(w * h), 0);
    for (std::size_t y = 0; y < c.picture->size(); ++y)
      for (std::size_t x = 0; x < (*c.picture)[y].size(); ++x)
        if ((*c.picture)[y][x] == '#') labels[(y + 2) * static_cast<std::size_t>(w) + x + 2] = 1;
    EXPECT_EQ(DroopedSix(labels.data(), w, 2, 2, w - 3, h - 3), c.six) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::idcard
