#include "recognition/idcard/document/newcard/branch_office.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/authority_office.h"

namespace mirrit::idcard {

namespace {

// The fewest characters of a branch's district that, read whole before the
// line's end, name the branch whose 分局 was lost.
constexpr int kMinCutBranch = 4;
// The fewest characters of a district read but for one hanzi that name
// the listed one (two-character districts one character apart are many:
// 鼓楼 and 钟楼).
constexpr int kMinNearDistrict = 6;

int CharacterCount(const std::string& gbk) { return static_cast<int>(gbk.size() / 2); }

bool EndsWith(std::string_view s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The one listed district of `districts` that begins with `read` and is
// longer, in the form a branch prints it (without its 区: 开发分局), else
// empty (none, or several).
std::optional<std::string> OneDistrictBeginningWith(const std::vector<std::string>& districts,
                                                    const std::string& read) {
  static const std::string qu = korvan::text::Gbk("区");
  std::optional<std::string> found;
  for (const std::string& d : districts) {
    if (d.size() <= read.size() || d.compare(0, read.size(), read) != 0 || EndsWith(d, qu)) continue;
    if (found && *found != d) return std::nullopt;
    found = d;
  }
  return found;
}

}  // namespace

std::optional<std::string> CutBranchOffice(const std::string& text, bool at_edge) {
  using korvan::text::Gbk;
  static const std::string bureau = Gbk("市公安局"), fen = Gbk("分"), ju = Gbk("局");
  const std::size_t at = text.find(bureau);
  if (at == std::string::npos || at % 2 != 0) return std::nullopt;
  const std::string city = text.substr(0, at);
  std::string rest = text.substr(at + bureau.size());
  // Pieces of the character the edge cut, then a 分 left without its 局.
  while (!rest.empty() && static_cast<unsigned char>(rest.back()) < 0x80) rest.pop_back();
  if (rest.size() % 2 != 0) return std::nullopt;
  if (EndsWith(rest, fen)) rest.resize(rest.size() - fen.size());
  if (CharacterCount(rest) < kMinCutBranch) return std::nullopt;
  const std::vector<std::string>* listed = ListedDistricts(city);
  if (listed == nullptr) return std::nullopt;
  const std::vector<std::string>& districts = *listed;
  if (std::find(districts.begin(), districts.end(), rest) != districts.end()) return city + bureau + rest + fen + ju;
  // The edge cut the district's last character: read as another hanzi, or
  // lost with the pieces dropped above (呼和浩特经济技术开发 read to 开 and
  // a piece). Not where the text ends in 局 (nothing was cut), nor where
  // the text without its last character is a listed district already (that
  // character may be a 分 read wrong).
  if (EndsWith(text, ju)) return std::nullopt;
  // A line that runs up to the edge of what was read lost its end there:
  // the one listed district its text begins (长春净月高新技术产业 of
  // 长春净月高新技术产业开发, 开发 past the edge), or the listed district
  // it holds whole before one last hanzi (分局 squeezed against the edge
  // read as 爿), names the branch.
  const std::string but_last = rest.substr(0, rest.size() - 2);
  const bool but_last_listed = std::find(districts.begin(), districts.end(), but_last) != districts.end();
  if (at_edge) {
    if (std::optional<std::string> whole = OneDistrictBeginningWith(districts, rest))
      return city + bureau + *whole + fen + ju;
    if (CharacterCount(but_last) >= kMinCutBranch) {
      if (but_last_listed) return city + bureau + but_last + fen + ju;
      // The edge cut the last character it left into a piece read as
      // another hanzi (山西转型综合改革示范 read to 改革 and 云, the top of
      // 示): the one listed district the text begins without it.
      if (std::optional<std::string> whole = OneDistrictBeginningWith(districts, but_last))
        return city + bureau + *whole + fen + ju;
    }
  }
  if (but_last_listed) return std::nullopt;
  const int read = CharacterCount(rest);
  std::optional<std::string> found;
  for (const std::string& d : districts) {
    const bool last_misread =
        CharacterCount(d) == read && read - 1 >= kMinCutBranch && d.compare(0, but_last.size(), but_last) == 0;
    const bool last_lost = CharacterCount(d) == read + 1 && d.compare(0, rest.size(), rest) == 0;
    if (!last_misread && !last_lost) continue;
    if (found && *found != d) return std::nullopt;
    found = d;
  }
  if (!found) return std::nullopt;
  return city + bureau + *found + fen + ju;
}

std::optional<std::string> NearBranchOffice(const std::string& text) {
  using korvan::text::Gbk;
  static const std::string bureau = Gbk("市公安局"), branch = Gbk("分局"), fen = Gbk("分"), ju = Gbk("局");
  const std::size_t at = text.find(bureau);
  if (at == std::string::npos || at % 2 != 0) return std::nullopt;
  const std::string city = text.substr(0, at);
  std::string read = text.substr(at + bureau.size());
  if (EndsWith(read, branch)) read.resize(read.size() - branch.size());
  if (CharacterCount(read) < kMinNearDistrict || read.size() % 2 != 0) return std::nullopt;
  for (std::size_t k = 0; k < read.size(); k += 2)
    if (static_cast<unsigned char>(read[k]) < 0x81) return std::nullopt;
  const std::vector<std::string>* districts = ListedDistricts(city);
  if (districts == nullptr) return std::nullopt;
  // A district listed with its 区 prints without it.
  static const std::string qu = Gbk("区");
  std::optional<std::string> found;
  for (const std::string& d : *districts) {
    if (d == read) return std::nullopt;
    if (d.size() != read.size() || EndsWith(d, qu)) continue;
    int differ = 0;
    for (std::size_t k = 0; k < d.size(); k += 2) differ += d.compare(k, 2, read, k, 2) != 0;
    if (differ != 1) continue;
    if (found && *found != d) return std::nullopt;
    found = d;
  }
  if (!found) return std::nullopt;
  return city + bureau + *found + fen + ju;
}

}  // namespace mirrit::idcard
