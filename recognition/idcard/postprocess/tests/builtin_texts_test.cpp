#include "recognition/idcard/postprocess/builtin_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/line_characters.h"
#include "recognition/shared/chinese_surnames.h"
#include "recognition/shared/class_code_table.h"

namespace mirrit::testing {
namespace {

using idcard::CharClass;
using idcard::TextHoldsClass;

// Each built-in text holds exactly the GBK bytes iconv gives for its
// characters.
struct TextCase {
  std::string_view (*text)();
  const char* utf8;
  std::size_t characters;
};

TEST(BuiltinTextsTest, EachTextIsTheGbkOfItsCharacters) {
  const TextCase cases[] = {
      {idcard::SurnameList,
       "张王李赵陈杨吴刘黄周徐朱林孙马高胡郑郭萧谢何许宋沈罗韩邓梁叶钱冯褚卫蒋贾路孟唐薛方丁余牛于花柳贺顾崔左石秦尤吕"
       "钮孔曹严"
       "华金魏陶姜邱骆夏蔡田樊凌霍虞万江童颜梅盛刁钟元卜平和穆肖尹姚邵汪祁毛狄米贝倪汤滕殷毕郝邬安常乐时傅皮卞齐康伍苗"
       "凤俞任袁"
       "鲍史费廉岑雷计伏成戴谈庞熊纪舒屈项祝董杜阮蓝闵席季麻娄卢莫房管柯昝解应宗郁单杭洪包诸吉施戚邹喻窦章云苏潘葛奚范"
       "彭郎鲁韦"
       "符景詹束龙幸司禹明臧茅龚程郜黎蓟薄白怀蒲邰从赖卓蔺屠蒙索池乔闻党劳逢姬申冉翟谭郦雍阴桑桂濮寿边扈燕冀郏浦尚农温"
       "嵇邢裴陆"
       "荣翁荀羊于惠甄麴封芮储靳段富巫乌焦巴谷车侯全郗仰秋仲伊宫宁仇栾祖武厉甘文寇辛阚那简饶庄晏柴瞿阎慕连习艾鱼容向古"
       "易慎戈缪"
       "庾终居衡耿满弘匡阙松井利蔚越荆红游聂晁敖冷师巩库沙关蒯相查后毋乜门涂菅付虢兰楼茹柏笪岳廖都代苑芦欧商檀位尼占曾"
       "班佘覃栗"
       "仙豆邸揭闫户介禅战鞠",
       364},
      {idcard::CompoundSurnameList,
       "端木司马欧阳诸葛尉迟司徒司空司寇上官夏侯东方郝连皇甫公羊澹台公治淳于公孙令狐钟离宇文长孙慕容鲜干公良拓拔百里东"
       "郭呼延东门"
       "南宫西门",
       64},
      {idcard::AddressUnitWords, "号栋楼层街道路门幢弄阁群区大牌巷单胡房室", 20},
      {idcard::UnitAfterDigitList, "幢号室组", 4},
      {idcard::DigitLookAlikeList, "号日氏之口姗穴职回玉子五零鸯", 14},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto gbk = korvan::text::Utf8ToGbk(c.utf8);
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(std::string(c.text()), *gbk);
    EXPECT_EQ(c.text().size(), 2 * c.characters);
    EXPECT_EQ(c.text().data()[c.text().size()], '\0');
  }
}

// Membership is by two-byte code at even offsets: a code straddling two
// characters never matches, and every copy of a repeated character matches.
TEST(BuiltinTextsTest, ClassesAreFoundAtCharacterBoundariesOnly) {
  EXPECT_TRUE(TextHoldsClass(idcard::SurnameList(), CharClass("张")));
  EXPECT_TRUE(TextHoldsClass(idcard::SurnameList(), CharClass("鞠")));
  EXPECT_FALSE(TextHoldsClass(idcard::SurnameList(), CharClass("的")));
  // Common surnames the card list leaves out are added where names are
  // weighed (the passport page's, surname_weighing.h).
  EXPECT_FALSE(TextHoldsClass(idcard::SurnameList(), CharClass("牟")));
  EXPECT_TRUE(TextHoldsClass(shared::PageSurnameList(), CharClass("牟")));
  EXPECT_TRUE(TextHoldsClass(idcard::UnitAfterDigitList(), 976));   // 号
  EXPECT_TRUE(TextHoldsClass(idcard::UnitAfterDigitList(), 5534));  // 号, second copy
  EXPECT_TRUE(TextHoldsClass(idcard::AddressUnitWords(), 3800));    // 区, second copy
  EXPECT_FALSE(TextHoldsClass(idcard::DigitLookAlikeList(), shared::DigitClass(0)));
  EXPECT_FALSE(TextHoldsClass(idcard::DigitLookAlikeList(), -1));
  EXPECT_FALSE(TextHoldsClass(idcard::DigitLookAlikeList(), 7000));

  // Every pair of neighbouring characters of the text forms a straddling
  // code; none of those may be taken for a class in the text.
  const std::string_view text = idcard::AddressUnitWords();
  for (std::size_t i = 1; i + 2 < text.size(); i += 2) {
    const std::string straddle(text.substr(i, 2));
    const auto utf8 = korvan::text::GbkToUtf8(straddle);
    if (!utf8) continue;
    const int c = CharClass(*utf8);
    if (c >= 0) {
      EXPECT_FALSE(TextHoldsClass(text, c)) << *utf8;
    }
  }
}

// Class lookups agree with the class table however often and in whatever
// order they come: every surname (far more texts than the per-thread
// table's slots), pairs of them, texts past eight bytes and ASCII, twice
// over.
TEST(BuiltinTextsTest, CharClassAgreesWithTheClassTableOnRepeatedLookups) {
  const auto surnames = korvan::text::GbkToUtf8(idcard::SurnameList());
  ASSERT_TRUE(surnames.has_value());
  std::vector<std::string> texts = {"0", "7", "X", "x", "", "一二三", "中华人民共和国"};
  for (std::size_t i = 0; i + 3 <= surnames->size(); i += 3) {
    texts.push_back(surnames->substr(i, 3));
    if (i + 6 <= surnames->size()) texts.push_back(surnames->substr(i, 6));
  }
  for (int round = 0; round < 2; ++round)
    for (const std::string& t : texts) {
      const auto classes = shared::ClassesOfText(t);
      const int expected = classes && classes->size() == 1 ? classes->front() : -1;
      EXPECT_EQ(CharClass(t), expected) << t << " round " << round;
    }
}

TEST(BuiltinTextsTest, ListedClassNumbers) {
  for (const int c : {392, 976, 2493, 3738}) EXPECT_TRUE(TextHoldsClass(idcard::UnitAfterDigitList(), c)) << c;
}

}  // namespace
}  // namespace mirrit::testing
