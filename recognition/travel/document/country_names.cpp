/*
 * Maps a three-letter code to the Chinese name shown for it. The names are written here as UTF-8
 * in a constant source table, and the first lookup turns them into fixed-width GBK rows that later
 * lookups share. A lookup fetches the rows through the accessor, which builds them when needed, so
 * no set-up call has to come first. Row order carries over from the source to the built table,
 * which matters because the search stops at its first match.
 */
#include "recognition/travel/document/country_names.h"

#include <array>
#include <cstring>
#include <string_view>

#include "common/text/gbk.h"

namespace mirrit::travel {
namespace {

// Compile-time form of a row; the GBK bytes are only made at run time. kRows is sized by
// kCountryRowCount, so a surplus row fails to compile, while a missing one would leave a last
// entry with a null code: change the constant together with the list.
struct SourceRow {
  const char* code;
  std::string_view name;  // UTF-8
};

// "??" rows are stored as they are: no name is known for those codes.
// GUF, ATF and HMD carry the names of the territories their codes stand for.
constexpr SourceRow kRows[kCountryRowCount] = {
    {"AFG", "阿富汗"}, {"ALB", "阿尔巴尼亚"}, {"DZA", "阿尔及利亚"}, {"ASM", "萨摩亚群岛"},
    {"AND", "安道尔"}, {"AGO", "安哥拉"}, {"AIA", "安圭拉岛"}, {"ATA", "南极洲"},
    {"ATG", "安提瓜和巴布达"}, {"ARG", "阿根廷"}, {"ARM", "亚美尼亚"}, {"ABW", "阿鲁巴岛"},
    {"AUS", "澳大利亚"}, {"AUT", "奥地利"}, {"AZE", "阿塞拜疆"}, {"BHS", "巴哈马"},
    {"BHR", "巴林"}, {"BGD", "孟加拉国"}, {"BRB", "巴巴多斯"}, {"BLR", "白俄罗斯"},
    {"BEL", "比利时"}, {"BLZ", "伯利兹"}, {"BEN", "贝宁"}, {"BMU", "百慕大群岛"},
    {"BTN", "不丹"}, {"BOL", "玻利维亚"}, {"BIH", "波斯尼亚和黑塞哥维纳"}, {"BWA", "博茨瓦纳"},
    {"BVT", "??"}, {"BRA", "巴西"}, {"IOT", "??"}, {"BRN", "文莱"},
    {"BGR", "保加利亚"}, {"BFA", "布基纳法索"}, {"BDI", "布隆迪"}, {"KHM", "柬埔寨"},
    {"CMR", "喀麦隆"}, {"CAN", "加拿大"}, {"CPV", "佛得角"}, {"CYM", "开曼群岛"},
    {"CAF", "中非"}, {"TCD", "乍得"}, {"CHL", "智利"}, {"CHN", "中国"},
    {"CXR", "基督岛"}, {"CCK", "??"}, {"COL", "哥伦比亚"}, {"COM", "科摩罗"},
    {"COG", "刚果"}, {"COK", "库克岛"}, {"CRI", "哥斯达黎加"}, {"CIV", "科特迪瓦"},
    {"HRV", "克罗地亚"}, {"CUB", "古巴"}, {"CYP", "塞浦路斯"}, {"CZE", "捷克"},
    {"PRK", "朝鲜"}, {"COD", "刚果(金)"}, {"DNK", "丹麦"}, {"DJI", "吉布提"},
    {"DMA", "多米尼克"}, {"DOM", "多米尼加共和国"}, {"TLS", "东帝汶"}, {"ECU", "厄瓜多尔"},
    {"EGY", "埃及"}, {"SLV", "萨尔多瓦"}, {"GNQ", "赤道几内亚"}, {"ERI", "厄尔特利亚"},
    {"EST", "爱沙尼亚"}, {"ETH", "埃塞俄比亚"}, {"FLK", "福克兰群岛"}, {"FRO", "法罗群岛"},
    {"FJI", "斐济"}, {"FIN", "芬兰"}, {"FRA", "法国"}, {"FXX", "??"},
    {"GUF", "法属圭亚那"}, {"PYF", "法属玻利尼西亚"}, {"ATF", "法属南部领地"}, {"GAB", "加蓬"},
    {"GMB", "冈比亚"}, {"GEO", "格鲁吉亚"}, {"GRN", "德国"}, {"GHA", "加纳"},
    {"GIB", "直布罗陀"}, {"GRC", "希腊"}, {"GRL", "格陵兰"}, {"GRD", "格林纳达"},
    {"GLP", "瓜德罗普岛"}, {"GUM", "关岛"}, {"GTM", "危地马拉"}, {"GIN", "几内亚"},
    {"GNB", "几内亚比绍"}, {"GUY", "圭亚那"}, {"HTI", "海地"}, {"HMD", "赫德岛和麦克唐纳群岛"},
    {"VAT", "梵蒂冈"}, {"HND", "洪都拉斯"}, {"HKG", "中国香港"}, {"HUN", "匈牙利"},
    {"ISL", "冰岛"}, {"IND", "印度"}, {"IDN", "印度尼西亚"}, {"IRN", "伊朗"},
    {"IRQ", "伊拉克"}, {"IRL", "爱尔兰"}, {"ISR", "以色列"}, {"ITA", "意大利"},
    {"JAM", "牙买加"}, {"JPN", "日本"}, {"JOR", "约旦"}, {"KAZ", "哈萨克斯坦"},
    {"KEN", "肯尼亚"}, {"KIR", "基里巴斯"}, {"KWT", "科威特"}, {"KOR", "韩国"},
    {"KGZ", "吉尔吉斯斯坦"}, {"LAO", "老挝"}, {"LVA", "拉脱维亚"}, {"LBN", "黎巴嫩"},
    {"LSO", "莱索托"}, {"LBR", "利比里亚"}, {"LBY", "利比亚"}, {"LIE", "列支敦士登"},
    {"LTU", "立陶宛"}, {"LUX", "卢森堡"}, {"MAC", "澳门"}, {"MDG", "马达加斯加"},
    {"MWI", "马拉维"}, {"MYS", "马来西亚"}, {"MDV", "马尔代夫"}, {"MLI", "马里"},
    {"MLT", "马耳他"}, {"MHL", "马绍尔群岛"}, {"MTQ", "马提尼克岛"}, {"MRT", "毛里塔尼亚"},
    {"MUS", "毛里求斯"}, {"MYT", "马约特岛"}, {"MEX", "墨西哥"}, {"FSM", "密克罗尼西亚联邦"},
    {"MCO", "摩纳哥"}, {"MNG", "蒙古"}, {"MSR", "蒙特塞拉特岛"}, {"MAR", "摩洛哥"},
    {"MOZ", "莫桑比克"}, {"MMR", "缅甸"}, {"NAM", "纳米比亚"}, {"NRU", "瑙鲁"},
    {"NPL", "尼泊尔"}, {"NLD", "荷兰"}, {"ANT", "荷属安的列斯群岛"}, {"NTZ", "无控制区"},
    {"NCL", "新喀里多尼亚"}, {"NZL", "新西兰"}, {"NIC", "尼加拉瓜"}, {"NER", "尼日尔"},
    {"NGA", "尼日利亚"}, {"NIU", "纽埃岛"}, {"NFK", "诺福克"}, {"MNP", "北马里亚纳群岛"},
    {"NOR", "挪威"}, {"OMN", "阿曼"}, {"PAK", "巴基斯坦"}, {"PLW", "帕劳群岛"},
    {"PAN", "巴拿马"}, {"PNG", "巴布几内亚"}, {"PSE", "巴勒斯坦"}, {"PRY", "巴拉圭"},
    {"PER", "秘鲁"}, {"PHL", "菲律宾"}, {"PCN", "皮特克恩岛"}, {"POL", "波兰"},
    {"PRT", "葡萄牙"}, {"PRI", "波多黎各"}, {"QAT", "卡塔尔"}, {"MDA", "摩尔多瓦"},
    {"REU", "??"}, {"ROU", "罗马尼亚"}, {"RUS", "俄罗斯"}, {"RWA", "卢旺达"},
    {"SHN", "圣海伦娜"}, {"KNA", "圣基茨和尼维斯"}, {"LCA", "圣卢西亚"}, {"SPM", "圣皮埃尔和密克隆岛"},
    {"VCT", "圣文森特和格林纳丁斯"}, {"WSM", "萨摩亚"}, {"SMR", "圣马力诺"}, {"STP", "圣多美和普林西比"},
    {"SAU", "沙特阿拉伯"}, {"SEN", "萨内加尔"}, {"SYC", "塞舌尔"}, {"SLE", "塞拉利昂"},
    {"SGP", "新加坡"}, {"SVK", "斯洛伐克"}, {"SVN", "斯洛文尼亚"}, {"SLG", "所罗门群岛"},
    {"SOM", "索马里"}, {"ZAF", "南非"}, {"SGS", "南乔治亚和南三维治岛"}, {"ESP", "西班牙"},
    {"LKA", "斯里兰卡"}, {"SDN", "苏丹"}, {"SUR", "苏里南"}, {"SJM", "斯瓦尔巴特群岛"},
    {"SWZ", "斯威士兰"}, {"SWE", "瑞典"}, {"CHE", "瑞士"}, {"SYR", "叙利亚"},
    {"TWN", "中国台湾"}, {"TJK", "塔吉克斯坦"}, {"THA", "泰国"}, {"MKD", "马其顿"},
    {"TGO", "多哥"}, {"TKL", "托克劳群岛"}, {"TON", "汤加"}, {"TTO", "特立尼达和多巴哥"},
    {"TUN", "突尼斯"}, {"TUR", "土耳其"}, {"TKM", "土库曼斯坦"}, {"TCA", "凯科斯群岛"},
    {"TUV", "图瓦卢"}, {"UGA", "乌干达"}, {"UKR", "乌克兰"}, {"ARE", "阿联酋"},
    {"GBR", "英国"}, {"GBD", "英国"}, {"GBN", "英国"}, {"GBO", "英国"},
    {"GBP", "英国"}, {"GBS", "英国"}, {"TZA", "坦桑尼亚"}, {"USA", "美国"},
    {"UMI", "??"}, {"URY", "乌拉圭"}, {"UZB", "乌兹别克斯坦"}, {"VUT", "瓦努阿图"},
    {"VAT", "梵蒂冈"}, {"VEN", "委内瑞拉"}, {"VHM", "越南"}, {"VGB", "英属岛"},
    {"VIR", "美属岛"}, {"WLF", "沃利斯岛"}, {"ESH", "西撒哈拉"}, {"YEM", "也门"},
    {"YUG", "南斯拉夫"}, {"ZMB", "赞比亚"}, {"ZWE", "津巴布韦"},
};

std::array<CountryRow, kCountryRowCount> BuildRows() {
  std::array<CountryRow, kCountryRowCount> rows{};
  for (int i = 0; i < kCountryRowCount; ++i) {
    korvan::text::CopyGbkField(rows[i].code, kCountryCodeField, kRows[i].code);
    // A hanzi takes two bytes in GBK, so the longest names here, ten characters such as the one
    // for VCT, need 20 bytes and a terminator, within the 32 of the field. Check a longer name
    // against that limit before adding it.
    korvan::text::CopyGbkField(rows[i].name, kCountryNameField, korvan::text::Gbk(kRows[i].name));
  }
  return rows;
}

}  // namespace

const CountryRow* CountryNames() {
  // A function-local static is initialised once even when several threads make the first call
  // together, and the array lives until the program ends, so pointers into it stay valid for
  // callers.
  static const std::array<CountryRow, kCountryRowCount> rows = BuildRows();
  return rows.data();
}

const char* CountryNameOfCode(const char* code) {
  const CountryRow* rows = CountryNames();
  for (int i = 0; i < kCountryRowCount; ++i) {
    // Compares exactly three bytes, so the code may stand inside a longer line without a
    // terminator: CHN followed by digits still finds CHN. Letter case counts; chn finds nothing.
    if (std::memcmp(rows[i].code, code, 3) == 0) return rows[i].name;
  }
  return nullptr;
}

}  // namespace mirrit::travel
