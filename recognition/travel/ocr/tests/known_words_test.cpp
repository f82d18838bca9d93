#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/travel/ocr/known_words.h"
#include "recognition/travel/ocr/region_text_steps.h"
#include "recognition/travel/ocr/tests/text_line_fixture.h"

namespace mirrit::travel {
namespace {

using testing::NewLines;
using testing::SetLine;

// The words as written, one space between words; Latin letters doubled as
// the line text holds them.
constexpr const char* kWords8192 =
    "中国 北京 济南 青岛 呼市 软件 外地 道中 台北 西安 香港 京畿 成都 深圳 广州 新店 代表 电报 市场 互联 电讯 通讯 "
    "数字 拨号 美国 单元 国内 市内 国际 饭店 酒店 顾问 兵库 曼谷 住所 产业 路甲 太平洋 经理 图文 税票 税号 国税 统编 "
    "帐号 海播 海电 信息 供应 办公 产品 编号 柜台 公司 销售 总部 热线 门市 受理 服务 中文 海尔 中心 集团 花园 信箱 "
    "分箱 房间 住址 通信 通讯 数据 大楼 厦门 交换 号： 三楼 二楼 总台 包间 山东 专业 会所 东京 大厦 胡同 大楼 上海 "
    "事务所 有限 汤申 广东 广场 单位 单元 中继 德国 南京 重庆 国道 干诺道 亚运 团传 专案 全址 地址 建国门 沈阳 大连 "
    "开户 河南 通过 河北 厂)) 复兴路 办事处 广东省 电子 统一 编码 编号 代码 代号 移动 周刊 建行 诺基亚 海淀 长沙 杭州 "
    "郑州 东莞 新疆 南宁 南昌 温州 天津 字楼 泉州 抚顺 开户名 日文 写字楼 厂房 总经理 东芝 工厂 商行 ((直)) ((总)) "
    "<<总)) ((计)) ((夜)) ((地)) ((店)) ((汉)) ((宣)) ((库)) 清华 所址 福州 纳税 律师 日本 事业部 大阪 店铺 仁州 海外 "
    "商场 浜口 地话 蓝科 拨打 参阅";
constexpr const char* kWords2 =
    "电挂 直拨 直线 直通 外线 专线 内线 分机 总机 家电 路电 市电 宅电 厂电 办电 自宅 住宅 长途 夜间 文传 图传 汉传 "
    "电传 电话 邮码 统编 传呼 寻呼 呼机 呼叫 手机 呼叫器 传呼器 邮政 邮区 传真机 留言 汉显 傅呼 汉字 人工 自动 行动 "
    "手提 手持 行动 大哥大 流动 手提机 图传 电卦 手电 开户行 个人 秘书 传真 之11 之44 88PP机 BBPP机 BBBB机 邮编 编码 "
    "CCAALLII机";
constexpr const char* kWords1024 = "电子邮件 电邮 邮件 网络 网页 邮箱 网址 万维 主页 网站";

std::vector<std::string> Split(const char* words) {
  std::istringstream in(words);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Each built-in list holds exactly iconv's GBK conversion of its words, in
// order.
TEST(KnownWords, TablesAreTheGbkOfTheirWords) {
  const struct {
    const char* words;
    std::span<const char* const> table;
    std::size_t count;
  } lists[] = {{kWords8192, KnownWords8192(), 175}, {kWords2, KnownWords2(), 64}, {kWords1024, KnownWords1024(), 10}};
  for (const auto& list : lists) {
    const std::vector<std::string> words = Split(list.words);
    ASSERT_EQ(words.size(), list.count);
    ASSERT_EQ(list.table.size(), list.count);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const auto gbk = korvan::text::Utf8ToGbk(words[i]);
      ASSERT_TRUE(gbk) << words[i];
      EXPECT_EQ(std::string(list.table[i]), *gbk) << words[i];
      EXPECT_EQ(gbk->size() % 2, 0u) << words[i];
    }
  }
}

std::vector<int> Marks(const TextLineSlot& slot) {
  std::vector<int> out;
  for (int k = 0; k < slot.char_count; ++k) out.push_back(slot.ch[k].marks);
  return out;
}

TEST(MarkKnownWords, MarksTheUnitsOfEachWordWithItsListsMark) {
  const struct {
    const char* line;
    std::vector<int> marks;
  } cases[] = {
      {"北京市AB", {8192, 8192, 0, 0, 0}},
      {"电话:123", {2, 2, 0, 0, 0, 0}},
      {"网址 abc", {1024, 1024, 0, 0, 0, 0}},
      // Doubled Latin letters and brackets are part of the words.
      {"BP机 9", {2, 2, 2, 0, 0}},
      {"(总)x", {8192, 8192, 8192, 0}},
      // A word only counts at a unit boundary: "京北" is no 北京.
      {"京北", {0, 0}},
      // 电子 (8192) is overwritten by the later network word 电子邮件.
      {"电子邮件", {1024, 1024, 1024, 1024}},
  };
  for (const auto& c : cases) {
    auto lines = NewLines();
    SetLine(lines->slot[0], c.line);
    lines->slot[0].line_count = 1;
    MarkKnownWords(lines.get());
    EXPECT_EQ(Marks(lines->slot[0]), c.marks) << c.line;
  }
}

TEST(MarkKnownWords, BracketedPairOfConfidentHanziMarksItsFirst) {
  auto lines = NewLines();
  SetLine(lines->slot[0], "(张三)");
  lines->slot[0].line_count = 1;
  MarkKnownWords(lines.get());
  EXPECT_EQ(Marks(lines->slot[0]), (std::vector<int>{0, 8192, 0, 0}));

  SetLine(lines->slot[0], "(张三)");
  lines->slot[0].ch[2].kind = 'D';
  MarkKnownWords(lines.get());
  EXPECT_EQ(Marks(lines->slot[0]), (std::vector<int>{0, 0, 0, 0}));
}

// 楼 keeps its mark only when something else than contact words is marked;
// 汉 likewise beside network words.
TEST(MarkKnownWords, UnitWordsLoseTheirMarkBesideOnlyContactOrNetworkWords) {
  const struct {
    const char* line;
    int unit;
    int before;
    int after;
  } cases[] = {
      {"电话楼", 2, 4096, 0},
      {"北京楼", 2, 4096, 4096},
      {"网址汉", 2, 4096, 0},
      {"北京汉", 2, 4096, 4096},
      // 町 beside known words goes only between a small and a capital letter.
      {"北京a町B", 3, 4096, 0},
      {"北京A町B", 3, 4096, 4096},
  };
  for (const auto& c : cases) {
    auto lines = NewLines();
    SetLine(lines->slot[0], c.line);
    lines->slot[0].line_count = 1;
    lines->slot[0].ch[c.unit].marks = c.before;
    MarkKnownWords(lines.get());
    EXPECT_EQ(lines->slot[0].ch[c.unit].marks, c.after) << c.line;
  }
}

}  // namespace
}  // namespace mirrit::travel
