// The two 44-character code lines of a passport data page (TD3): document
// type and issuing state, the names, and the number, nationality, dates and
// optional data with their check digits (weights 7, 3, 1; "<" counts 0,
// letters 10 to 35).
#pragma once

#include <string>

#include "tools/independent_renderer/holder_data.h"

namespace mirrit::indep {

struct MachineZoneData {
  std::string type = "P<";  // two characters
  std::string issuer;       // one to three letters
  std::string surname;      // capitals, parts separated by spaces
  std::string given;
  std::string number;  // up to 9 characters
  std::string nationality;
  CalendarDate birth;
  char sex = 'M';  // M, F or <
  CalendarDate expiry;
  std::string optional;  // up to 14 characters
};

char CheckDigit(const std::string& field);
// Names as the code line writes them: parts joined by "<", surname and
// given names by "<<", cut and filled to 39 characters.
std::string CodeNameField(const std::string& surname, const std::string& given);
std::string CodeLine1(const MachineZoneData& d);
std::string CodeLine2(const MachineZoneData& d);

}  // namespace mirrit::indep
