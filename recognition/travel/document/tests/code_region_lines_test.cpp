#include "recognition/travel/document/code_region_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/tests/code_line_fixture.h"

namespace mirrit::travel {
namespace {

using testing::G;
using testing::Pad;
using testing::PassportLine2;
using testing::SlotText;

// A region reader that serves one text per region code and records calls.
struct FakeReader {
  struct Call {
    int region_code;
    RegionBox box;
  };
  static inline std::vector<Call> calls;
  static inline std::vector<std::pair<int, std::vector<uint16_t>>> texts;  // code -> char codes
  static inline int fail_code = -100;
  static inline int glyph_step = 0;  // glyph boxes this far apart from the box's left, when set

  static std::vector<uint16_t> Ascii(const std::string& s) {
    std::vector<uint16_t> codes;
    for (unsigned char c : s) codes.push_back(static_cast<uint16_t>(c | c << 8));
    return codes;
  }

  static int Read(const uint8_t*, int, int, const RegionBox& box, RegionTextLines* lines, int code, int) {
    calls.push_back({code, box});
    if (code == fail_code) return -1;
    for (const auto& [c, chars] : texts) {
      if (c != code) continue;
      TextLineSlot& line = lines->slot[0];
      line.line_count = 1;
      line.left = static_cast<int16_t>(box.left + 1);
      line.right = static_cast<int16_t>(box.right - 1);
      line.top = box.top;
      line.bottom = box.bottom;
      line.char_count = static_cast<int16_t>(chars.size());
      for (std::size_t i = 0; i < chars.size() && i < 255; ++i) {
        line.ch[i].code[0] = static_cast<int16_t>(chars[i]);
        if (glyph_step <= 0) continue;
        line.ch[i].left = static_cast<int16_t>(box.left + static_cast<int>(i) * glyph_step);
        line.ch[i].right = static_cast<int16_t>(line.ch[i].left + glyph_step - 6);
      }
    }
    return 0;
  }
};

class ReadCodeRegionLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReader::calls.clear();
    FakeReader::texts.clear();
    FakeReader::fail_code = -100;
    FakeReader::glyph_step = 0;
  }
  int Read(std::vector<CodeLineBox>& boxes, int* read_lengths = nullptr) {
    return ReadCodeRegionLinesWith(FakeReader::Read, nullptr, 100, 100, &slots, boxes.data(),
                                   static_cast<int>(boxes.size()), read_lengths);
  }
  TravelDocSlots slots{};
};

TEST_F(ReadCodeRegionLinesTest, TwoLinesAreReadLastFirstAndDecoded) {
  const std::string line1 = Pad("P<CHNZHANG<<SAN", 44);
  const std::string line2 = PassportLine2{}.Build();
  FakeReader::texts = {{1, FakeReader::Ascii(line1)}, {2, FakeReader::Ascii(line2)}};
  std::vector<CodeLineBox> boxes = {{10, 400, 50, 80}, {10, 400, 100, 130}};
  EXPECT_EQ(Read(boxes), 0);
  ASSERT_EQ(FakeReader::calls.size(), 2u);
  EXPECT_EQ(FakeReader::calls[0].region_code, 1);
  EXPECT_EQ(FakeReader::calls[0].box.top, 100);  // the last box first
  EXPECT_EQ(FakeReader::calls[1].region_code, 2);
  EXPECT_EQ(FakeReader::calls[1].box.left, 10);
  EXPECT_EQ(FakeReader::calls[1].box.bottom, 80);
  // 44 characters of each line are kept (at most 50).
  EXPECT_EQ(SlotText(slots, 14), line1);
  EXPECT_EQ(SlotText(slots, 15), line2);
  EXPECT_EQ(slots.slot[14].left, 11);
  EXPECT_EQ(slots.slot[14].right, 399);
  EXPECT_EQ(slots.slot[14].top, 100);
  EXPECT_EQ(slots.slot[14].bottom, 130);
  EXPECT_EQ(SlotText(slots, 0), "ZHANG");
  EXPECT_EQ(SlotText(slots, 12), "A");
}

