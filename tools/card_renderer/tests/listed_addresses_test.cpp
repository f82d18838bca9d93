/*
 * Draws addresses from a small sample place list over forty seeds and checks that each begins with
 * a listed place, that its bureau fits that place, and that the rest of the card stays repeatable.
 */
#include "tools/card_renderer/listed_addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text/gbk.h"
#include "recognition/idcard/postprocess/tests/place_list_fixture.h"

namespace mirrit::cardrender {
namespace {

// Joins the lines without a separator, so a place name broken across two lines is still found.
std::string Joined(const CardContent& c) {
  std::string a;
  for (const std::string& line : c.address_lines) a += line;
  return a;
}

// Every address starts with a listed province, city or district and its
// bureau is that city's or county's; the same seed draws the same card.
TEST(ListedAddressesTest, DrawsListedPlacesAndTheirBureaus) {
  const idcard::PlaceList places = testing::SamplePlaces().List();
  ASSERT_FALSE(places.empty());
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    CardContent c = MakeCardContent(2, seed);
    const std::string number = c.id_number;
    DrawListedAddress(c, places, seed);
    const std::string address = Joined(c);
    EXPECT_EQ(c.id_number, number);
    // rfind with position 0 matches only at the very start, so a place named later in the address
    // does not count.
    const bool listed = address.rfind("北京市东城区", 0) == 0 || address.rfind("海南省三亚市", 0) == 0 ||
                        address.rfind("黑龙江省大庆市萨尔图区", 0) == 0 ||
                        address.rfind("新疆维吾尔自治区喀什地区", 0) == 0 || address.rfind("河南省", 0) == 0;
    EXPECT_TRUE(listed) << address;
    EXPECT_NE(c.authority.find("公安局"), std::string::npos) << c.authority;
    if (address.rfind("北京市东城区", 0) == 0) {
      EXPECT_TRUE(c.authority == "北京市公安局" || c.authority == "北京市公安局东城分局") << c.authority;
    }
    if (address.find("鹿邑县") != std::string::npos) {
      EXPECT_EQ(c.authority, "鹿邑县公安局");
    }
    if (address.find("喀什市") != std::string::npos) {
      EXPECT_EQ(c.authority, "喀什市公安局");
    }
    // The address is written into the card in place, so the repeat starts from a freshly made
    // card.
    CardContent again = MakeCardContent(2, seed);
    DrawListedAddress(again, places, seed);
    EXPECT_EQ(Joined(again), address);
  }
  EXPECT_FALSE(ReadPlaceList("/nonexistent/places").has_value());
}

}  // namespace
}  // namespace mirrit::cardrender
