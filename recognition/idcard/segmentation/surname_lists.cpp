/*
 * Tells whether a character class occurs in a list of Chinese surnames, by binary search in two
 * sorted class lists built from UTF-8 text on the first call and kept for later ones.
 */
#include <algorithm>
#include <string_view>
#include <vector>

#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/segmentation/line_reader.h"

namespace mirrit::idcard {
namespace {

constexpr char kSingleSurnames[] =
    "张王李赵陈杨吴刘黄周徐朱林孙马高胡郑郭萧谢何许宋沈罗韩邓梁叶钱冯褚卫蒋贾路孟唐薛方丁余牛于花柳贺顾崔左石秦尤吕钮孔"
    "曹严"
    "华金魏陶姜邱骆夏蔡田樊凌霍虞万江童颜梅盛刁钟元卜平和穆肖尹姚邵汪祁毛狄米贝倪汤滕殷毕郝邬安常乐时傅皮卞齐康伍苗凤俞"
    "任袁"
    "鲍史费廉岑雷计伏成戴谈庞熊纪舒屈项祝董杜阮蓝闵席季麻娄卢莫房管柯昝解应宗郁单杭洪包诸吉施戚邹喻窦章云苏潘葛奚范彭郎"
    "鲁韦"
    "符景詹束龙幸司禹明臧茅龚程郜黎蓟薄白怀蒲邰从赖卓蔺屠蒙索池乔闻党劳逢姬申冉翟谭郦雍阴桑桂濮寿边扈燕冀郏浦尚农温嵇邢"
    "裴陆"
    "荣翁荀羊于惠甄麴封芮储靳段富巫乌焦巴谷车侯全郗仰秋仲伊宫宁仇栾祖武厉甘文寇辛阚那简饶庄晏柴瞿阎慕连习艾鱼容向古易慎"
    "戈谬"
    "庾终居衡耿满弘匡阙松井利蔚越荆红游聂晁敖冷师巩库沙关蒯相查后毋乜门涂菅付虢兰楼茹柏笪岳廖都代苑芦欧商檀位尼占曾班佘"
    "覃栗"
    "仙豆邸揭闫户介禅战鞠";
// Names need no separators, since only their characters count: 司马 gives 司 and 马, and either one
// alone is accepted.
constexpr char kCompoundSurnames[] =
    "端木司马欧阳诸葛尉迟司徒司空司寇上官夏侯东方郝连皇甫公羊澹台公治淳于公孙令狐钟离宇文长孙慕容鲜干公良拓拔百里东郭呼"
    "延东门"
    "南宫西门";

// Character by character, so that a character without a class leaves the
// others in the list.
std::vector<int> Classes(std::string_view utf8) {
  std::vector<int> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Sequence length from the lead byte: 张 starts with 0xE5, below 0xF0, so three bytes are
    // taken.
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (const auto c = ClassesOfText(utf8.substr(i, n)); c && c->size() == 1) out.push_back((*c)[0]);
    i += n;
  }
  // The binary search needs ascending order; repeats such as 公 stay in without changing its
  // answer.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool IsSurnameClass(int cls) {
  static const std::vector<int> single = Classes(kSingleSurnames);
  static const std::vector<int> compound = Classes(kCompoundSurnames);
  return std::binary_search(single.begin(), single.end(), cls) ||
         std::binary_search(compound.begin(), compound.end(), cls);
}

}  // namespace mirrit::idcard
