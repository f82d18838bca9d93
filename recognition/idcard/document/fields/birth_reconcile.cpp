// ReconcileBirthWithNumber: the birth date read from the card (E) and the
// date inside the ID number (D) correct each other; the number's reading
// is trusted more unless it looks damaged, and wholly when its check
// character holds.
#include <string>

#include "recognition/idcard/document/fields/field_assembly.h"
#include "recognition/idcard/document/fields/field_text.h"
#include "recognition/idcard/document/fields/number_check.h"

namespace mirrit::idcard {
namespace {

// The state picks the winner in ReconcileBirthWithNumber: kBad leaves the birth date as read,
// kDoubtful lets a well-read card date overwrite the number's, and kGood fills in a card date that
// could not be read. The other pairs go to Reconcile.
enum class NumberDate { kGood, kDoubtful, kBad };

struct Readings {
  std::string n;  // the ID number, changed in place
  std::string d;  // YYYYMMDD from the number
  NumberDate state = NumberDate::kBad;
  bool append_one = false;  // a 17-character number read as 18
  std::string e;            // YYYY/MM/DD from the birth date (10 bytes)
  bool e_good = false;
};

void ReadNumberDate(Readings& r) {
  std::string& n = r.n;
  if (n.size() == 15) {
    r.d = "19" + n.substr(6, 6);
    if (n[6] == '1' || n[6] == '2' || n.compare(8, 2, "22") == 0)
      r.state = NumberDate::kBad;
    else if (n[6] == '3' && n[9] == '8' && n[11] == '1')
      r.state = NumberDate::kDoubtful;
    else
      r.state = NumberDate::kGood;
  } else if (n.size() == 14 || (n.size() == 17 && n.rfind("33", 0) != 0)) {
    // d stays empty here, so the state must be kBad: that keeps the caller from indexing into d
    // while the completed number is still stored.
    n += '1';
    r.state = NumberDate::kBad;
  } else if (n.size() == 18 || n.size() == 17) {
    r.append_one = n.size() == 17;
    // Done before d is cut out, so number and date both get the corrected century: 1385 becomes
    // 1985.
    if (n[6] == '1' && (n[7] == '0' || n[7] == '3')) n[7] = '9';
    r.d = n.substr(6, 8);
    if ((n[6] == '1' && n[7] <= '7' && n[8] <= '3') || n.compare(10, 2, "41") == 0)
      r.state = NumberDate::kDoubtful;
    else
      r.state = NumberDate::kGood;
  }
}

// "YYYY/M/D" .. "YYYY/MM/DD" into YYYY/MM/DD; otherwise the first bytes of
// B as they stand, marked bad.
void ReadBirthDate(const std::string& b, Readings& r) {
  r.e = b.substr(0, 10);
  // The zero bytes make e[8] and e[9] valid indexes for a short or empty text; the caller cuts
  // them off again.
  r.e.resize(10, '\0');
  const std::size_t first = b.find('/'), second = first == 4 ? b.find('/', 5) : std::string::npos;
  if (b.size() < 8 || first != 4 || second == std::string::npos) return;
  const std::string month = b.substr(5, second - 5), day = b.substr(second + 1);
  if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2) return;
  const std::string e =
      b.substr(0, 5) + (month.size() == 1 ? "0" : "") + month + "/" + (day.size() == 1 ? "0" : "") + day;
  // Month 00 with a day such as 45 is refused, and e keeps the raw bytes set above.
  if (e.compare(5, 2, "00") == 0 && e[8] >= '4' && e[9] > '3') return;
  r.e = e;
  r.e_good = true;
}

// The offsets differ because e has slashes: month at 4 in d but 5 in e, day at 6 but 8.
bool SameYear(const std::string& d, const std::string& e) { return d.compare(0, 4, e, 0, 4) == 0; }
bool SameMonth(const std::string& d, const std::string& e) { return d.compare(4, 2, e, 5, 2) == 0; }
bool SameDay(const std::string& d, const std::string& e) { return d.compare(6, 2, e, 8, 2) == 0; }

// A 15-character number holds no century, so 19850312 goes in as 850312.
void WriteDateIntoNumber(std::string& n, const std::string& d) {
  if (n.size() == 15)
    n.replace(6, 6, d, 2, 6);
  else if (n.size() >= 17)
    n.replace(6, 8, d, 0, 8);
}

// A tens digit of 0 to 2 on one side replaces a larger one on the other: card day 12 turns number
// day 72 into 12. A 3 on the card is left alone.
void DayTens(std::string& d, std::string& e) {
  if (e[8] >= '0' && e[8] <= '2' && d[6] > '2')
    d[6] = e[8];
  else if (e[8] > '3' && d[6] >= '0' && d[6] <= '2')
    e[8] = d[6];
}

void Year(std::string& d, const std::string& e) {
  if (e[2] == '8' && d[2] == '0' && e[0] == '1')
    d[2] = '8';
  else if (SameMonth(d, e) && SameDay(d, e) && d[3] == '9' && e[3] == '1')
    d[3] = '1';
}

void Month(std::string& d, std::string& e) {
  char f = e[5];
  const char g = e[6];
  if (f == '0' || f == '1') {
    if (d[4] >= '2') {
      d[4] = f;
    } else if (d.compare(4, 2, "00") == 0) {
      d[4] = f;
      if (f == '0') d[5] = g;
    } else {
      // From here f stands for the tens digit of the number's month. Clearing it for 0 protects a
      // month like 07: with card month 12, the last test would otherwise make it 02.
      f = d[4] == '0' ? '\0' : d[4];
    }
  } else if (f >= '2') {
    if (d[4] == '0' || d[4] == '1') e[5] = d[4];
    f = d[4];
  }
  // Months 13 to 19 do not exist, so the units come from the card: number 17 with card 12 gives
  // 12.
  if (f == '1' && d[5] >= '3' && g <= '2') d[5] = g;
}

void TakeDay(std::string& e, const std::string& d) { e.replace(8, 2, d, 6, 2); }

// Called when year and month agree and the day does not. The first matching case wins, so the
// order matters; card 12 against number 14 matches none and both stay.
void DaysDiffer(std::string& d, std::string& e) {
  const char c = e[9], t = d[7], u = e[8];
  if (c == d[6] || (c == t && t > '2') || u == '\0' || (c == '\0' && u == '0') ||
      ((c == '0' || c == '3' || c == '9') && t == '8')) {
    TakeDay(e, d);
  } else if ((c == '1' && t == '7') || (c == '3' && t == '5') || (c == '4' && t == '3') || (c == '8' && t == '6')) {
    TakeDay(e, d);
  } else if ((c == '1' || c == '6') && t == '5' && d[6] == u) {
    e[9] = '5';
  } else if (c == '5' && t == '3') {
    // The one pair where the card corrects the number: card 15 against number 13 makes the number
    // 15.
    d[7] = '5';
  } else if ((u == '0' && c == '0') || (d[6] != u && c != t)) {
    TakeDay(e, d);
  }
}

// The dates compared again; false when no case applies.
bool CompareAgain(std::string& d, std::string& e) {
  // Taken once, before any edit, so the changes below cannot lead into a second case.
  const bool l = SameYear(d, e), m = SameMonth(d, e), o = SameDay(d, e);
  if (!l && m && o) {
    if (d[3] != e[3]) {
      // The card wins for these two pairs only: card 1981 against number 1980 makes the number
      // 1981. Otherwise the card takes the number's last digit.
      if ((e[3] == '1' && d[3] == '0') || (e[3] == '2' && d[3] == '7'))
        d[3] = e[3];
      else
        e[3] = d[3];
    }
    if (d[3] == e[3]) {
      if (d[2] == '8' && e[2] == '6')
        e[2] = '8';
      else if (d[2] == '6' && e[2] == '8')
        e[2] = '6';
      else if (d[2] == '9' && e[2] == '8')
        d[2] = '8';
    }
    return true;
  }
  if (!l && m && !o) {
    if (d.compare(0, 3, e, 0, 3) == 0) {
      // Card day 12 against number day 02 makes the number's day 12.
      if (d[7] == e[9] && e[8] == '1' && d[7] <= '3') d[6] = '1';
      d[3] = e[3];
    }
    return true;
  }
  if (l && !m && o) {
    // Card month 10 against number month 11 makes the number's month 10; otherwise the card takes
    // the number's month.
    if (e[5] == d[4] && e[6] == '0' && d[5] == '1')
      d[5] = '0';
    else
      e.replace(5, 2, d, 4, 2);
    return true;
  }
  if (l && !m && !o) {
    // The card's day digits turn up among the number's month and day digits, or only a lone 0 was
    // read, so month and day both come from the number.
    if (((e[8] == d[4] || e[8] == d[5]) && (e[9] == d[6] || e[9] == d[7])) ||
        (e[9] == '\0' && e[8] == '0' && e[7] == '/')) {
      e.replace(5, 2, d, 4, 2);
      TakeDay(e, d);
    }
    return true;
  }
  if (l && m && !o) {
    DaysDiffer(d, e);
    return true;
  }
  return false;
}

// False when nothing changes.
bool Reconcile(Readings& r) {
  std::string& d = r.d;
  std::string& e = r.e;
  const bool agree_all = SameYear(d, e) && SameMonth(d, e) && SameDay(d, e);
  if (!(d[0] == '1' || d[0] == '2' || d[1] == '9' || d[1] == '0') || agree_all) return false;
  // With a different year, a month tens digit of 3 or more and a day of 35 or more in its digits,
  // the number's date is too damaged to use.
  if (!(SameYear(d, e) || d[4] < '3' || d[6] < '3' || d[7] <= '4')) return false;
  // DayTens runs first because Year asks whether the days agree; CompareAgain needs the results of
  // all three.
  DayTens(d, e);
  Year(d, e);
  Month(d, e);
  if (!CompareAgain(d, e)) {
    const int agreeing = SameYear(d, e) + SameMonth(d, e) + SameDay(d, e);
    // Reached with the month and at least one other part still different: the card date is rebuilt
    // from the number's.
    if (!SameMonth(d, e) && agreeing <= 1) {
      if (d[4] == '9' && d[5] > '0') d[4] = '0';
      e = d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2);
    }
  }
  if (d[0] == '4') d[0] = '1';
  WriteDateIntoNumber(r.n, d);
  return true;
}

}  // namespace

