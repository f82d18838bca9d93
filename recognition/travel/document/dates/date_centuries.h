// The centuries of the two-digit years of a travel document's dates, chosen
// together: a birth date never lies in the future nor after the issue or
// the expiry, an issue date never in the future, and an expiry at most ten
// years after the issue (or after today, when no issue date is known).
// Among the choices that keep all of this, the latest expiry, then the
// latest issue, then the latest birth is taken.
#pragma once

namespace mirrit::travel {

// A date with a two-digit year as read; `known` false when unreadable.
// `century` (19 or 20, say) fixes the century when the document states it
// elsewhere; 0 leaves it to the rule.
struct ShortDate {
  bool known = false;
  int yy = 0;
  int mm = 0;
  int dd = 0;
  int century = 0;
};

// A full date as YYYYMMDD.
int FullDateNumber(int year, int month, int day);

// The local clock's date as YYYYMMDD.
int TodayNumber();

// The chosen centuries (19 or 20 unless a date fixed its own); a date that
// is not known gets the century the old single-date rule gives it (20 for
// an expiry, 20 unless in the future for the others).
struct DateCenturies {
  int birth = 20;
  int issue = 20;
  int expiry = 20;
};
DateCenturies ChooseCenturies(const ShortDate& birth, const ShortDate& issue, const ShortDate& expiry, int today);

// A ShortDate from six code-line characters YYMMDD (unknown when any is not
// a digit) and from a DD/MM/YY or DD/MM/YYYY page text (the latter with
// its century).
ShortDate ShortDateOfCode(const char* six);
ShortDate ShortDateOfPage(const char* text);

}  // namespace mirrit::travel
