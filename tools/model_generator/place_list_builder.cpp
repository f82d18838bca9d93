/*
 * Reads one CSV file per level into rows, then flattens them into arrays that run level by level,
 * with the children of a place standing together and in their parents' order, so that a child
 * count is enough to find them. Between levels the second phase of ReadPlaceSource hands down the
 * kept places of the level above: a map from code to index, the position of the first one and
 * their number. Names go through PrintedPlaceName and the GBK conversion before they are stored.
 */
#include "tools/model_generator/place_list_builder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>

#include "common/text/gbk.h"
#include "recognition/shared/file_bytes.h"

namespace mirrit::modelgen {
namespace {

using idcard::kPlaceLevels;

// The files of the levels, province first, and the column of each that
// holds the parent's code.
struct LevelFile {
  const char* name;
  // Null for the top level, where parent_at then stays -1 and rows get an empty parent.
  const char* parent_column;
};
constexpr LevelFile kLevelFiles[kPlaceLevels] = {{"provinces.csv", nullptr},
                                                 {"cities.csv", "provinceCode"},
                                                 {"areas.csv", "cityCode"},
                                                 {"streets.csv", "areaCode"},
                                                 {"villages.csv", "streetCode"}};

// Fields of one CSV line; a field may be quoted ("" inside for a quote).
std::optional<std::vector<std::string>> SplitCsv(const std::string& line) {
  // Starting with one empty field makes the comma the only thing that adds fields: `a,,b` gives
  // three, an empty line gives one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Must be tested before the closing quote, or the first of two doubled quotes would end the
      // field.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  // A quote still open at the end fails the line, so a quoted field cannot run over several lines.
  if (quoted) return std::nullopt;
  return fields;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One CSV line. `name` keeps the listed form until the second phase of ReadPlaceSource passes it
// to PrintedPlaceName.
struct Row {
  std::string code;
  std::string parent;
  std::string name;  // as printed, UTF-8
};

}  // namespace

std::string PrintedPlaceName(int level, const std::string& listed) {
  if (level == idcard::kCityLevel &&
      (listed == "市辖区" || listed == "县" || listed == "省直辖县级行政区划" || listed == "自治区直辖县级行政区划"))
    return "";
  if (level != idcard::kVillageLevel) return listed;
  // Longest committee words first: 社区居民委员会 before 居民委员会.
  static const std::pair<const char*, const char*> kCommittees[] = {
      {"村民委员会", "村"},   {"村委会", "村"},  {"社区居民委员会", "社区"}, {"社区居委会", "社区"},
      {"居民委员会", ""},     {"居委会", ""},    {"委员会", ""}};
  // The first matching tail wins, so the bare 委员会 has to stay last: tried earlier, it would turn
  // 前进村民委员会 into 前进村民 instead of 前进村.
  for (const auto& [tail, printed] : kCommittees) {
    // The strict size test keeps a tail from consuming the whole name: 委员会 alone stays as listed
    // instead of becoming empty, which would mark it as unprinted.
    if (EndsWith(listed, tail) && listed.size() > std::string(tail).size())
      return listed.substr(0, listed.size() - std::string(tail).size()) + printed;
  }
  return listed;
}

bool ReadPlaceSource(const std::string& folder, idcard::PlaceListInput* out, std::string* error) {
  // All files are read before *out is touched. A missing file or a bad line therefore leaves *out
  // as it was, while a failure in the second phase leaves it partly filled.
  std::vector<Row> levels[kPlaceLevels];
  for (int v = 0; v < kPlaceLevels; ++v) {
    const std::string path = shared::JoinPath(folder, kLevelFiles[v].name);
    std::ifstream in(path);
    if (!in) {
      *error = "cannot read " + path + " (the place list's source; scripts/install-deps.sh installs it)";
      return false;
    }
    std::string line;
    int code_at = -1, name_at = -1, parent_at = -1;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto fields = SplitCsv(line);
      const auto bad = [&] {
        *error = path + ": line " + std::to_string(number) + " does not parse";
        return false;
      };
      if (!fields) return bad();
      if (number == 1) {
        // The header line gives the column positions, so the files may order their columns freely
        // and carry others.
        for (int i = 0; i < static_cast<int>(fields->size()); ++i) {
          const std::string& h = (*fields)[static_cast<std::size_t>(i)];
          if (h == "code") code_at = i;
          if (h == "name") name_at = i;
          if (kLevelFiles[v].parent_column != nullptr && h == kLevelFiles[v].parent_column) parent_at = i;
        }
        if (code_at < 0 || name_at < 0 || (v > 0 && parent_at < 0)) return bad();
        continue;
      }
      if (line.empty()) continue;
      const auto at = [&](int i) { return (*fields)[static_cast<std::size_t>(i)]; };
      // With code, name and parent in columns 0, 1 and 2, a line needs at least three fields;
      // further ones are ignored.
      const int need = std::max({code_at, name_at, parent_at});
      if (static_cast<int>(fields->size()) <= need || at(code_at).empty() || at(name_at).empty()) return bad();
      levels[v].push_back({at(code_at), parent_at >= 0 ? at(parent_at) : "", at(name_at)});
    }
  }
  // Level by level, each level's places grouped by parent in the parents'
  // order; a place GBK cannot write is left out with what lies under it.
  *out = idcard::PlaceListInput();
  std::map<std::string, std::size_t> kept_index;  // code -> index among the kept places of the level above
  std::size_t above_first = 0, above_count = 0;    // where they stand in *out
  for (int v = 0; v < kPlaceLevels; ++v) {
    // One group per kept place of the level above, in stored order; the top level has a single
    // group.
    std::vector<std::vector<const Row*>> by_parent(v == 0 ? 1 : above_count);
    if (v > 0) {
      // Holds the codes of all rows above, kept or not, so that leaving out a place passes
      // silently down through the levels below it.
      std::map<std::string, bool> listed_above;
      for (const Row& above : levels[v - 1]) listed_above.emplace(above.code, true);
      for (const Row& r : levels[v]) {
        const auto parent = kept_index.find(r.parent);
        if (parent != kept_index.end()) {
          by_parent[parent->second].push_back(&r);
        } else if (listed_above.count(r.parent) == 0) {
          // A parent left out takes its places with it; one never listed
          // is an error in the source.
          *error = std::string(kLevelFiles[v].name) + ": " + r.code + " names no place " + r.parent;
          return false;
        }
      }
    } else {
      for (const Row& r : levels[0]) by_parent[0].push_back(&r);
    }
    std::map<std::string, std::size_t> next_index;
    const std::size_t first = out->names.size();
    for (std::size_t p = 0; p < by_parent.size(); ++p) {
      std::size_t kept = 0;
      for (const Row* r : by_parent[p]) {
        const auto gbk = korvan::text::Utf8ToGbk(PrintedPlaceName(v, r->name));
        // Skipping the row before it enters next_index is what makes the next level drop the
        // places under it.
        if (!gbk || gbk->size() > 255) continue;
        // Indexes count from the level's first place, not from the start of *out. For a repeated
        // code emplace keeps the first place, which then receives the children.
        next_index.emplace(r->code, out->names.size() - first);
        out->names.push_back(*gbk);
        // A name that converts to nothing is kept and marked, not left out, so the places below
        // still find their parent.
        out->unprinted.push_back(gbk->empty());
        out->children.push_back(0);
        ++kept;
      }
      if (v == 0) continue;
      if (kept > 0xFFFF) {
        *error = "a place has more than 65535 places under it";
        return false;
      }
      // With 31 provinces stored first, the areas pass has above_first = 31 and writes the count
      // for city index 2 to children[33].
      out->children[above_first + p] = static_cast<std::uint16_t>(kept);
    }
    out->count[v] = static_cast<std::uint32_t>(out->names.size() - first);
    kept_index = std::move(next_index);
    above_first = first;
    above_count = out->count[v];
  }
  return true;
}

}  // namespace mirrit::modelgen