TEST_F(ReadCodeRegionLinesTest, ThreeLinesGoToSlots13To15) {
  FakeReader::texts = {{4, FakeReader::Ascii("C<ONE")}, {3, FakeReader::Ascii("TWO")}, {1, FakeReader::Ascii("THREE")}};
  std::vector<CodeLineBox> boxes = {{0, 9, 10, 20}, {0, 9, 30, 40}, {0, 9, 50, 60}};
  Read(boxes);
  ASSERT_EQ(FakeReader::calls.size(), 3u);
  EXPECT_EQ(FakeReader::calls[0].box.top, 50);
  EXPECT_EQ(SlotText(slots, 13), "C<ONE");
  EXPECT_EQ(SlotText(slots, 14), "TWO");
  EXPECT_EQ(SlotText(slots, 15), "THREE");
  EXPECT_EQ(SlotText(slots, 12), "S");
}

TEST_F(ReadCodeRegionLinesTest, BoxHeightsOutside8To64AreZeroed) {
  const struct {
    int top, bottom;
    bool read;
  } cases[] = {{0, 6, false}, {0, 7, true}, {0, 63, true}, {0, 64, false}};
  for (const auto& c : cases) {
    SetUp();
    slots = {};
    FakeReader::texts = {{1, FakeReader::Ascii("LAST")}, {2, FakeReader::Ascii("FIRST")}};
    std::vector<CodeLineBox> boxes = {{1, 2, 3, 20}, {5, 90, c.top, c.bottom}};
    Read(boxes);
    EXPECT_EQ(SlotText(slots, 14), c.read ? "LAST" : "") << c.bottom;
    EXPECT_EQ(SlotText(slots, 15), "FIRST");
    if (!c.read) {
      EXPECT_EQ(boxes[1].left, 0);
      EXPECT_EQ(boxes[1].bottom, 0);
      EXPECT_EQ(FakeReader::calls.size(), 1u);
    }
  }
}

TEST_F(ReadCodeRegionLinesTest, FailedOrEmptyReadingsLeaveTheSlotEmpty) {
  FakeReader::texts = {{2, FakeReader::Ascii("FIRST")}};  // code 1 reads nothing
  std::vector<CodeLineBox> boxes = {{0, 9, 10, 20}, {0, 9, 30, 40}};
  Read(boxes);
  EXPECT_EQ(SlotText(slots, 14), "");
  EXPECT_EQ(SlotText(slots, 15), "FIRST");
  SetUp();
  slots = {};
  FakeReader::texts = {{1, FakeReader::Ascii("LAST")}, {2, FakeReader::Ascii("FIRST")}};
  FakeReader::fail_code = 2;
  Read(boxes);
  EXPECT_EQ(SlotText(slots, 14), "LAST");
  EXPECT_EQ(SlotText(slots, 15), "");
}

TEST_F(ReadCodeRegionLinesTest, KeepsFiftyCharactersAndGbkPairs) {
  const std::string gbk = G("中");
  const uint16_t zhong = static_cast<uint16_t>(static_cast<uint8_t>(gbk[0]) | static_cast<uint8_t>(gbk[1]) << 8);
  std::vector<uint16_t> chars = FakeReader::Ascii("AB");
  chars.push_back(zhong);
  FakeReader::texts = {{1, FakeReader::Ascii(std::string(60, 'X'))}, {2, chars}};
  std::vector<CodeLineBox> boxes = {{0, 9, 10, 20}, {0, 9, 30, 40}};
  Read(boxes);
  EXPECT_EQ(SlotText(slots, 14), std::string(50, 'X'));
  EXPECT_EQ(SlotText(slots, 15), "AB" + gbk);
}

