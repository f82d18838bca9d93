#include "recognition/idcard/document/kind1/name_weighing.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "recognition/idcard/classifier/hanzi_classifier.h"
#include "recognition/idcard/postprocess/builtin_texts.h"
#include "recognition/idcard/postprocess/surname_weighing.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"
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

const shared::GlyphVector* GlyphOf(const CardLineRecord& l, int k) {
  const auto at = static_cast<std::size_t>(k);
  return k >= 0 && k < kMaxLineCharacters && l.line.has_glyph[at] ? &l.line.glyphs[at] : nullptr;
}

// Which of cell k's next candidates may stand for a surname beside the
// cell after it (`next`): the one its glyph lies nearest as surnames are
// weighed (SurnameOrder: 龙 read 坨 with 尼 before it among the
// candidates), the first by their order where the cell has no glyph; -1
// for none.
int SurnameAlternative(const CardLineRecord& l, int k, int next) {
  const shared::GlyphVector* glyph = GlyphOf(l, k);
  int best = -1, best_order = 0;
  for (int a = 0; a < kSurnameAlternatives; ++a) {
    const int cls = ClassOfBytes(Alternative(l, k, a));
    if (cls < 0 || !CandidateMayBeSurname(cls, next)) continue;
    if (glyph == nullptr) return a;
    const int order = SurnameOrder(cls, HanziClassDistance(*glyph, cls));
    if (best < 0 || order < best_order) {
      best = a;
      best_order = order;
    }
  }
  return best;
}

// The classes of the hanzi common in given names.
const std::vector<int>& CommonGivenNameClasses() {
  static const std::vector<int> classes = [] {
    std::vector<int> out;
    const std::string_view list = shared::CommonGivenNameHanzi();
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
      const int cls = ClassOfBytes(list.data() + i);
      if (shared::IsHanziClass(cls)) out.push_back(cls);
    }
    return out;
  }();
  return classes;
}

// The hanzi common in given names that cell k's glyph lies nearer than
// the rare one read (`read`), the nearest of them; -1 for none or without
// a glyph. The classifier ranks only the classes its coarse passes keep,
// and a common hanzi can fall out there: 艳 lay at 10877 from a glyph read
// 陋 at 15836, and was none of its candidates.
int NearerCommonGivenName(const CardLineRecord& l, int k, int read) {
  const shared::GlyphVector* glyph = GlyphOf(l, k);
  if (glyph == nullptr || !shared::IsHanziClass(read)) return -1;
  int best = -1, best_distance = HanziClassDistance(*glyph, read);
  for (int cls : CommonGivenNameClasses()) {
    const int d = HanziClassDistance(*glyph, cls);
    if (d < best_distance) {
      best = cls;
      best_distance = d;
    }
  }
  return best;
}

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
  // next candidate) takes the one of its next candidates that may be one
  // beside the cell after it.
  if (surname >= 0 && !IsSurnameClass(surname)) {
    const int a = SurnameAlternative(l, first, second);
    if (a >= 0) {
      put(first, Alternative(l, first, a));
      surname = ClassOfBytes(Alternative(l, first, a));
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
    bool taken = false;
    for (int a = 0; a < kCellAlternatives && !taken; ++a) {
      const int next = ClassOfBytes(Alternative(l, k, a));
      if (next < 0 || !CommonInGivenNames(next)) continue;
      put(k, Alternative(l, k, a));
      taken = true;
    }
    // Else the common hanzi its glyph lies nearer than the one read.
    const int nearer = taken ? -1 : NearerCommonGivenName(l, k, read);
    if (nearer >= 0) put(k, shared::ClassText(nearer).c_str());
  }
  return name;
}

}  // namespace mirrit::idcard
