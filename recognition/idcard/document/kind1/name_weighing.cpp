#include "recognition/idcard/document/kind1/name_weighing.h"

#include <cstdint>

#include "recognition/idcard/postprocess/builtin_texts.h"
#include "recognition/idcard/postprocess/surname_weighing.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/common_given_name_hanzi.h"

namespace mirrit::idcard {
namespace {

// A name of four hanzi all but always starts with a two-character surname.
constexpr int kCompoundSurnameHanzi = 4;

// How many of the first cell's next candidates may stand for a surname
// the cell was not read as (the newer front weighs as many).
constexpr int kSurnameAlternatives = 3;

// The class of two GBK bytes; -1 when none holds them.
int ClassOfBytes(const char* gbk) {
  const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[0]) |
                                               (static_cast<unsigned char>(gbk[1]) << 8));
  return code == 0 ? -1 : shared::ClassOfCode(code);
}

const char* Alternative(const CardLineRecord& l, int k, int a) {
  return &l.line.alternatives[static_cast<std::size_t>(2 * (kCellAlternatives * k + a))];
}

bool CommonInGivenNames(int cls) { return TextHoldsClass(shared::CommonGivenNameHanzi(), cls); }

}  // namespace

std::string WeighedName(const CardLineRecord& l, int first) {
  if (!l.Has(first)) return {};
  std::string name = l.Text().substr(2 * static_cast<std::size_t>(first));
  const int cells = l.Cells() - first;
  if (cells < 2 || first + cells > kMaxLineCharacters) return name;
  for (int k = first; k < first + cells; ++k)
    if (!l.Wide(k)) return name;
  const auto put = [&](int k, const char* gbk) {
    name.replace(2 * static_cast<std::size_t>(k - first), 2, gbk, 2);
  };
  int surname = ClassOfBytes(l.Text().c_str() + 2 * first);
  int second = ClassOfBytes(name.c_str() + 2);
  // A first cell read as a hanzi that no surname is (吕 read 昌, 吕 the
  // next candidate) takes the first of its next candidates that may be one
  // beside the cell after it.
  if (surname >= 0 && !IsSurnameClass(surname)) {
    for (int a = 0; a < kSurnameAlternatives; ++a) {
      const int cls = ClassOfBytes(Alternative(l, first, a));
      if (cls >= 0 && CandidateMayBeSurname(cls, second)) {
        put(first, Alternative(l, first, a));
        surname = cls;
        break;
      }
    }
  }
  // The second cell completes a two-character surname with its next candidates.
  if (cells == kCompoundSurnameHanzi && !SpellsCompoundSurname(surname, second)) {
    for (int a = 0; a < kCellAlternatives; ++a) {
      const int cls = ClassOfBytes(Alternative(l, first + 1, a));
      if (cls >= 0 && SpellsCompoundSurname(surname, cls)) {
        put(first + 1, Alternative(l, first + 1, a));
        second = cls;
        break;
      }
    }
  }
  // Or the first cell begins it with one of its next candidates (皇甫 read
  // 童甫).
  if (cells == kCompoundSurnameHanzi && !SpellsCompoundSurname(surname, second)) {
    for (int a = 0; a < kCellAlternatives; ++a) {
      const int cls = ClassOfBytes(Alternative(l, first, a));
      if (cls >= 0 && SpellsCompoundSurname(cls, second)) {
        put(first, Alternative(l, first, a));
        surname = cls;
        break;
      }
    }
  }
  // A given name's hanzi rare in given names takes the first of its next
  // candidates that is common in them (目 read for 国, 国 the third): the
  // kind-1 line keeps no distances, so the candidates' order alone weighs.
  const int given = SpellsCompoundSurname(surname, second) ? 2 : 1;
  for (int k = first + given; k < first + cells; ++k) {
    const int read = ClassOfBytes(name.c_str() + 2 * (k - first));
    if (read < 0 || CommonInGivenNames(read)) continue;
    for (int a = 0; a < kCellAlternatives; ++a) {
      const int next = ClassOfBytes(Alternative(l, k, a));
      if (next < 0 || !CommonInGivenNames(next)) continue;
      put(k, Alternative(l, k, a));
      break;
    }
  }
  return name;
}

}  // namespace mirrit::idcard
