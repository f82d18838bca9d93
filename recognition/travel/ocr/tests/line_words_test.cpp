/*
 * Builds lines with chosen gaps between boxes, then checks how they are cut into words and how
 * dictionary entries replace those words. The dictionary is global state, so the fixture clears it
 * before and after each correction test. Entries are looked up by word length through the first
 * and last index arrays.
 */
#include "recognition/travel/ocr/line_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "recognition/travel/model/ocr_tables.h"

namespace mirrit::travel {
namespace {

// A line whose boxes are 10 wide and separated by the given gaps.
std::unique_ptr<LineResult> Line(const std::string& text, const std::vector<int>& gaps) {
  auto r = std::make_unique<LineResult>();
  std::memset(r.get(), 0, sizeof(LineResult));
  int x = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    r->box[i].left = static_cast<int16_t>(x);
    r->box[i].right = static_cast<int16_t>(x + 9);
    // A gap is the next left minus this right, so a gap of 2 leaves one blank column.
    x += 9 + (i < gaps.size() ? gaps[i] : 2);
  }
  std::memcpy(r->text, text.data(), text.size());
  r->count = static_cast<int>(text.size());
  return r;
}

TEST(SplitLineWords, SpacesWideGapsAndPunctuation) {
  char split[kSplitTextRoom];
  EXPECT_EQ(SplitLineWords(split, Line("ABCDE", {2, 2, 2, 12}).get()), 0);
  EXPECT_STREQ(split, "ABCD E");  // mean 4.5: only 12 > 4.5 + 4
  EXPECT_EQ(SplitLineWords(split, Line("A.B-C", {2, 2, 2, 2}).get()), 0);
  EXPECT_STREQ(split, "A B C");
  std::strcpy(split, "untouched");
  // A return of 1 leaves the output unwritten, so split may be read only after a 0.
  EXPECT_EQ(SplitLineWords(split, Line("ABC", {30, 30}).get()), 1);
  EXPECT_STREQ(split, "untouched");
}

class CorrectLineWordsTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() { std::memset(&MutableOcrTables().brain, 0, sizeof(BrainDictionary)); }
  static void Set(int i, const char* word, const char* corrected) {
    std::strcpy(MutableOcrTables().brain.entry[i].word, word);
    std::strcpy(MutableOcrTables().brain.entry[i].corrected, corrected);
  }
};

TEST_F(CorrectLineWordsTest, ReplacesFoundWordsKeepingLengthAndPunctuation) {
  BrainDictionary& d = MutableOcrTables().brain;
  // After Clear, last is 0, so first = 1 makes the range 1 to 0, which is empty; 0 to 0 would take
  // in entry 0 for each length.
  for (int& f : d.first) f = 1;  // lengths without entries: empty ranges
  Set(0, "B0OK", "BOOK");
  Set(1, "HAN5", "HANS");
  Set(2, "LONGWORD", "SHORT");
  d.count = 3;
  d.first[4] = 0;
  d.last[4] = 1;
  d.first[8] = 2;
  d.last[8] = 2;
  std::vector<int> gaps(14, 2);
  // The gap after K exceeds the mean of about 3.3 plus 4, which parts B0OK from LONGWORD.
  gaps[6] = 20;
  auto r = Line("MY,B0OKLONGWORD", gaps);
  CorrectLineWords(r.get());
  EXPECT_STREQ(r->text, "MY,BOOKLONGWORD");  // SHORT has another length: not applied
  auto three = Line("B0O", {2, 2});
  CorrectLineWords(three.get());
  EXPECT_STREQ(three->text, "B0O");
}

}  // namespace
}  // namespace mirrit::travel
