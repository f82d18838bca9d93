// Test support: the slots of a Chinese passport page as the page reader
// leaves them, every field filled, and the code lines that go with them.
#pragma once

#include <cstring>
#include <string>

#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/tests/code_line_fixture.h"

namespace mirrit::travel::testing {

// Code line 2 of a Chinese passport: number, CHN, birth, sex, expiry,
// optional data (check digits are not examined by the chain).
inline std::string CodeLine2(const std::string& number = "E12345678", const std::string& birth = "850315",
                             char sex = 'M', const std::string& expiry = "290101") {
  std::string line = number + "4CHN" + birth + "1" + sex + expiry + "5NGKELNPMMAFOA";
  line.resize(42, '<');
  return line + "00";
}

inline const std::string kLine1 = "P<CHNLI<<WEI<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<";

struct PageSlots {
  TravelDocSlots slots{};
  PageSlots() {
    for (int s = 0; s <= 14; ++s) {
      TravelDocSlot& slot = slots.slot[s];
      slot.left = 600;
      slot.right = 800;
      slot.top = 300;
      slot.bottom = 330;
    }
    Set(0, G("李"));
    Set(1, "LI");
    Set(2, G("伟"));
    Set(3, "WEI");
    Set(4, G("男"));
    Set(5, "15 MAR 1985");
    Set(6, "02 APR 2019");
    Set(7, G("北京"));
    Set(8, "BEIJING");
    Set(9, "110101198503151234");
    Set(10, G("北京"));
    Set(11, "BEIJING");
    Set(12, "01 JAN 2029");
    Set(13, kLine1);
    Set(14, CodeLine2());
  }
  void Set(int s, const std::string& text) {
    std::memset(slots.slot[s].text, 0, kTravelDocSlotTextSize);
    std::memcpy(slots.slot[s].text, text.data(), text.size());
  }
  std::string Text(int s) const { return slots.slot[s].text; }
  void Finish(int retry = 0) { FinishPassportFields(&slots, retry); }
};

}  // namespace mirrit::travel::testing
