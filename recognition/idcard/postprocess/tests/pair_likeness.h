// Test support: a glyph likeness told by pairs (read, other) -> how many
// percent farther the cell's glyph lies from the other character than from
// the one read (a negative percent: that many percent nearer); every other
// pair lies far (400 % farther), and cells without a glyph answer -1, as
// the engine's do. Characters given as
// unreadable are those the classifier holds no prototypes of.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/place_reading.h"

namespace mirrit::idcard::testing {

class PairLikeness final : public GlyphLikeness {
 public:
  explicit PairLikeness(const std::vector<std::pair<std::pair<const char*, const char*>, int>>& pairs,
                        const std::vector<const char*>& unreadable = {}) {
    for (const auto& [pair, percent] : pairs)
      percent_[{korvan::text::Gbk(pair.first), korvan::text::Gbk(pair.second)}] = percent;
    for (const char* c : unreadable) unreadable_.insert(korvan::text::Gbk(c));
  }
  int PercentFarther(const PlaceCell& cell, std::string_view character) const override {
    if (!cell.has_glyph) return -1;
    const auto found = percent_.find({cell.text, std::string(character)});
    return found == percent_.end() ? 400 : std::max(found->second, 0);
  }
  int PercentNearer(const PlaceCell& cell, std::string_view character) const override {
    if (!cell.has_glyph) return 0;
    const auto found = percent_.find({cell.text, std::string(character)});
    return found == percent_.end() ? 0 : std::max(-found->second, 0);
  }
  bool Reads(std::string_view character) const override { return unreadable_.count(std::string(character)) == 0; }

 private:
  std::map<std::pair<std::string, std::string>, int> percent_;
  std::set<std::string> unreadable_;
};

}  // namespace mirrit::idcard::testing
