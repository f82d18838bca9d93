/*
 * Finds the first table row matching a code line's opening characters and lends out its two texts.
 * The rows are converted to GBK together on the first match, then shared by all later calls under
 * the same row index.
 */
#include "recognition/travel/document/document_kinds.h"

#include <string>

#include "common/text/gbk.h"

namespace mirrit::travel {
namespace {

struct KindRow {
  char first;
  char second;  // 0: any second character
  const char* kind;
  const char* subkind;
};

constexpr KindRow kKinds[] = {
    {'P', 0, "普通护照", "护照页"},         {'V', 'C', "普通签证", "乘务"}, {'V', 'D', "普通签证", "定居"},
    {'V', 'E', "普通签证", "特区旅游"},     {'V', 'F', "普通签证", "访问"}, {'V', 'G', "普通签证", "过境"},
    {'V', 'J', "普通签证", "常住记者"},     {'V', 'L', "普通签证", "旅游"}, {'V', 'M', "互免签证", "免办"},
    {'V', 'P', "普通签证", "临时来华记者"}, {'V', 'T', "普通签证", "团体"}, {'V', 'U', "公务签证", "公务"},
    {'V', 'W', "外交签证", "外交"},         {'V', 'X', "普通签证", "学习"}, {'V', 'Y', "礼遇签证", "礼遇"},
    {'V', 'Z', "普通签证", "职业"},         {'V', 'Q', "普通签证", "其他"}, {'R', '<', "普通签证", "居留许可"},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

struct GbkKind {
  std::string kind;
  std::string subkind;
};

const GbkKind* GbkKinds() {
  // A function-local static is initialised once even when threads race here; the array is never
  // freed, so pointers already handed out stay valid until the process ends.
  static const auto* table = [] {
    auto* t = new GbkKind[kKindCount];
    for (int i = 0; i < kKindCount; ++i) {
      t[i] = {korvan::text::Gbk(kKinds[i].kind), korvan::text::Gbk(kKinds[i].subkind)};
    }
    return t;
  }();
  return table;
}

}  // namespace

bool DocumentKindOfCodeLine(const char* line, DocumentKindTexts* texts) {
  if (line == nullptr || line[0] == '\0') return false;
  for (int i = 0; i < kKindCount; ++i) {
    const KindRow& row = kKinds[i];
    if (line[0] != row.first) continue;
    // With line[0] non-zero, line[1] is at worst the terminator: "P" alone still matches, "V"
    // alone matches no row.
    if (row.second != 0 && line[1] != row.second) continue;
    texts->kind = GbkKinds()[i].kind.c_str();
    texts->subkind = GbkKinds()[i].subkind.c_str();
    return true;
  }
  return false;
}

}  // namespace mirrit::travel
