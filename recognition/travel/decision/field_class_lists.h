// Class lists of the field rules: the hanzi classes of the mixed classifier
// that the rules treat apart, and the pre-pass characters that keep a cell
// on the hanzi path. A hanzi class below 6722 is the ID-card engine's class
// of the same number (its class-code table), so each entry names its
// character; entries without one are classes above that table or the empty
// class 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace mirrit::travel {

struct FieldListClass {
  int16_t cls;
  const char* utf8;  // the character of the class, "" when it has none here
};

// Classes a single reading of a fragment is never accepted as.
inline constexpr FieldListClass kClassListL30[] = {
    {3330, "由"}, {1660, "吝"}, {5100, "孑"}, {3040, "辛"}, {2115, "菩"}, {3279, "音"}, {4640, "彳"}, {1603, "力"},
    {2120, "普"}, {1176, "佳"}, {3057, "幸"}, {3759, "廿"}, {437, "崔"},  {2241, "丘"}, {3762, "亘"}, {1240, "匠"},
    {2881, "无"}, {4530, "嗨"}, {2990, "享"}, {803, "冈"},  {3696, "卓"}, {825, "戈"},  {4049, "刍"}, {2919, "夕"},
    {4064, "厶"}, {1467, "口"}, {280, "昌"},  {2855, "文"}, {3768, "匕"}, {302, "车"},
};

// Merged readings of four and three fragments.
inline constexpr FieldListClass kClassListL19[] = {
    {3238, "宜"}, {3594, "址"}, {3409, "院"}, {3117, "寻"}, {574, "东"},  {3331, "邮"}, {1328, "经"},
    {3149, "研"}, {2491, "市"}, {1822, "门"}, {814, "高"},  {1407, "军"}, {1049, "话"}, {1298, "巾"},
    {2770, "屯"}, {3400, "员"}, {196, "博"},  {325, "程"},  {3185, "阳"},
};

inline constexpr FieldListClass kClassListL47[] = {
    {140, "毕"},  {386, "传"},  {432, "促"},  {574, "东"},  {2249, "区"}, {1580, "理"}, {1049, "话"}, {768, "副"},
    {1047, "划"}, {1324, "京"}, {3594, "址"}, {2010, "排"}, {3204, "药"}, {3185, "阳"}, {3122, "训"}, {3050, "兴"},
    {3118, "驯"}, {3581, "知"}, {1275, "街"}, {976, "号"},  {1298, "巾"}, {901, "关"},  {849, "工"},  {2348, "三"},
    {1040, "户"}, {3725, "总"}, {2669, "唐"}, {395, "创"},  {1191, "监"}, {2465, "识"}, {303, "扯"},  {2497, "手"},
    {3547, "真"}, {2567, "司"}, {3632, "州"}, {3942, "诂"}, {1926, "南"}, {2458, "石"}, {4878, "浞"}, {325, "程"},
    {1029, "胡"}, {3011, "肖"}, {3183, "羊"}, {2915, "息"}, {162, "卞"},  {2256, "取"}, {2393, "商"},
};

inline constexpr FieldListClass kClassListL11[] = {
    {722, "丰"}, {3399, "园"}, {1182, "甲"}, {3759, "廿"}, {3547, "真"}, {1655, "邻"},
    {75, "办"},  {3336, "酉"}, {1111, "活"}, {1298, "巾"}, {3570, "正"},
};

inline constexpr FieldListClass kClassListL51[] = {
    {101, "报"},  {133, "比"},  {404, "唇"},  {540, "电"},  {772, "傅"},  {386, "传"},  {1162, "济"}, {1682, "刘"},
    {3096, "轩"}, {3331, "邮"}, {1165, "计"}, {546, "淀"},  {1011, "鸿"}, {1123, "机"}, {2421, "设"}, {3600, "纸"},
    {3003, "销"}, {525, "地"},  {3547, "真"}, {1424, "刊"}, {282, "场"},  {1324, "京"}, {1580, "理"}, {1111, "活"},
    {1134, "姬"}, {942, "海"},  {1931, "脑"}, {1872, "明"}, {886, "股"},  {3340, "佑"}, {2948, "厦"}, {387, "船"},
    {3213, "也"}, {659, "发"},  {2332, "软"}, {4034, "郜"}, {2848, "谓"}, {3574, "郑"}, {2994, "像"}, {3305, "影"},
    {1594, "利"}, {2742, "捅"}, {810, "港"},  {3396, "原"}, {3055, "行"}, {7956, ""},   {3645, "株"}, {652, "儿"},
    {745, "辐"},  {1958, "娘"}, {2056, "朋"},
};

