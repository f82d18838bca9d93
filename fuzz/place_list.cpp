// places.dat parsed from memory, and the lookups an address reading makes
// walked over what parses.
#include <cstddef>
#include <cstdint>
#include <span>

#include "recognition/idcard/postprocess/place_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  mirrit::idcard::PlaceList list;
  if (!list.Parse(std::span<const uint8_t>(data, size))) return 0;
  // Volatile writes must be carried out, so the compiler can't drop the sizes the lookups yield.
  volatile std::size_t sink = 0;
  for (const mirrit::idcard::PlaceId p : list.NextPlaces(mirrit::idcard::kNoPlace)) {
    for (const mirrit::idcard::PlaceId c : list.NextPlaces(p)) {
      sink = sink + list.Name(c).size() + list.Path(c).size();
      // Adding 1 before the cast turns a result of -1 into 0 instead of a huge unsigned value.
      sink = sink + static_cast<std::size_t>(list.FindNext(p, list.Name(c)) + 1) +
             list.NextPlacesStartingWith(p, list.Name(p)).size();
    }
  }
  // Runs even when the walk above met no places, with entry 0's name at each level.
  for (int level = 0; level < mirrit::idcard::kPlaceLevels; ++level)
    sink = sink + list.FindByName(level, list.Name(0)).size();
  return 0;
}
