// The address rule that reads the commonest street, road and estate names
// whole where heavy print turned one of their two characters into a
// look-alike.
#include "recognition/idcard/document/newcard/new_front_internal.h"

#include <cstddef>
#include <string>

#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/postprocess/glyph_likeness.h"

namespace mirrit::idcard::new_front {

namespace {

// The names the country gives most of its streets, roads and estates. The
// place list ends at the village, so nothing else weighs these.
constexpr const char* kStreetNames[] = {"人民", "解放", "建设", "中山", "和平", "胜利", "文化", "友谊", "光明",
                                        "新华", "长江", "黄河", "东风", "朝阳", "青年", "幸福", "振兴", "团结",
                                        "红旗", "前进", "向阳", "民主", "工农", "复兴", "建国", "跃进", "新兴",
                                        "繁荣", "育才", "健康", "红星", "东方", "利民", "兴华", "滨河", "站前"};

// What follows such a name. 街 before 道 is a subdistrict's 街道, named
// after anything (东凤街道), and is no street's word.
constexpr const char* kOneCellEnds[] = {"路", "街", "巷", "村"};
constexpr const char* kTwoCellEnds[] = {"小区", "社区", "大街", "大道", "新村", "花园"};

bool IsHanziCell(const AddressCell& c) { return c.text.size() == 2 && static_cast<unsigned char>(c.text[0]) >= 0x80; }

bool CellsRead(const AddressCells& a, std::size_t j, const char* gbk, std::size_t count) {
  if (j + count > a.size()) return false;
  for (std::size_t k = 0; k < count; ++k)
    if (a[j + k].text.compare(0, 2, gbk + 2 * k, 2) != 0) return false;
  return true;
}

bool StreetWordAt(const AddressCells& a, std::size_t j) {
  for (const char* w : kTwoCellEnds)
    if (CellsRead(a, j, G(w), 2)) return true;
  for (const char* w : kOneCellEnds)
    if (CellsRead(a, j, G(w), 1)) return !(CellsRead(a, j, G("街道"), 2));
  return false;
}

bool IsStreetName(const AddressCells& a, std::size_t j) {
  for (const char* name : kStreetNames)
    if (CellsRead(a, j, G(name), 2)) return true;
  return false;
}

}  // namespace

// Of the commonest names before a street's, road's or estate's word, the
// one whose other character the cells read as printed, where the glyph of
// the cell read otherwise lies at most kMaxLookAlikePercent farther from
// its character than from the one read (幸福小区 read 幸摇小区, 团结街 read
// 疆结街, 振兴路 read 扳兴路: 7-34 % farther on the tuning fronts, names read
// as printed 129 % and more from any other of these). The nearest name
// stands; two as near, a pair read as a listed name, or a cell without its
// glyph leave the cells as read.
void CommonStreetNames(AddressCells& a) {
  for (std::size_t j = 0; j + 2 < a.size(); ++j) {
    if (!IsHanziCell(a[j]) || !IsHanziCell(a[j + 1]) || !StreetWordAt(a, j + 2) || IsStreetName(a, j)) continue;
    const char* best = nullptr;
    std::size_t best_cell = 0;
    int best_farther = 0;
    bool tie = false;
    for (const char* name : kStreetNames) {
      const char* gbk = G(name);
      const bool first = CellsRead(a, j, gbk, 1), second = CellsRead(a, j + 1, gbk + 2, 1);
      if (first == second) continue;
      const std::size_t k = first ? 1 : 0;
      const AddressCell& c = a[j + k];
      if (c.glyph == nullptr) continue;
      const int farther =
          ModelGlyphLikeness().PercentFarther(PlaceCell{c.text, {}, *c.glyph, true}, std::string(gbk + 2 * k, 2));
      if (farther < 0 || farther > kMaxLookAlikePercent || (best != nullptr && farther > best_farther)) continue;
      tie = best != nullptr && farther == best_farther;
      if (tie) continue;
      best = gbk;
      best_cell = k;
      best_farther = farther;
    }
    if (best != nullptr && !tie) a[j + best_cell].text.assign(best + 2 * best_cell, 2);
  }
}

}  // namespace mirrit::idcard::new_front
