/*
 * Holds the word lists from which card names, nations and addresses are put together. Each list is
 * built from a string literal or table on its first call, then kept and handed out by const
 * reference, so callers may hold on to it but cannot change it. Lists of single characters are cut
 * up by Characters, those of longer words by Split.
 */
#include "tools/card_renderer/text_lists.h"

#include <sstream>

namespace mirrit::cardrender {
namespace {

// Any run of blanks separates words. A literal continued on a new source line must therefore end
// in a blank, or the words on either side of the break would merge.
std::vector<std::string> Split(const char* blank_separated) {
  std::vector<std::string> out;
  std::istringstream in(blank_separated);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// Splits a UTF-8 text into its characters.
std::vector<std::string> Characters(const char* text) {
  std::vector<std::string> out;
  const std::string s(text);
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte decides how many bytes belong together: a hanzi such as 张 starts with E5 and
    // takes three. The input has to be well-formed UTF-8, as nothing is checked.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& Surnames() {
  static const std::vector<std::string> list = Characters(
      "张王李赵陈杨吴刘黄周徐朱林孙马高胡郑郭谢何许宋沈罗韩邓梁叶冯蒋唐方丁余于贺顾石曹严金魏陶姜夏"
      "蔡田董杜袁潘彭钟汪任姚卢傅熊程邱江苏廖范");
  return list;
}

const std::vector<std::string>& GivenNameChars() {
  static const std::vector<std::string> list = Characters(
      "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂华建国文斌玉兰红梅海波云峰志宏春晓燕雪飞鹏辉"
      "俊亮成荣新利清林宇浩凯东南晨光岩");
  return list;
}

const std::vector<std::string>& Nations() {
  static const std::vector<std::string> list = Split(
      "阿昌 白 保安 布朗 布依 朝鲜 达斡尔 傣 德昂 东乡 侗 独龙 鄂伦春 俄罗斯 鄂温克 高山 仡佬 汉 哈尼 哈萨克 "
      "赫哲 回 基诺 景颇 京 柯尔克孜 拉祜 珞巴 傈僳 黎 满 毛南 门巴 蒙古 苗 仫佬 纳西 怒 普米 羌 撒拉 畲 水 "
      "塔吉克 塔塔尔 土家 土 佤 维吾尔 乌孜别克 锡伯 瑶 彝 裕固 藏 壮");
  return list;
}

// The full list without 傈僳, 55 of 56 entries; Nations itself stays complete for callers that need
// them all.
const std::vector<std::string>& DrawnNations() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const std::string& n : Nations())
      if (n != "傈僳") out.push_back(n);
    return out;
  }();
  return list;
}

// Each entry holds the name, the two-digit division code with which ID numbers of that province
// begin, and its places. Code and name must stay paired.
const std::vector<Province>& Provinces() {
  static const std::vector<Province> list = {
      {"浙江省", "33", Split("杭州市 宁波市 温州市 绍兴市 湖州市 嘉兴市 金华市 建德市 义乌市 临海市")},
      {"河南省", "41", Split("郑州市 开封市 洛阳市 安阳市 许昌市 南阳市 信阳市 商丘市 兰考县 登封市")},
      {"江苏省", "32", Split("南京市 苏州市 无锡市 常州市 徐州市 扬州市 南通市 盐城市 江阴市 昆山市")},
      {"山东省", "37", Split("济南市 青岛市 烟台市 潍坊市 淄博市 泰安市 威海市 日照市 临沂市 曲阜市")},
      {"湖南省", "43", Split("长沙市 株洲市 湘潭市 衡阳市 岳阳市 常德市 益阳市 郴州市 浏阳市 醴陵市")},
      {"四川省", "51", Split("成都市 自贡市 绵阳市 南充市 宜宾市 乐山市 德阳市 广元市 遂宁市 内江市")},
      {"广东省", "44", Split("广州市 深圳市 珠海市 汕头市 佛山市 韶关市 湛江市 肇庆市 江门市 茂名市")},
      {"河北省", "13", Split("石家庄市 唐山市 保定市 邯郸市 邢台市 沧州市 承德市 衡水市 张家口市 定州市")},
  };
  return list;
}

const std::vector<std::string>& CompoundSurnames() {
  static const std::vector<std::string> list = Split("欧阳 司马 诸葛 上官 东方 慕容 令狐 皇甫 尉迟 夏侯");
  return list;
}

// Contains all ten entries of CompoundSurnames and eight more.
const std::vector<std::string>& LongNameCompoundSurnames() {
  static const std::vector<std::string> list =
      Split("欧阳 司马 诸葛 公孙 上官 东方 慕容 令狐 皇甫 尉迟 夏侯 司徒 端木 长孙 宇文 钟离 南宫 西门");
  return list;
}

// Every entry must be a single hanzi, since the name test compares the first three bytes of a name
// with this list.
const std::vector<std::string>& LookAlikeSurnames() {
  static const std::vector<std::string> list = Characters("佘余丛从曲蔺牟车牛于王汪江曾鲁晏苟隋迟邝麦佟阳");
  return list;
}

// Has no province in common with Provinces. The four municipalities list districts instead of
// cities, and the lists run from seven to ten places, so an index must be drawn from the entry's
// own size.
const std::vector<Province>& MoreProvinces() {
  static const std::vector<Province> list = {
      {"北京市", "11", Split("东城区 西城区 朝阳区 海淀区 丰台区 石景山区 通州区 顺义区 昌平区 大兴区")},
      {"上海市", "31", Split("黄浦区 徐汇区 长宁区 静安区 普陀区 虹口区 杨浦区 闵行区 宝山区 浦东新区")},
      {"天津市", "12", Split("和平区 河东区 河西区 南开区 河北区 红桥区 东丽区 西青区 津南区 北辰区")},
      {"重庆市", "50", Split("万州区 涪陵区 渝中区 江北区 沙坪坝区 九龙坡区 南岸区 北碚区 渝北区 巴南区")},
      {"宁夏回族自治区", "64", Split("银川市 石嘴山市 吴忠市 固原市 中卫市 灵武市 青铜峡市")},
      {"新疆维吾尔自治区", "65", Split("乌鲁木齐市 克拉玛依市 石河子市 哈密市 昌吉市 伊宁市 库尔勒市 阿克苏市")},
      {"福建省", "35", Split("福州市 厦门市 莆田市 三明市 泉州市 漳州市 南平市 龙岩市 宁德市")},
      {"安徽省", "34", Split("合肥市 芜湖市 蚌埠市 淮南市 马鞍山市 淮北市 铜陵市 安庆市 黄山市 滁州市")},
      {"江西省", "36", Split("南昌市 景德镇市 萍乡市 九江市 新余市 鹰潭市 赣州市 吉安市 宜春市 抚州市")},
      {"云南省", "53", Split("昆明市 曲靖市 玉溪市 保山市 昭通市 丽江市 普洱市 临沧市 大理市")},
  };
  return list;
}

const std::vector<std::string>& Towns() {
  static const std::vector<std::string> list =
      Split("城关镇 新华街道 东城街道 西城街道 南山街道 北关镇 城南街道 城北街道 长安镇 清河镇");
  return list;
}

const std::vector<std::string>& Streets() {
  static const std::vector<std::string> list =
      Split("人民路 解放路 中山路 建设路 和平路 文化路 胜利路 新华路 光明路 朝阳路 青年路 工业路");
  return list;
}

const std::vector<std::string>& Villages() {
  static const std::vector<std::string> list = Split("新村 花园 小区 东村 西村 南村 北村 家园");
  return list;
}

}  // namespace mirrit::cardrender