void ReconcileBirthWithNumber(IdCardFields& fields) {
  Readings r;
  r.n = Load(fields.id_number);
  const std::string b = Load(fields.birth_date);
  if (NumberDateChecked(r.n)) {
    Store(fields.birth_date, r.n.substr(6, 4) + "/" + r.n.substr(10, 2) + "/" + r.n.substr(12, 2));
    return;
  }
  ReadNumberDate(r);
  ReadBirthDate(b, r);
  std::string new_b = b;
  if (r.state == NumberDate::kBad) {
    // nothing changes but the number's completion
  } else if (!r.e_good && r.state == NumberDate::kGood) {
    // Year 98 is taken as 78 in both d and the number; the decade digit sits at 6 in a
    // 15-character number and at 8 in a longer one.
    if (r.d.compare(2, 2, "98") == 0) {
      r.d[2] = '7';
      r.n[r.n.size() == 15 ? 6 : 8] = '7';
    }
    new_b = r.d.substr(0, 4) + "/" + r.d.substr(4, 2) + "/" + r.d.substr(6, 2);
  } else if (r.e_good && r.state == NumberDate::kDoubtful) {
    const std::string& e = r.e;
    if (r.n.size() == 15)
      r.n.replace(6, 6, e.substr(2, 2) + e.substr(5, 2) + e.substr(8, 2));
    else
      r.n.replace(6, 8, e.substr(0, 4) + e.substr(5, 2) + e.substr(8, 2));
  } else {
    // Going through c_str() ends the text at the first zero byte, dropping the padding from
    // ReadBirthDate.
    if (Reconcile(r)) new_b = std::string(r.e.c_str());
  }
  if (r.append_one) r.n += '1';
  Store(fields.birth_date, new_b);
  Store(fields.id_number, r.n);
}

}  // namespace mirrit::idcard
