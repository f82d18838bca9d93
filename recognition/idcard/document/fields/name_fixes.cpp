// FixNameChars: known misreadings of name characters, one small rule each,
// in a fixed order.
#include <string>

#include "recognition/idcard/document/fields/field_assembly.h"
#include "recognition/idcard/document/fields/field_text.h"

namespace mirrit::idcard {
namespace {

// Replaces the first occurrence of `find` on a character boundary. (A
// byte-wise search would also match the second byte of one character with
// the first of the next: 唐芳 holds the bytes of 品 across its two
// characters.)
void ReplaceText(std::string& n, const char* find, const char* to) {
  const int at = FindGbk(n, find);
  if (at >= 0) n.replace(static_cast<std::size_t>(at), std::strlen(find), to);
}
void ReplaceLast(std::string& n, const char* last, const char* to) {
  if (n.size() >= 2 && HasAt(n, n.size() - 2, last)) n.replace(n.size() - 2, 2, to);
}
void ReplaceInMatch(std::string& n, const char* find, int k, const char* to) {
  const int at = FindGbk(n, find);
  if (at >= 0) PutAt(n, static_cast<std::size_t>(at) + 2 * static_cast<std::size_t>(k - 1), to);
}

void Yue(std::string& n) {
  if (StartsWith(n, G("居"))) SetChar(n, 1, G("岳"));
}
void Zhang(std::string& n) {
  if (StartsWith(n, G("弓长"))) n.replace(0, 4, G("张"));
}
void Xue(std::string& n) {
  if (StartsWith(n, G("菡"))) SetChar(n, 1, G("薛"));
}
void Guo(std::string& n) {
  if (CharIs(n, 2, G("固")) || CharIs(n, 2, G("困"))) SetChar(n, 2, G("国"));
}
// Characters of a given name past the surname's first: heavy print turns
// the 又 in 凤 into the 㐅 of 风 and fills the gap of 怡's 台 into 恰's;
// 凤 and 怡 are common in given names, 风 and 恰 all but never given.
void GivenNameLookAlikes(std::string& n) {
  for (std::size_t at = 2; at + 1 < n.size(); at += 2) {
    if (HasAt(n, at, G("风"))) n.replace(at, 2, G("凤"));
    if (HasAt(n, at, G("恰"))) n.replace(at, 2, G("怡"));
  }
}
// Surnames read as characters no surname is: the 十 of 叶 joined to its
// 口 reads 叫; the 官 of 上官 loses its roof's dot and reads 言; heavy
// print fills the 口 of 吴 into 昊's 日, turns the 讠 of 诸葛 into 渚's 氵
// and packs 孟 into 赢 (the independently drawn cards of documents 1-1000,
// where no name starts with 昊, 渚 or 赢).
void SurnameLookAlikes(std::string& n) {
  if (StartsWith(n, G("叫"))) SetChar(n, 1, G("叶"));
  if (StartsWith(n, G("上言")) && n.size() >= 6) SetChar(n, 2, G("官"));
  if (StartsWith(n, G("昊")) && n.size() >= 4) SetChar(n, 1, G("吴"));
  if (StartsWith(n, G("赢")) && n.size() >= 4) SetChar(n, 1, G("孟"));
  if (StartsWith(n, G("渚葛")) && n.size() >= 6) SetChar(n, 1, G("诸"));
}
void TwoCharacterNames(std::string& n) {
  if (n.size() != 4) return;
  ReplaceText(n, G("品"), G("晶"));
  if (StartsWith(n, G("二"))) SetChar(n, 1, G("于"));
  ReplaceLast(n, G("攻"), G("玫"));
}
void ThreeCharacterNames(std::string& n) {
  if (n.size() != 6) return;
  ReplaceText(n, G("建围"), G("建国"));
  ReplaceInMatch(n, G("仔智"), 1, G("存"));
  ReplaceInMatch(n, G("恨琨"), 1, G("悢"));
  ReplaceLast(n, G("攻"), G("玫"));
  ReplaceLast(n, G("蝎"), G("竭"));
  ReplaceInMatch(n, G("立爵"), 2, G("群"));
}

using NameRule = void (*)(std::string&);
constexpr NameRule kNameRules[] = {Yue,
                                   Zhang,
                                   Xue,
                                   Guo,
                                   GivenNameLookAlikes,
                                   SurnameLookAlikes,
                                   TwoCharacterNames,
                                   ThreeCharacterNames};

}  // namespace

void FixNameChars(IdCardFields& fields) {
  std::string n = Load(fields.name);
  if (n.size() <= 3) {
    Store(fields.name, "");
    return;
  }
  for (NameRule rule : kNameRules) rule(n);
  Store(fields.name, n);
}

}  // namespace mirrit::idcard
