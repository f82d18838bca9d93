/*
 * Holds the fixed word tables from which synthetic holders get names, places and addresses. Each
 * function builds its table on the first call and returns a reference to that one constant copy,
 * which lives until the program ends, so callers may keep references to entries. The passport page
 * renderer picks entries by a random index below the table's size. The order and length of a table
 * are therefore part of what a seed means: adding, removing or moving an entry changes the holders
 * that existing seeds produce.
 */
#include "tools/travel_renderer/chinese_names.h"

namespace mirrit::travelrender {

// The short surname table, used by the Chinese passport page. Every entry is a single character
// with a pinyin of its own, so within this table the Latin name also identifies the hanzi.
// SurnameList does not have that property.
const std::vector<HanziWithPinyin>& Surnames() {
  static const std::vector<HanziWithPinyin> names = {
      {"张", "ZHANG"}, {"王", "WANG"}, {"李", "LI"},   {"刘", "LIU"},  {"陈", "CHEN"}, {"杨", "YANG"}, {"黄", "HUANG"},
      {"赵", "ZHAO"},  {"周", "ZHOU"}, {"吴", "WU"},   {"徐", "XU"},   {"孙", "SUN"},  {"马", "MA"},   {"朱", "ZHU"},
      {"胡", "HU"},    {"郭", "GUO"},  {"何", "HE"},   {"林", "LIN"},  {"罗", "LUO"},  {"梁", "LIANG"}};
  return names;
}

// The short table of single characters for given names. The passport page draws two entries and
// joins them when the name has two characters: 伟 and 芳 become 伟芳 and WEIFANG, with no space or
// hyphen in the pinyin. The two draws are independent, so a character may be doubled.
const std::vector<HanziWithPinyin>& GivenNameCharacters() {
  static const std::vector<HanziWithPinyin> names = {
      {"伟", "WEI"},  {"芳", "FANG"}, {"娜", "NA"},   {"敏", "MIN"},  {"静", "JING"}, {"丽", "LI"},   {"强", "QIANG"},
      {"磊", "LEI"},  {"军", "JUN"},  {"洋", "YANG"}, {"勇", "YONG"}, {"艳", "YAN"},  {"杰", "JIE"},  {"涛", "TAO"},
      {"明", "MING"}, {"超", "CHAO"}, {"秀", "XIU"},  {"霞", "XIA"},  {"平", "PING"}, {"刚", "GANG"}};
  return names;
}

// The long surname table. Different surnames share a pinyin here, such as 张 and 章 (ZHANG) or 徐 and
// 许 (XU), so the hanzi cannot be found back from the Latin name.
const std::vector<HanziWithPinyin>& SurnameList() {
  // The pinyin is the reading used for the surname, which may differ from the character's common
  // one: 单 is SHAN, 仇 is QIU, 查 is ZHA, 解 is XIE and 尉迟 is YUCHI. Entries made with a general
  // character-to-pinyin table need checking for this. The two-character surnames stand at the end
  // with their pinyin as one word, up to the nine letters of SHANGGUAN. In UTF-8 they take six
  // bytes where a single character takes three, so byte length is not character count.
  static const std::vector<HanziWithPinyin> names = {
      {"张", "ZHANG"},  {"王", "WANG"},   {"李", "LI"},     {"刘", "LIU"},    {"陈", "CHEN"},   {"杨", "YANG"},
      {"黄", "HUANG"},  {"赵", "ZHAO"},   {"周", "ZHOU"},   {"吴", "WU"},     {"徐", "XU"},     {"孙", "SUN"},
      {"马", "MA"},     {"朱", "ZHU"},    {"胡", "HU"},     {"郭", "GUO"},    {"何", "HE"},     {"林", "LIN"},
      {"罗", "LUO"},    {"高", "GAO"},    {"郑", "ZHENG"},  {"梁", "LIANG"},  {"谢", "XIE"},    {"宋", "SONG"},
      {"唐", "TANG"},   {"许", "XU"},     {"韩", "HAN"},    {"冯", "FENG"},   {"邓", "DENG"},   {"曹", "CAO"},
      {"彭", "PENG"},   {"曾", "ZENG"},   {"肖", "XIAO"},   {"田", "TIAN"},   {"董", "DONG"},   {"袁", "YUAN"},
      {"潘", "PAN"},    {"于", "YU"},     {"蒋", "JIANG"},  {"蔡", "CAI"},    {"余", "YU"},     {"杜", "DU"},
      {"叶", "YE"},     {"程", "CHENG"},  {"苏", "SU"},     {"魏", "WEI"},    {"丁", "DING"},   {"任", "REN"},
      {"沈", "SHEN"},   {"姚", "YAO"},    {"卢", "LU"},     {"姜", "JIANG"},  {"崔", "CUI"},    {"钟", "ZHONG"},
      {"谭", "TAN"},    {"陆", "LU"},     {"汪", "WANG"},   {"范", "FAN"},    {"金", "JIN"},    {"石", "SHI"},
      {"廖", "LIAO"},   {"贾", "JIA"},    {"夏", "XIA"},    {"韦", "WEI"},    {"付", "FU"},     {"方", "FANG"},
      {"白", "BAI"},    {"邹", "ZOU"},    {"孟", "MENG"},   {"熊", "XIONG"},  {"秦", "QIN"},    {"邱", "QIU"},
      {"江", "JIANG"},  {"尹", "YIN"},    {"薛", "XUE"},    {"闫", "YAN"},    {"段", "DUAN"},   {"雷", "LEI"},
      {"侯", "HOU"},    {"龙", "LONG"},   {"史", "SHI"},    {"陶", "TAO"},    {"黎", "LI"},     {"贺", "HE"},
      {"顾", "GU"},     {"毛", "MAO"},    {"郝", "HAO"},    {"龚", "GONG"},   {"邵", "SHAO"},   {"万", "WAN"},
      {"钱", "QIAN"},   {"严", "YAN"},    {"覃", "QIN"},    {"武", "WU"},     {"戴", "DAI"},    {"莫", "MO"},
      {"孔", "KONG"},   {"向", "XIANG"},  {"汤", "TANG"},   {"常", "CHANG"},  {"温", "WEN"},    {"康", "KANG"},
      {"施", "SHI"},    {"文", "WEN"},    {"牛", "NIU"},    {"樊", "FAN"},    {"葛", "GE"},     {"邢", "XING"},
      {"安", "AN"},     {"齐", "QI"},     {"易", "YI"},     {"乔", "QIAO"},   {"伍", "WU"},     {"庞", "PANG"},
      {"颜", "YAN"},    {"倪", "NI"},     {"庄", "ZHUANG"}, {"聂", "NIE"},    {"章", "ZHANG"},  {"鲁", "LU"},
      {"岳", "YUE"},    {"翟", "ZHAI"},   {"殷", "YIN"},    {"詹", "ZHAN"},   {"申", "SHEN"},   {"欧", "OU"},
      {"耿", "GENG"},   {"关", "GUAN"},   {"兰", "LAN"},    {"焦", "JIAO"},   {"俞", "YU"},     {"左", "ZUO"},
      {"柳", "LIU"},    {"甘", "GAN"},    {"祝", "ZHU"},    {"包", "BAO"},    {"宁", "NING"},   {"尚", "SHANG"},
      {"符", "FU"},     {"舒", "SHU"},    {"阮", "RUAN"},   {"柯", "KE"},     {"纪", "JI"},     {"梅", "MEI"},
      {"童", "TONG"},   {"凌", "LING"},   {"毕", "BI"},     {"单", "SHAN"},   {"季", "JI"},     {"裴", "PEI"},
      {"霍", "HUO"},    {"涂", "TU"},     {"成", "CHENG"},  {"苗", "MIAO"},   {"谷", "GU"},     {"盛", "SHENG"},
      {"曲", "QU"},     {"翁", "WENG"},   {"冉", "RAN"},    {"骆", "LUO"},    {"蓝", "LAN"},    {"路", "LU"},
      {"游", "YOU"},    {"辛", "XIN"},    {"靳", "JIN"},    {"管", "GUAN"},   {"柴", "CHAI"},   {"蒙", "MENG"},
      {"鲍", "BAO"},    {"华", "HUA"},    {"喻", "YU"},     {"祁", "QI"},     {"房", "FANG"},   {"滕", "TENG"},
      {"屈", "QU"},     {"饶", "RAO"},    {"解", "XIE"},    {"牟", "MOU"},    {"艾", "AI"},     {"尤", "YOU"},
      {"阳", "YANG"},   {"时", "SHI"},    {"穆", "MU"},     {"农", "NONG"},   {"司", "SI"},     {"卓", "ZHUO"},
      {"古", "GU"},     {"吉", "JI"},     {"缪", "MIAO"},   {"简", "JIAN"},   {"车", "CHE"},    {"项", "XIANG"},
      {"连", "LIAN"},   {"芦", "LU"},     {"麦", "MAI"},    {"褚", "CHU"},    {"娄", "LOU"},    {"窦", "DOU"},
      {"戚", "QI"},     {"岑", "CEN"},    {"景", "JING"},   {"党", "DANG"},   {"宫", "GONG"},   {"费", "FEI"},
      {"卜", "BU"},     {"冷", "LENG"},   {"晏", "YAN"},    {"席", "XI"},     {"卫", "WEI"},    {"米", "MI"},
      {"柏", "BAI"},    {"宗", "ZONG"},   {"瞿", "QU"},     {"桂", "GUI"},    {"全", "QUAN"},   {"佟", "TONG"},
      {"应", "YING"},   {"臧", "ZANG"},   {"闵", "MIN"},    {"苟", "GOU"},    {"邬", "WU"},     {"边", "BIAN"},
      {"卞", "BIAN"},   {"姬", "JI"},     {"师", "SHI"},    {"和", "HE"},     {"仇", "QIU"},    {"栾", "LUAN"},
      {"隋", "SUI"},    {"商", "SHANG"},  {"刁", "DIAO"},   {"沙", "SHA"},    {"荣", "RONG"},   {"巫", "WU"},
      {"寇", "KOU"},    {"桑", "SANG"},   {"郎", "LANG"},   {"甄", "ZHEN"},   {"丛", "CONG"},   {"仲", "ZHONG"},
      {"虞", "YU"},     {"敖", "AO"},     {"巩", "GONG"},   {"明", "MING"},   {"佘", "SHE"},    {"池", "CHI"},
      {"查", "ZHA"},    {"麻", "MA"},     {"苑", "YUAN"},   {"迟", "CHI"},    {"邝", "KUANG"},  {"欧阳", "OUYANG"},
      {"司马", "SIMA"}, {"上官", "SHANGGUAN"}, {"诸葛", "ZHUGE"}, {"东方", "DONGFANG"}, {"皇甫", "HUANGFU"},
      {"令狐", "LINGHU"}, {"慕容", "MURONG"}, {"尉迟", "YUCHI"}, {"公孙", "GONGSUN"}, {"司徒", "SITU"},
      {"夏侯", "XIAHOU"}};
  return names;
}

// The long given-name table, again one character per entry. It begins with the same twenty entries
// as GivenNameCharacters and in the same order, but the two are separate copies, so a correction
// to a shared entry has to be made in both. Several characters share a pinyin, for example 丽, 力
// and 立 (LI).
const std::vector<HanziWithPinyin>& GivenNameList() {
  static const std::vector<HanziWithPinyin> names = {
      {"伟", "WEI"},   {"芳", "FANG"},  {"娜", "NA"},     {"敏", "MIN"},   {"静", "JING"},  {"丽", "LI"},
      {"强", "QIANG"}, {"磊", "LEI"},   {"军", "JUN"},    {"洋", "YANG"},  {"勇", "YONG"},  {"艳", "YAN"},
      {"杰", "JIE"},   {"涛", "TAO"},   {"明", "MING"},   {"超", "CHAO"},  {"秀", "XIU"},   {"霞", "XIA"},
      {"平", "PING"},  {"刚", "GANG"},  {"桂", "GUI"},    {"英", "YING"},  {"华", "HUA"},   {"玉", "YU"},
      {"兰", "LAN"},   {"建", "JIAN"},  {"国", "GUO"},    {"志", "ZHI"},   {"海", "HAI"},   {"红", "HONG"},
      {"云", "YUN"},   {"文", "WEN"},   {"辉", "HUI"},    {"力", "LI"},    {"斌", "BIN"},   {"鹏", "PENG"},
      {"宇", "YU"},    {"浩", "HAO"},   {"凯", "KAI"},    {"婷", "TING"},  {"雪", "XUE"},   {"琳", "LIN"},
      {"晨", "CHEN"},  {"欣", "XIN"},   {"佳", "JIA"},    {"俊", "JUN"},   {"峰", "FENG"},  {"凤", "FENG"},
      {"梅", "MEI"},   {"春", "CHUN"},  {"东", "DONG"},   {"亮", "LIANG"}, {"成", "CHENG"}, {"立", "LI"},
      {"新", "XIN"},   {"荣", "RONG"},  {"松", "SONG"},   {"林", "LIN"},   {"波", "BO"},    {"宁", "NING"},
      {"慧", "HUI"},   {"倩", "QIAN"},  {"悦", "YUE"},    {"鸿", "HONG"},  {"兵", "BING"},  {"惠", "HUI"},
      {"飞", "FEI"},   {"燕", "YAN"},   {"晓", "XIAO"},   {"金", "JIN"},   {"龙", "LONG"},  {"德", "DE"},
      {"光", "GUANG"}, {"永", "YONG"},  {"天", "TIAN"},   {"子", "ZI"},    {"思", "SI"},    {"嘉", "JIA"},
      {"瑞", "RUI"},   {"博", "BO"},    {"睿", "RUI"},    {"泽", "ZE"},    {"怡", "YI"},    {"梓", "ZI"}};
  return names;
}

// Names are in the short form without 省, 市 or 自治区, two characters long except 黑龙江 and 内蒙古. The
// passport page uses them for both the place of birth and the place of issue, each drawn on its
// own.
const std::vector<HanziWithPinyin>& Provinces() {
  // 陕西 is spelled SHAANXI with a double A to keep it apart from 山西, SHANXI; without tones the two
  // would read the same. The other spellings are plain pinyin too, so 内蒙古 is NEIMENGGU and 西藏 is
  // XIZANG.
  static const std::vector<HanziWithPinyin> provinces = {
      {"河南", "HENAN"},       {"北京", "BEIJING"},     {"河北", "HEBEI"},      {"广东", "GUANGDONG"},
      {"广西", "GUANGXI"},     {"海南", "HAINAN"},      {"浙江", "ZHEJIANG"},   {"江苏", "JIANGSU"},
      {"江西", "JIANGXI"},     {"福建", "FUJIAN"},      {"辽宁", "LIAONING"},   {"吉林", "JILIN"},
      {"黑龙江", "HEILONGJIANG"}, {"内蒙古", "NEIMENGGU"}, {"新疆", "XINJIANG"}, {"甘肃", "GANSU"},
      {"宁夏", "NINGXIA"},     {"青海", "QINGHAI"},     {"西藏", "XIZANG"},     {"天津", "TIANJIN"},
      {"上海", "SHANGHAI"},    {"湖北", "HUBEI"},       {"湖南", "HUNAN"},      {"贵州", "GUIZHOU"},
      {"四川", "SICHUAN"},     {"重庆", "CHONGQING"},   {"云南", "YUNNAN"},     {"安徽", "ANHUI"},
      {"山东", "SHANDONG"},    {"山西", "SHANXI"},      {"陕西", "SHAANXI"}};
  return provinces;
}

// Each entry is a matching pair, so province and city must be taken from the same entry to keep an
// address consistent. Unlike Provinces, the names carry their 省 and 市 endings and have no pinyin;
// text from the two tables does not compare equal (河南 against 河南省).
const std::vector<ProvinceCity>& ProvinceCities() {
  static const std::vector<ProvinceCity> cities = {
      {"河南省", "郑州市"}, {"江苏省", "南京市"}, {"浙江省", "杭州市"}, {"四川省", "成都市"}, {"湖北省", "武汉市"},
      {"湖南省", "长沙市"}, {"陕西省", "西安市"}, {"山东省", "济南市"}, {"福建省", "福州市"}, {"安徽省", "合肥市"},
      {"辽宁省", "沈阳市"}, {"云南省", "昆明市"}, {"江西省", "南昌市"}, {"山西省", "太原市"}, {"河北省", "石家庄市"},
      {"甘肃省", "兰州市"}, {"广东省", "广州市"}, {"吉林省", "长春市"}, {"贵州省", "贵阳市"}, {"海南省", "海口市"}};
  return cities;
}

// Street names without a house number and not tied to a city, so they combine with any entry of
// ProvinceCities. All have three characters, and 胜利街 is the one that ends in 街 instead of 路.
const std::vector<std::string>& Streets() {
  static const std::vector<std::string> streets = {"人民路", "建设路", "中山路", "解放路", "文化路", "新华路",
                                                   "和平路", "东风路", "胜利街", "青年路", "花园路", "北京路"};
  return streets;
}

}  // namespace mirrit::travelrender
