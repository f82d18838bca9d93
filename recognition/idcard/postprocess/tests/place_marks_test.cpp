#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/idcard/postprocess/place_reading.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"
#include "recognition/idcard/postprocess/tests/place_reading_cases.h"

// A listed name's marks (parentheses, 〇, 、) as the line reader gets them
// wrong: read as digits, letters or lost.
namespace mirrit::testing {
namespace {

using idcard::PlaceCell;

// A listed name's full-width parentheses read as 1s, as half-width ones of
// their side or, the opening one, as a C are the parentheses as printed; a
// 1 elsewhere in a name, another digit or a mark of the other side there
// spells nothing.
TEST(PlaceReadingTest, AListedNamesParenthesesReadAsOnesOrMarks) {
  const idcard::PlaceList list = PlaceListBuilder()
                                     .Add("辽宁省/营口市/西市区/辽宁（营口）沿海产业基地/渤海社区")
                                     .Add("辽宁省/营口市/西市区/得胜街道/得胜社区")
                                     .List();
  const std::vector<ReadingCase> cases = {
      {"both read as 1s",
       "辽宁省营口市西市区辽宁1营口1沿海产业基地渤海社区",
       {},
       "辽宁省营口市西市区辽宁（营口）沿海产业基地渤海社区",
       5},
      {"as printed", "辽宁省营口市西市区辽宁（营口）沿海产业基地", {}, "辽宁省营口市西市区辽宁（营口）沿海产业基地", 4},
      {"another digit", "辽宁省营口市西市区辽宁7营口1沿海产业基地", {}, "辽宁省营口市西市区辽宁7营口1沿海产业基地", 3},
      {"a 1 in a hanzi's place", "辽宁省营口市西市区得1街道", {}, "辽宁省营口市西市区得1街道", 3},
      {"read as C and )",
       "辽宁省营口市西市区辽宁C营口)沿海产业基地渤海社区",
       {},
       "辽宁省营口市西市区辽宁（营口）沿海产业基地渤海社区",
       5},
      {"read as half-width ones",
       "辽宁省营口市西市区辽宁(营口)沿海产业基地",
       {},
       "辽宁省营口市西市区辽宁（营口）沿海产业基地",
       4},
      {"the closing one read as C",
       "辽宁省营口市西市区辽宁(营口C沿海产业基地",
       {},
       "辽宁省营口市西市区辽宁(营口C沿海产业基地",
       3},
      {"each read as the other side's",
       "辽宁省营口市西市区辽宁)营口(沿海产业基地",
       {},
       "辽宁省营口市西市区辽宁)营口(沿海产业基地",
       3},
      {"a C in a hanzi's place", "辽宁省营口市西市区得C街道", {}, "辽宁省营口市西市区得C街道", 3},
      {"the opening one read as 6",
       "辽宁省营口市西市区辽宁6营口)沿海产业基地",
       {},
       "辽宁省营口市西市区辽宁（营口）沿海产业基地",
       4},
      {"the closing one read as 6",
       "辽宁省营口市西市区辽宁(营口6沿海产业基地",
       {},
       "辽宁省营口市西市区辽宁(营口6沿海产业基地",
       3},
      {"a 6 in a hanzi's place", "辽宁省营口市西市区得6街道", {}, "辽宁省营口市西市区得6街道", 3},
  };
  ExpectReadings(list, cases);
}

TEST(PlaceReadingTest, AListedNamesHanziZeroReadAsADigit) {
  const idcard::PlaceList list = PlaceListBuilder()
                                     .Add("黑龙江省/鹤岗市/绥滨县/二九〇农场/友谊社区")
                                     .Add("黑龙江省/鹤岗市/绥滨县/绥滨镇/东村")
                                     .List();
  const std::vector<ReadingCase> cases = {
      {"read as 0", "黑龙江省鹤岗市绥滨县二九0农场友谊街22号", {}, "黑龙江省鹤岗市绥滨县二九〇农场友谊街22号", 4},
      {"as printed", "黑龙江省鹤岗市绥滨县二九〇农场", {}, "黑龙江省鹤岗市绥滨县二九〇农场", 4},
      {"another digit", "黑龙江省鹤岗市绥滨县二九8农场", {}, "黑龙江省鹤岗市绥滨县二九8农场", 3},
      {"a 0 in another hanzi's place", "黑龙江省鹤岗市绥滨县绥0镇", {}, "黑龙江省鹤岗市绥滨县绥0镇", 3},
  };
  ExpectReadings(list, cases);
}

// A listed name's 、, lost by the line reader, is put back
// where the cells hold every other character of the name as printed; a
// name read otherwise besides, or not listed, is left as read.
TEST(PlaceReadingTest, AListedNamesLostEnumerationCommaIsPutBack) {
  const idcard::PlaceList list = PlaceListBuilder()
                                     .Add("上海市//徐汇区/徐家汇街道/乐山六、七村")
                                     .Add("上海市//徐汇区/徐家汇街道/乐山八、九村")
                                     .Add("上海市//徐汇区/田林街道/田林五、六、七村")
                                     .Add("上海市//徐汇区/枫林路街道/宛南新村第一、二")
                                     .List();
  const std::vector<ReadingCase> cases = {
      {"lost", "上海市徐汇区徐家汇街道乐山六七村61组", {}, "上海市徐汇区徐家汇街道乐山六、七村61组", 4},
      {"two lost", "上海市徐汇区田林街道田林五六七村12号", {}, "上海市徐汇区田林街道田林五、六、七村12号", 4},
      {"one of two lost", "上海市徐汇区田林街道田林五、六七村12号", {}, "上海市徐汇区田林街道田林五、六、七村12号", 4},
      {"at the name's end",
       "上海市徐汇区枫林路街道宛南新村第一二7号",
       {},
       "上海市徐汇区枫林路街道宛南新村第一、二7号",
       4},
      {"as printed", "上海市徐汇区徐家汇街道乐山八、九村3号", {}, "上海市徐汇区徐家汇街道乐山八、九村3号", 4},
      {"another character misread",
       "上海市徐汇区徐家汇街道乐出六七村61组",
       {},
       "上海市徐汇区徐家汇街道乐出六七村61组",
       3},
      {"a village not listed", "上海市徐汇区徐家汇街道乐山七村5号", {}, "上海市徐汇区徐家汇街道乐山七村5号", 3},
      {"a cell where the 、 stands",
       "上海市徐汇区徐家汇街道乐山六1七村61组",
       {},
       "上海市徐汇区徐家汇街道乐山六1七村61组",
       3},
  };
  ExpectReadings(list, cases);
  std::vector<PlaceCell> cells = Cells("上海市徐汇区田林街道田林五六七村");
  EXPECT_EQ(idcard::ReadListedPlaces(list, cells).inserted, (std::vector<std::size_t>{13, 15}));
}

}  // namespace
}  // namespace mirrit::testing
