#include "recognition/idcard/document/newcard/cut_county_bureau.h"

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/authority_office.h"

namespace mirrit::idcard {

namespace {

// The fewest characters read before a unit word the edge cut: only the
// longest counties' names run up to the edge (积石山保安族东乡族撒拉族自治县
// fills it to its 县), and a start this long names one county alone.
constexpr std::size_t kMinCutCountyStart = 6;

}  // namespace

std::optional<std::string> CutCountyBureau(const std::string& text, bool at_edge) {
  using korvan::text::Gbk;
  static const std::string bureau = Gbk("公安局"), shi = Gbk("市");
  if (!at_edge) return std::nullopt;
  std::string county = text;
  // Pieces of the 公 the edge cut.
  while (!county.empty() && static_cast<unsigned char>(county.back()) < 0x80) county.pop_back();
  if (county.size() < 2 * shi.size() || county.size() % 2 != 0) return std::nullopt;
  for (std::size_t k = 0; k < county.size(); k += 2)
    if (static_cast<unsigned char>(county[k]) < 0x81) return std::nullopt;
  // A city's bureau is not taken from its name alone: a city's name never
  // fills the line to the edge.
  if (county.compare(county.size() - shi.size(), shi.size(), shi) == 0) return std::nullopt;
  std::string office = county + bureau;
  if (NamesListedOffice(office)) return office;
  // The edge cut the county's unit word: lost with the pieces, or its part
  // left read as another hanzi (积石山…撒拉族自治县 read to 自治 and 霍).
  for (const std::size_t cut : {std::size_t{0}, std::size_t{2}}) {
    if (county.size() < 2 * kMinCutCountyStart + cut) break;
    if (std::optional<std::string> whole = CountyOneCharacterOn(county.substr(0, county.size() - cut)))
      return *whole + bureau;
  }
  return std::nullopt;
}

}  // namespace mirrit::idcard
