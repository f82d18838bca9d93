// AssembleFields and its steps, in the order they run. B is the birth date,
// V the validity start, S the validity span and N the ID number; dates
// arrive as "YYYY/M/D" style texts and leave as "YYYY-MM-DD".
#include "recognition/idcard/document/fields/field_assembly.h"

#include <string>

#include "recognition/idcard/document/fields/field_tables.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/fields/number_check.h"

namespace mirrit::idcard {
using shared::FindByteText;
using shared::FindGbkText;
using shared::KeepGbkOnly;

namespace {

bool CellIsWide(const std::string& s, std::size_t cell) {
  return IsWide(At(s, 2 * cell)) || IsWide(At(s, 2 * cell + 1));
}

void ZerosForC(std::string& s) {
  for (char& c : s)
    if (c == 'C') c = '0';
}

// A month "0" between two "/" gets a "1" in front.
bool LoneMonthZeroToTen(std::string& v) {
  const auto p = v.find("/0/");
  if (p == std::string::npos) return false;
  v.insert(p + 1, "1");
  return true;
}

// "/" at byte 4 with no "/" among bytes 0-3.
bool YearOfFour(const std::string& s) { return At(s, 4) == '/' && s.substr(0, 4).find('/') == std::string::npos; }

}  // namespace

void CleanName(IdCardFields& fields) {
  const std::string n = Load(fields.name);
  const std::size_t cells = (n.size() + 1) / 2;
  if (cells == 3 && CellIsWide(n, 0) && CellIsWide(n, 1) && CellIsWide(n, 2) && n.compare(2, 2, n, 0, 2) != 0 &&
      n.compare(2, 2, n, 4, 2) != 0)
    return;
  std::string kept;
  for (std::size_t c = 0; c < cells; ++c) {
    const std::string cell = n.substr(2 * c, 2);
    if (CellIsWide(n, c) && cell != G("一")) kept += cell;
  }
  if (kept.size() < 4) {
    if (kept.size() != n.size()) Store(fields.name, "");
    return;
  }
  Store(fields.name, kept);
}


void FixNation(IdCardFields& fields) {
  std::string t = Load(fields.nation);
  if (t.empty()) {
    Store(fields.nation, G("汉族"));
    return;
  }
  // A nation spelled whole, as the card spells it (塔尔 or 塔塔尔).
  const int spelled = NationSpelledBy(t);
  if (spelled >= 0) {
    Store(fields.nation, std::string(NationSpelling(spelled)) + G("族"));
    return;
  }
  const std::string first = t.substr(0, 2);
  int entry = -1;
  for (int i = 0; i < kNationCount && entry < 0; ++i)
    if (first.size() == 2 && FindGbkText(NationName(i), first.c_str())) entry = i;
  if ((entry == kNationHan && t.size() > 2) || (entry == kNationTibetan && t.size() > 10)) {
    Store(fields.nation, G("汉族"));
    return;
  }
  // A piece in front of the nation read as a hanzi (满 read 京满): where
  // the whole spells no nation, the characters after the first may.
  const int after_first = t.size() > 2 ? NationSpelledBy(t.substr(2)) : -1;
  if (after_first >= 0) {
    Store(fields.nation, std::string(NationSpelling(after_first)) + G("族"));
    return;
  }
  if (entry < 0) {
    const int near = NationByPlace(t);
    t = near >= 0 ? std::string(NationSpelling(near)) : first == G("辑") ? G("彝") : G("汉族");
  }
  if (entry == kNationKorean) t = G("朝鲜");
  const int zu = FindGbk(t, G("族"));
  if (zu >= 0)
    t.resize(static_cast<std::size_t>(zu) + 2);
  else
    t += G("族");
  Store(fields.nation, t);
}

void FixSex(IdCardFields& fields) {
  const std::string sex = Load(fields.sex), n = Load(fields.id_number);
  if (ContainsGbk(sex, G("男"))) {
    Store(fields.sex, G("男"));
  } else if (ContainsGbk(sex, G("女"))) {
    Store(fields.sex, G("女"));
  } else if ((n.size() == 15 && IsDigit(n[14])) || (n.size() == 18 && IsDigit(n[16]))) {
    const char d = n.size() == 15 ? n[14] : n[16];
    Store(fields.sex, (d - '0') % 2 ? G("男") : G("女"));
  }
}

void FixBirthDigits(IdCardFields& fields) {
  std::string b = Load(fields.birth_date), n = Load(fields.id_number);
  ZerosForC(b);
  if (b.rfind("190", 0) == 0) b[2] = '8';
  if (At(b, 0) == '1' && At(b, 4) == '/' && At(b, 1) != '/' && At(b, 2) != '/' && At(b, 3) != '/') b[1] = '9';
  if (At(b, 0) != '1' && At(b, 1) == '9' && At(b, 4) == '/' && At(b, 2) != '/' && At(b, 3) != '/') b[0] = '1';
  if (At(b, 8) == '4' && At(b, 9) != '\0') b[8] = '1';
  if (n.size() == 18 && n[6] == '1' && b.size() > 8 && !NumberDateChecked(n)) {
    n.replace(6, 4, b, 0, 4);
    if (At(b, 4) == '/' && At(b, 6) == '/' && At(b, 5) != '0') n[11] = b[5];
  }
  Store(fields.birth_date, b);
  Store(fields.id_number, n);
}

void FixValidityStart(IdCardFields& fields) {
  std::string v = Load(fields.valid_from);
  ZerosForC(v);
  if (At(v, 3) == '/') {
    if (At(v, 0) == '9') {
      v.insert(0, "1");
      LoneMonthZeroToTen(v);
      if (v.rfind("190", 0) == 0) v[2] = '9';
    } else if (At(v, 0) == '0') {
      v.insert(0, "2");
    }
    Store(fields.valid_from, v);
    return;
  }
  if (At(v, 4) == '/' && At(v, 5) == '0' && At(v, 6) == '/') {
    v.insert(5, "1");
    Store(fields.valid_from, v);
    return;
  }
  if (At(v, 0) != '2' && At(v, 1) == '0' && At(v, 2) == '0') {
    v[0] = '2';
  } else if (At(v, 0) == '2' && At(v, 1) == '0') {
    // A decade digit above 2 is a misreading; 2010 to 2029 are real.
    if (At(v, 2) > '2') v[2] = '0';
    if (At(v, 4) == '/' && At(v, 5) == '1' && At(v, 6) == '8') v[6] = '0';
  } else if (At(v, 1) == '9' && At(v, 2) == '9' && At(v, 3) == '9' && At(v, 0) != '1') {
    v[0] = '1';
  } else if (v.rfind("19", 0) == 0) {
    if ((At(v, 2) == '8' && At(v, 3) != '\0' && At(v, 3) <= '3') || At(v, 2) == '0') v[2] = '9';
    Store(fields.valid_from, v);
    return;
  }
  if (At(v, 4) == '/') {
    if (At(v, 0) > '2' && At(v, 1) == '9') v[0] = '1';
    if (v.rfind("10", 0) == 0 && v.size() >= 2 && v.compare(v.size() - 2, 2, "/0") == 0) v.clear();
  }
  Store(fields.valid_from, v);
}

void FixValiditySpan(IdCardFields& fields) {
  std::string s = Load(fields.valid_span);
  const std::string v = Load(fields.valid_from);
  if (s.empty()) return;
  if (FindByteText(s.c_str() + 1, G("个月")) || ContainsGbk(s, G("长期"))) return;
  // Cards of five years exist (issued to minors); "5年" is kept rather than
  // read as ten years.
  if (s == std::string("5") + G("年")) return;
  const char* ten = G("10年");
  const bool w = IsWide(At(s, 3));
  const char s0 = At(s, 0), s1 = At(s, 1);
  if (s0 != '1' && s0 != '2' && s1 == '0' && w) {
    s[0] = '1';
  } else if (s0 == '2' && s1 != '0' && w) {
    s[1] = '0';
  } else if (s0 == '1' && s1 != '0' && s1 != '5' && w) {
    s = ten;
  } else if ((s0 < '3' || s1 == '\0' || IsWide(s1) || !HasAt(s, 2, G("年"))) && !HasAt(s, 1, G("年")) && s.size() < 7) {
    const bool same_as_start = v.size() >= 2 && s.size() >= 2 && s.compare(0, 2, v, v.size() - 2, 2) == 0;
    if (!same_as_start) {
      const bool keep = s0 == '1' || s0 == '2' || (s0 != '0' && (s1 == '0' || s1 == '5'));
      if (!keep) s = ten;
    } else if (!(s.rfind("10", 0) == 0 || s.rfind("15", 0) == 0 || s.rfind("20", 0) == 0)) {
      s = ten;
    }
  } else {
    s = ten;
  }
  Store(fields.valid_span, s);
}

void FixValidityStart2(IdCardFields& fields) {
  std::string v = Load(fields.valid_from);
  for (char& c : v)
    if (c == '(' || c == ')') c = '0';
  // No card is issued in a year 09xx: its 0 is a 1 misread (the serifed 1
  // of a blurred heavy print read as a bracket, document 585 of the
  // independently drawn cards).
  if (At(v, 0) == '0' && At(v, 1) == '9' && At(v, 4) == '/') v[0] = '1';
  if (At(v, 3) == '/' && At(v, 0) == '1') v = "19" + v.substr(1);
  if (YearOfFour(v)) {
    if (!LoneMonthZeroToTen(v)) {
      if (At(v, 5) == '1' && At(v, 6) == '7' && At(v, 7) == '/') {
        v[6] = '1';
      } else if (At(v, 5) == '1' && At(v, 6) > '2' && At(v, 6) <= '9' && At(v, 7) == '/') {
        v[6] = '0';
      }
    }
    if (v.rfind("194", 0) == 0) v[2] = '9';
  }
  if (At(v, 0) == '1' && At(v, 4) == '/') v[1] = '9';
  if (At(v, 0) == '2' && v.size() >= 3) {
    v[1] = '0';
    if (!(v[2] >= '0' && v[2] <= '2')) v[2] = '0';
  }
  Store(fields.valid_from, v);
}

void FixBirthFromNumber(IdCardFields& fields) {
  std::string b = Load(fields.birth_date), n = Load(fields.id_number);
  const std::string s = Load(fields.valid_span);
  if (At(b, 4) == '/' && At(b, 5) == '0' && At(b, 6) == '/' && At(b, 9) == '\0') b[5] = '6';
  if (n.size() == 18) {
    b = n.substr(6, 4) + "/" + n.substr(10, 2) + "/" + n.substr(12, 2);
  } else if (n.size() == 15) {
    const bool lone_day_seven = At(b, 6) == '/' && At(b, 7) == '7' && At(b, 8) == '\0';
    // A birth line of this century reads its year 20.. (its decade
    // possibly misread); a year that lost digits into a hanzi and begins
    // with a 2 otherwise is no year of it (1926 read 262/20 behind 19 read
    // as one hanzi became 2626).
    const bool this_century = At(b, 0) == '2' && (At(b, 1) == '0' || At(b, 4) == '/');
    if (b.size() < 10) b.resize(10, '0');
    if (!this_century) b.replace(0, 2, "19");
    if (b[2] == '7' && n[6] == '1' && At(s, 0) == '1') {
      n[6] = '7';
    } else if (b[2] == '0' && n[6] == '0' && b[0] != '2') {
      // A decade 0 of the last century read in both is an 8 misread (no
      // holder is born in 1900-1909); a birth line of this century names
      // its own decade (2002 stays 2002, its number's 02 with it).
      b[2] = n[6] = '8';
    } else {
      b[2] = n[6];
    }
    if (lone_day_seven && n.compare(10, 2, "01") == 0) n[11] = '7';
    b[3] = n[7];
    b[4] = '/';
    b.replace(5, 2, n, 8, 2);
    b[7] = '/';
    b.replace(8, 2, n, 10, 2);
    b.resize(10);
  }
  Store(fields.birth_date, b);
  Store(fields.id_number, n);
}

std::string FormatFieldDate(const std::string& date) {
  if (date.empty()) return date;
  if (!YearOfFour(date)) return "";
  const std::size_t second = date.find('/', 5);
  if (second == std::string::npos) return "";
  const std::string month = date.substr(5, second - 5), day = date.substr(second + 1);
  if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2 || day.find('/') != std::string::npos)
    return "";
  return date.substr(0, 4) + "-" + (month.size() == 1 ? "0" : "") + month + "-" + (day.size() == 1 ? "0" : "") + day;
}

namespace {

void KeepWideCharacters(IdCardFields& fields) {
  for (char* text : {fields.name, fields.nation, fields.sex}) KeepGbkOnly(text);
}

void FormatDates(IdCardFields& fields) {
  Store(fields.birth_date, FormatFieldDate(Load(fields.birth_date)));
  Store(fields.valid_from, FormatFieldDate(Load(fields.valid_from)));
}

using AssemblyStep = void (*)(IdCardFields&);
constexpr AssemblyStep kAssemblySteps[] = {
    CleanName,
    FixNation,
    FixSex,
    FixBirthDigits,
    FixValidityStart,
    FixValiditySpan,
    ReconcileBirthWithNumber,
    FixValidityStart2,
    FixAddress,
    FixBirthFromNumber,
    FixNameChars,
    KeepWideCharacters,
    FormatDates,
};

}  // namespace

void AssembleFields(IdCardFields& fields) {
  for (AssemblyStep step : kAssemblySteps) step(fields);
}

}  // namespace mirrit::idcard
