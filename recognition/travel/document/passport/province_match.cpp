// Places of birth and issue matched to the province list: a misread place
// takes the province whose hanzi and pinyin lie nearest what was read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/document/passport/letter_edits.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/passport/province_names.h"

namespace mirrit::travel {
namespace {

// Slots of the page column that hold the places.
constexpr int kBirthPlaceHanzi = 7, kBirthPlaceLatin = 8, kIssuePlaceHanzi = 10, kIssuePlaceLatin = 11;

// The province a misread place stands for: the one whose hanzi begin the
// read hanzi longest (or, of as many hanzi, hold most of them in place)
// and whose pinyin lies closest to the read Latin (at most a quarter of
// its letters off), when no other scores as well; of those that do, the
// one whose pinyin lies nearest the read Latin however far (江 of 江苏 and
// 江西 with "II GS"); -1 when none is nearer than the others. The place a
// page answers (`by_letters_held`) is told among those by how many of the
// read letters each pinyin holds in their order instead, not by the edits
// a longer pinyin adds: "II GS" holds I, G and S of JIANGSU and two of
// JIANGXI, but 山 with "IG" (山东/SHANDONG) holds one letter of SHANDONG
// and one of SHANXI and tells neither, where SHANXI lies two edits nearer
// for being shorter. Whether a reading leans to a place at all (which
// value reads as one, which reading of it passes furthest) keeps the
// edits: there a place is not answered yet.
// The letters of a place read with no hanzi at all are its hanzi misread
// as Latin ("98 ANHU1" of 安徽/ANHUI) before its pinyin: the pinyin is
// measured against the read letters' end, their lead dropped.
int PinyinEdits(const std::string& latin, const std::string& pinyin, bool hanzi_read) {
  int edits = LetterEdits(latin, pinyin);
  if (hanzi_read) return edits;
  for (std::size_t lead = 1; lead < latin.size(); ++lead)
    edits = std::min(edits, LetterEdits(latin.substr(lead), pinyin));
  return edits;
}

// How many of the read letters a pinyin holds in their order (the longest
// common subsequence).
int LettersHeld(const std::string& latin, const std::string& pinyin) {
  std::vector<int> row(pinyin.size() + 1, 0), next(pinyin.size() + 1, 0);
  for (char letter : latin) {
    for (std::size_t j = 0; j < pinyin.size(); ++j)
      next[j + 1] = letter == pinyin[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
    std::swap(row, next);
  }
  return row.back();
}

// Above any count of letters held: a pinyin near the read Latin.
constexpr int kNearLatinTells = 1000;

int NearestProvince(const char* hanzi, const char* latin, bool by_letters_held) {
  const ProvinceName* rows = ProvinceNames();
  const bool hanzi_read = hanzi[0] != '\0' && hanzi[0] != '?';
  int best = -1, best_score = 0, best_tells = 0, ties = 0;
  for (int i = 0; i < kProvinceCount; ++i) {
    const std::string chinese = rows[i].chinese, pinyin = rows[i].pinyin;
    int common = 0;  // leading hanzi in common
    while (static_cast<std::size_t>(common * 2 + 1) < chinese.size() &&
           std::strncmp(hanzi + common * 2, chinese.c_str() + common * 2, 2) == 0 &&
           std::strlen(hanzi) >= static_cast<std::size_t>(common * 2 + 2))
      ++common;
    // Of as many hanzi, those in the same places count too: the first one
    // misread (贵州 read 贽州) leaves the others.
    if (std::strlen(hanzi) == chinese.size()) {
      int same = 0;
      for (std::size_t k = 0; k + 1 < chinese.size(); k += 2) same += std::strncmp(hanzi + k, chinese.c_str() + k, 2) == 0;
      common = std::max(common, same);
    }
    const bool latin_read = latin[0] != '\0' && latin[0] != '?';
    const int distance = latin_read ? PinyinEdits(latin, pinyin, hanzi_read) : 99;
    const bool latin_near = distance * 4 <= static_cast<int>(pinyin.size());
    if (common == 0 && !latin_near) continue;
    const int score = 4 * common + (latin_near ? 3 * static_cast<int>(pinyin.size()) - 4 * distance : 0);
    // A pinyin near the read Latin tells more than any held letters.
    const int tells = latin_near        ? kNearLatinTells - distance
                      : !latin_read     ? 0
                      : by_letters_held ? LettersHeld(latin, pinyin)
                                        : kNearLatinTells - distance;
    if (score > best_score || (score == best_score && tells > best_tells)) {
      best = i;
      best_score = score;
      best_tells = tells;
      ties = 0;
    } else if (score == best_score && tells == best_tells) {
      ++ties;
    }
  }
  return ties == 0 ? best : -1;
}

// A place's read Latin measured as letters: the serif capitals read as
// digits ("8881" of HEBEI) are far from every pinyin as they are; a
// blank is no letter (a province's pinyin holds none: heavy serif print
// breaks an H into "S IANXI"); a hanzi stands for one letter read as
// none (the serif I of GUANGXI read 量) and matches no pinyin's letter.
std::string PlaceLetters(const char* latin) {
  std::string letters;
  for (const char* p = latin; *p != '\0'; ++p) {
    const auto ch = static_cast<uint8_t>(*p);
    if (ch == ' ') continue;
    if (ch >= 0x80) {
      letters += '*';
      if (p[1] != '\0') ++p;  // the trail byte
      continue;
    }
    letters += *p;
  }
  DigitsToLetters(letters.data());
  return letters;
}

}  // namespace

int ProvinceNearestRead(const std::string& text) {
  std::string hanzi, latin;
  std::size_t k = 0;
  for (; k + 1 < text.size() && static_cast<uint8_t>(text[k]) >= 0x80; k += 2) hanzi.append(text, k, 2);
  if (k < text.size() && text[k] == '/') ++k;
  latin = text.substr(k);
  return NearestProvince(hanzi.c_str(), PlaceLetters(latin.c_str()).c_str(), false);
}

void MatchProvinceNames(TravelDocSlots* slots) {
  const ProvinceName* rows = ProvinceNames();
  for (auto [hanzi_slot, latin_slot] : {std::pair{kBirthPlaceHanzi, kBirthPlaceLatin},
                                        std::pair{kIssuePlaceHanzi, kIssuePlaceLatin}}) {
    char* hanzi = slots->slot[hanzi_slot].text;
    char* latin = slots->slot[latin_slot].text;
    if (HasNonChineseText(hanzi)) std::strcpy(hanzi, "?");
    // A pinyin that alone does not tell its province (SHAANXI and SHANXI
    // differ by a letter a reading can double or lose) leaves hanzi read
    // as none to the nearest province (陕/SHAANXI of 陕西, its 西 lost);
    // with no hanzi read it stays as read.
    const bool hanzi_read = hanzi[0] != '\0' && hanzi[0] != '?';
    bool exact = false;
    for (int i = 0; i < kProvinceCount; ++i)
      exact = exact || std::strcmp(hanzi, rows[i].chinese) == 0 ||
              ((rows[i].from_pinyin || !hanzi_read) && std::strcmp(latin, rows[i].pinyin) == 0);
    const int nearest = exact ? -1 : NearestProvince(hanzi, PlaceLetters(latin).c_str(), true);
    if (nearest >= 0) {
      std::strcpy(hanzi, rows[nearest].chinese);
      std::strcpy(latin, rows[nearest].pinyin);
      continue;
    }
    for (int i = 0; i < kProvinceCount; ++i)
      if (std::strcmp(hanzi, rows[i].chinese) == 0) {
        std::strcpy(latin, rows[i].pinyin);
        break;
      }
    for (int i = 0; i < kProvinceCount; ++i)
      if (rows[i].from_pinyin && std::strcmp(latin, rows[i].pinyin) == 0) {
        std::strcpy(hanzi, rows[i].chinese);
        break;
      }
  }
}

}  // namespace mirrit::travel