inline constexpr FieldListClass kClassListL40[] = {
    {1199, "艰"}, {3216, "业"}, {1049, "话"}, {1182, "甲"}, {3547, "真"}, {1571, "冷"}, {1714, "路"}, {1682, "刘"},
    {4112, "埸"}, {2427, "深"}, {9240, ""},   {718, "份"},  {3544, "浙"}, {723, "封"},  {2616, "孙"}, {1939, "能"},
    {574, "东"},  {2249, "区"}, {6796, ""},   {2934, "系"}, {2888, "五"}, {1102, "诲"}, {3149, "研"}, {751, "服"},
    {3522, "胀"}, {5262, "枧"}, {916, "圭"},  {1960, "鸟"}, {1328, "经"}, {3759, "廿"}, {942, "海"},  {1298, "巾"},
    {3727, "邹"}, {4821, "阙"}, {6542, "霆"}, {3044, "信"}, {1781, "满"}, {1589, "丽"}, {3055, "行"}, {786, "该"},
};

// Pair readings the hanzi default accepts; the last four entries are the
// empty class 0.
inline constexpr FieldListClass kClassListL37[] = {
    {110, "北"},  {218, "部"},  {386, "传"},  {692, "访"},  {751, "服"},  {886, "股"},  {1047, "划"}, {1048, "化"},
    {1687, "龙"}, {2567, "司"}, {2639, "台"}, {3043, "心"}, {3547, "真"}, {3594, "址"}, {3632, "州"}, {3123, "讯"},
    {3185, "阳"}, {1298, "巾"}, {2427, "深"}, {1690, "笼"}, {1162, "济"}, {157, "编"},  {2794, "湾"}, {482, "淡"},
    {3041, "新"}, {2975, "限"}, {444, "村"},  {1447, "科"}, {2986, "祥"}, {6788, ""},   {1306, "锦"}, {906, "馆"},
    {162, "卞"},  {0, ""},      {0, ""},      {0, ""},      {0, ""},
};

// Latin pre-pass characters of the Latin-path rules.
inline constexpr char kLatinListL14[] = {'1', '|', 'J', 'E', 'P', 'I', '4', 'H', '{', 'B', '5', 'T', 'R', '>'};
inline constexpr char kLatinListL21[] = {'I', '1', '|', '/', 'P', '.', '[', 'B', ';', ')', '-',
                                         '8', 'D', 'F', 'J', '}', '7', '6', '2', '4', '9'};

// A pre-pass character code: an ASCII byte, or a GBK character with its
// lead byte in the low half.
constexpr int16_t GbkCharCode(uint8_t lead, uint8_t trail) { return static_cast<int16_t>(lead | trail << 8); }

struct FieldPunctuation {
  int16_t code;
  const char* utf8;
};

// Pre-pass characters that keep a cell on the hanzi path although the
// pre-pass read it as Latin.
inline constexpr FieldPunctuation kFieldPunctuation[] = {
    {GbkCharCode(0xA1, 0xBF), "】"},
    {GbkCharCode(0xA1, 0xDE), "∞"},
    {GbkCharCode(0xA1, 0xA2), "、"},
    {GbkCharCode(0xA1, 0xC0), "±"},
    {GbkCharCode(0xA1, 0xCA), "∈"},
    {GbkCharCode(0xA1, 0xA9), "々"},
    {'.', "."},
    {GbkCharCode(0xA1, 0xAE), "‘"},
    {GbkCharCode(0xA1, 0xF8), "▲"},
    {GbkCharCode(0xA1, 0xC2), "÷"},
    {GbkCharCode(0xA1, 0xEC), "§"},
    {GbkCharCode(0xA1, 0xF7), "△"},
    {',', ","},
    {'L', "L"},
    {GbkCharCode(0xA1, 0xAD), "…"},
    {GbkCharCode(0xA1, 0xEF), "★"},
    {'B', "B"},
};

constexpr bool InClassList(std::span<const FieldListClass> list, int cls) {
  return std::any_of(list.begin(), list.end(), [cls](const FieldListClass& e) { return e.cls == cls; });
}

constexpr bool InLatinList(std::span<const char> list, int ch) {
  return std::any_of(list.begin(), list.end(), [ch](char e) { return e == ch; });
}

constexpr bool IsFieldPunctuation(int code) {
  return std::any_of(std::begin(kFieldPunctuation), std::end(kFieldPunctuation),
                     [code](const FieldPunctuation& p) { return p.code == static_cast<int16_t>(code); });
}

}  // namespace mirrit::travel
