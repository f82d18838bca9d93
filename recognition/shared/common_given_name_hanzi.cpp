// The list holds hanzi frequent in the given names of people born from
// the 1930s on: virtues, nature, seasons and jewels, and the newer names'
// 梓, 涵, 睿, 萱. It leaves out the look-alikes the classifier takes for
// them (肛, 颍, 篱, 挚, 甄, 蠢, 蹇) and hanzi mostly met as surnames.
#include "recognition/shared/common_given_name_hanzi.h"

#include <string>

#include "common/text/gbk.h"

namespace mirrit::shared {
namespace {

// clang-format off
constexpr char kCommonGivenNameHanzi[] =
    "爱安翱柏邦宝贝本碧彪彬斌滨宾兵冰秉炳波博泊才财彩灿草昌常长畅超朝潮辰晨成程澄诚承"
    "池驰赤崇楚川春淳纯慈聪翠达丹旦德登笛蝶鼎定东冬栋端娥恩发法帆凡芳方菲飞芬丰枫峰锋"
    "风凤福甫赋富刚钢高歌戈格功宫谷冠观光广桂贵国果海涵寒函翰汉航豪浩荷和河赫鹤贺衡恒"
    "虹鸿洪宏弘红湖虎花华怀欢环焕凰辉徽慧卉惠火吉嘉佳家加坚简健建江娇杰捷洁金锦谨进晋"
    "劲晶精经景静靖久驹菊鹃娟钧军峻俊竣浚骏楷凯康柯科可克空宽魁坤昆蓝兰澜乐雷蕾磊礼莉"
    "荔丽励利俐立力联莲廉梁良亮琳林霖玲伶羚凌灵岭柳龙露路禄萝迈蔓曼漫茂梅美媚萌檬梦绵"
    "勉苗民敏明鸣铭墨慕木牧穆娜纳南男能妮霓年念柠凝宁暖诺鸥佩沛朋鹏飘萍平朴普奇旗起谦"
    "前蔷强巧钦琴勤芹沁青清晴情庆琼秋曲泉群然冉仁韧日蓉荣容柔茹蕊瑞锐润若赛森莎珊杉山"
    "善尚少绍生升盛胜诗石时实守寿舒淑书曙树帅霜爽顺硕烁斯思松颂宋素泰涛桃腾天田甜庭通"
    "桐瞳彤童完宛婉旺望威巍维伟蔚卫文稳武舞熙西晰希溪汐习喜霞贤羡宪香湘翔祥向萧霄晓小"
    "孝笑欣新心信星兴幸杏雄修秀旭轩宣旋学雪勋训迅雅亚研岩延炎艳燕砚雁彦扬洋阳瑶尧耀叶"
    "一依伊颐仪宜艺易逸亦意毅忆义益谊译翼茵音银寅英樱鹰莹赢盈影颖映咏永勇优由有友佑雨"
    "宇语羽玉郁育裕渊元园源缘远苑越跃月悦阅云允运蕴韵赞泽增展占湛章彰昭照哲珍真贞震振"
    "镇征正政芝知植志致智中忠钟仲舟州洲宙珠竹柱助壮卓资姿紫子自宗祖尊作毓倩谕馨懿芊芸"
    "芷芮苒苓茜茗莞莺菁萱蓁蓓蕙薇奕岚峥嵘怡沐泓淇滢潇潼瀚宸骞寰妍姗娅姣娴婧婕婵媛婷嫣"
    "驿骁骅绮玮玟珏珂琪瑛琦琨琰琬琛瑜瑗瑭瑾璇璋璞璐韬桦梓楠榕槿昊昕昱晟晖晗暄曜曦斐炜"
    "烨煜熠淼睿钊钰铠铮锴馥皓鸾鹂鹭翊筱箫羿翎雯霆霏鑫麟";

constexpr char kCoreGivenNameHanzi[] =
    "斌波超晨成春丹德东芳飞峰凤福刚光桂国海涵浩鸿宏红华辉慧佳家健建杰洁金静娟军俊凯兰磊丽利立亮琳"
    "林玲龙梅美民敏明鹏萍平强青清秋荣山生胜淑思涛伟文霞祥晓欣新兴秀学雪艳燕义英颖永勇雨宇玉云珍振"
    "正志中忠子萱婷鑫";
// clang-format on

}  // namespace

std::string_view CommonGivenNameHanzi() {
  static const std::string list = korvan::text::Gbk(kCommonGivenNameHanzi);
  return list;
}

std::string_view CoreGivenNameHanzi() {
  static const std::string list = korvan::text::Gbk(kCoreGivenNameHanzi);
  return list;
}

}  // namespace mirrit::shared