// The reader keeps 44 characters of a line: a glyph split in two takes a
// place, and the line's last glyph is left out. A line that fills the room
// and ends most of a cell short of its box counts one glyph more, so that
// its names are read again; a line read whole, or short of the room, counts
// as read.
TEST_F(ReadCodeRegionLinesTest, ALineFillingTheRoomShortOfItsBoxCountsAGlyphMore) {
  constexpr int kStep = 30;
  const struct {
    int glyphs;
    int past_last_glyph;  // columns of the box after the last glyph's ink
    int read_length;
  } cases[] = {{44, 0, 44}, {44, 12, 44}, {44, 20, 45}, {44, kStep, 45}, {43, kStep, 43}, {30, kStep, 30}};
  for (const auto& c : cases) {
    SetUp();
    slots = {};
    FakeReader::glyph_step = kStep;
    const std::string names = Pad("P<UTOSPLIT<<NAMES", c.glyphs);
    FakeReader::texts = {{1, FakeReader::Ascii(names)}, {2, FakeReader::Ascii(std::string(c.glyphs, '1'))}};
    const int last_right = 10 + (c.glyphs - 1) * kStep + kStep - 6;
    std::vector<CodeLineBox> boxes = {{10, last_right, 50, 80}, {10, last_right + c.past_last_glyph, 100, 130}};
    int read_lengths[2] = {};
    Read(boxes, read_lengths);
    EXPECT_EQ(SlotText(slots, 14), names) << c.glyphs << " " << c.past_last_glyph;
    EXPECT_EQ(read_lengths[0], c.read_length) << c.glyphs << " " << c.past_last_glyph;
    EXPECT_EQ(read_lengths[1], c.glyphs) << c.glyphs << " " << c.past_last_glyph;
  }
}

// The composite check, which the counted checks leave out: a passport's
// over line 2, a card's over line 1 from 5 and line 2; a visa's lines and
// the permit's have none to fail. A misread character it alone covers (a
// card's optional field on line 1) makes it fail.
TEST(CodeCompositeHolds, FailsWhereACharacterOnlyItCoversIsMisread) {
  const std::string passport1 = Pad("P<UTOERIKSSON<<ANNA", 44);
  const std::string passport2 = PassportLine2{}.Build();
  std::string passport2_misread = passport2;
  passport2_misread[30] = 'C';  // the personal number's O
  const std::string card_optional = "1105040043<<<<<";
  const std::string card1 = "I<UTOD23145890" + std::string(1, testing::Check("D23145890")) + card_optional;
  std::string card2 = "7408122F1204159UTO<<<<<<<<<<<";
  card2 += testing::Check(card1.substr(5) + card2.substr(0, 7) + card2.substr(8, 7) + card2.substr(18, 11));
  std::string card1_misread = card1;
  card1_misread[17] = 'C';  // a zero read as C
  const struct {
    std::string lines[3];
    int count;
    bool holds;
  } cases[] = {
      {{passport1, passport2, ""}, 2, true},
      {{passport1, passport2_misread, ""}, 2, false},
      {{card1, card2, Pad("ERIKSSON<<ANNA", 30)}, 3, true},
      {{card1_misread, card2, Pad("ERIKSSON<<ANNA", 30)}, 3, false},
      {{Pad("V<UTOERIKSSON<<ANNA", 44), passport2_misread, ""}, 2, true},
      {{Pad("C<CHN", 30), Pad("1", 30), Pad("NAMES", 30)}, 3, true},
  };
  for (const auto& c : cases) {
    TravelDocSlots slots{};
    const int first = c.count == 3 ? kSlotCodeLine1Of3 : kSlotCodeLine1;
    for (int i = 0; i < c.count; ++i) testing::PutSlot(slots, first + i, c.lines[i]);
    EXPECT_EQ(CodeCompositeHolds(slots, c.count), c.holds) << c.lines[0] << " / " << c.lines[1];
  }
}

TEST(ReadCodeRegionLines, WithoutARegionReaderEverySlotStaysEmpty) {
  TravelDocSlots slots{};
  std::vector<CodeLineBox> boxes = {{0, 9, 10, 20}, {0, 9, 30, 40}};
  EXPECT_EQ(ReadCodeRegionLines(nullptr, 10, 50, &slots, boxes.data(), 2), 0);
  EXPECT_EQ(SlotText(slots, 14), "");
  EXPECT_EQ(SlotText(slots, 12), "S");
}

}  // namespace
}  // namespace mirrit::travel
