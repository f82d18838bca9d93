#include "recognition/idcard/document/newcard/cut_county_bureau.h"

#include "common/text/gbk.h"
#include "recognition/idcard/document/newcard/authority_office.h"

namespace mirrit::idcard {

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
  if (!NamesListedOffice(office)) return std::nullopt;
  return office;
}

}  // namespace mirrit::idcard
