/*
 * Maps short texts to the class lists that steer the classifiers. Lists are kept in function-local
 * statics and built on first call, and the two membership tests derive a flag per class from their
 * list in the same way, so no set-up call is needed. A text that does not map ends the program.
 */
#include "recognition/idcard/classifier/classifier_class_lists.h"

#include <cstdlib>

#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
using shared::ClassesOfText;

namespace {

// 樑 and 赟 are classes 6760 and 6761; 市 stands twice.
constexpr char kExtraHanziText[] =
    "丫城郑女室市州瑞条徐奕韬凯业郊樑赟彬村华刚路杨勇宇陈杭国英抚"
    "叶县镇谢宿组慈都常獐桥家德雅忠昌市姚则伟戚信凌志长金";
// Position counts here: character i gives the class of prototype i, so repeats are intended.
// Prototypes 0 and 1 both stand for "0".
constexpr char kExtraDigitText[] = "006()368879309334";
constexpr char kForcedText[] = "编刚楼路男区杨月住庄子自嵇褚桥德岱";
constexpr char kFavouredText[] =
    "柏宝别柴城春村河花家建杰靖赖磊李临楼路民木男平浦签区市寿水顺滩涂"
    "文限乡性姓艳有俞月郑镇址住庄族臧渚毅丘颖";
constexpr char kRareText[] =
    "坷炙抟洙淙潆踅埕锂镬镗链僮傻眸艟幛渖柯蜱蟑馄嫜秃鼙遒暹蛑蜾螓缸铴"
    "饧锈飙夙署嬉孀宦敌敲敕篚羹镢颉颔莒菖橱蛋粥艘办撖坶圬掌翥畲圄圊圉"
    "囡囝镟锾悫蜓旄旌旎曩褒熹璺晷";
// The rare list names the first copy of 办, not its own position.
constexpr int kRareBanCopy = 73;

std::vector<int> Classes(std::string_view text) {
  auto classes = ClassesOfText(text);
  if (!classes) std::abort();
  return *classes;
}

std::vector<int> DigitMap() {
  std::vector<int> map;
  // Maps one byte at a time, so the text may hold only single-byte characters. Entry 3, for
  // example, becomes the class of "(".
  for (const char* p = kExtraDigitText; *p; ++p) map.push_back(Classes(std::string_view(p, 1))[0]);
  return map;
}

std::vector<int> RareClasses() {
  std::vector<int> classes = Classes(kRareText);
  // The swap happens before the list is published, so IsRareClass is built from class 73 in place
  // of the character's own position.
  const int ban = ClassOfChar("办");
  for (int& c : classes)
    if (c == ban) c = kRareBanCopy;
  return classes;
}

// Membership of every class in a list, looked up once per class rather
// than searched: the hanzi classifier asks for each of its hundred-odd
// candidates.
std::vector<bool> MembershipOf(const std::vector<int>& list) {
  std::vector<bool> member(shared::kClassCount, false);
  for (int c : list)
    if (c >= 0 && c < shared::kClassCount) member[static_cast<std::size_t>(c)] = true;
  return member;
}

bool Contains(const std::vector<bool>& membership, int c) {
  // The range check lets callers ask about -1, the value for no class, and get false.
  return c >= 0 && c < shared::kClassCount && membership[static_cast<std::size_t>(c)];
}

}  // namespace

const std::vector<int>& ExtraHanziClassMap() {
  static const std::vector<int> map = Classes(kExtraHanziText);
  return map;
}

const std::vector<int>& ExtraDigitClassMap() {
  static const std::vector<int> map = DigitMap();
  return map;
}

const std::vector<int>& ForcedClassList() {
  static const std::vector<int> list = Classes(kForcedText);
  return list;
}

const std::vector<int>& FavouredClassList() {
  static const std::vector<int> list = Classes(kFavouredText);
  return list;
}

const std::vector<int>& RareClassList() {
  static const std::vector<int> list = RareClasses();
  return list;
}

bool IsFavouredClass(int c) {
  // Calling the accessor here builds the list first if nobody has asked for it yet.
  static const std::vector<bool> membership = MembershipOf(FavouredClassList());
  return Contains(membership, c);
}

bool IsRareClass(int c) {
  static const std::vector<bool> membership = MembershipOf(RareClassList());
  return Contains(membership, c);
}

int ClassOfChar(const char* utf8) {
  const std::vector<int> classes = Classes(utf8);
  // Both an empty text and one of several characters abort. The text is mapped anew on each call,
  // as nothing is cached here.
  if (classes.size() != 1) std::abort();
  return classes[0];
}

}  // namespace mirrit::idcard
