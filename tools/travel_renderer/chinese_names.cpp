#include "tools/travel_renderer/chinese_names.h"

namespace mirrit::travelrender {

const std::vector<HanziWithPinyin>& Surnames() {
  static const std::vector<HanziWithPinyin> names = {
      {"张", "ZHANG"}, {"王", "WANG"}, {"李", "LI"},   {"刘", "LIU"},  {"陈", "CHEN"}, {"杨", "YANG"}, {"黄", "HUANG"},
      {"赵", "ZHAO"},  {"周", "ZHOU"}, {"吴", "WU"},   {"徐", "XU"},   {"孙", "SUN"},  {"马", "MA"},   {"朱", "ZHU"},
      {"胡", "HU"},    {"郭", "GUO"},  {"何", "HE"},   {"林", "LIN"},  {"罗", "LUO"},  {"梁", "LIANG"}};
  return names;
}

const std::vector<HanziWithPinyin>& GivenNameCharacters() {
  static const std::vector<HanziWithPinyin> names = {
      {"伟", "WEI"},  {"芳", "FANG"}, {"娜", "NA"},   {"敏", "MIN"},  {"静", "JING"}, {"丽", "LI"},   {"强", "QIANG"},
      {"磊", "LEI"},  {"军", "JUN"},  {"洋", "YANG"}, {"勇", "YONG"}, {"艳", "YAN"},  {"杰", "JIE"},  {"涛", "TAO"},
      {"明", "MING"}, {"超", "CHAO"}, {"秀", "XIU"},  {"霞", "XIA"},  {"平", "PING"}, {"刚", "GANG"}};
  return names;
}

const std::vector<HanziWithPinyin>& Provinces() {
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

const std::vector<ProvinceCity>& ProvinceCities() {
  static const std::vector<ProvinceCity> cities = {
      {"河南省", "郑州市"}, {"江苏省", "南京市"}, {"浙江省", "杭州市"}, {"四川省", "成都市"}, {"湖北省", "武汉市"},
      {"湖南省", "长沙市"}, {"陕西省", "西安市"}, {"山东省", "济南市"}, {"福建省", "福州市"}, {"安徽省", "合肥市"},
      {"辽宁省", "沈阳市"}, {"云南省", "昆明市"}, {"江西省", "南昌市"}, {"山西省", "太原市"}, {"河北省", "石家庄市"},
      {"甘肃省", "兰州市"}, {"广东省", "广州市"}, {"吉林省", "长春市"}, {"贵州省", "贵阳市"}, {"海南省", "海口市"}};
  return cities;
}

const std::vector<std::string>& Streets() {
  static const std::vector<std::string> streets = {"人民路", "建设路", "中山路", "解放路", "文化路", "新华路",
                                                   "和平路", "东风路", "胜利街", "青年路", "花园路", "北京路"};
  return streets;
}

}  // namespace mirrit::travelrender
