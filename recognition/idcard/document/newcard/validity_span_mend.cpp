#include "recognition/idcard/document/newcard/validity_span_mend.h"

#include <cstdlib>

namespace mirrit::idcard {
namespace {

// One digit mended in one date against the other. On 1000 diagnosis backs
// (renderer seeds 10001-11000) the one date left open this way was one
// digit off (the end's year 2033 read 4033, its 2 joined with the dash);
// two digits would let a misread year pair with a misread month or day.
constexpr int kMaxMendedDigits = 1;

bool AllDigits(const std::string& d) {
  if (d.size() != 8) return false;
  for (char c : d)
    if (c < '0' || c > '9') return false;
  return true;
}

bool CardDate(const std::string& d) {
  const int year = std::atoi(d.substr(0, 4).c_str()), month = std::atoi(d.substr(4, 2).c_str()),
            day = std::atoi(d.substr(6, 2).c_str());
  return year >= 1900 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

int Differing(const std::string& a, const std::string& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

}  // namespace

std::optional<std::array<std::string, 2>> ValidityMendedBySpan(std::string start, std::string end) {
  if (!AllDigits(start) || !AllDigits(end)) return std::nullopt;
  for (std::string* d : {&start, &end})
    if ((*d)[0] == '1' && (*d)[1] == '0') (*d)[0] = '2';
  if (CardDate(start) && CardDate(end)) return std::nullopt;
  // With one digit mended at most, the pair's month and day are those of
  // one of the dates as read.
  int best = kMaxMendedDigits + 1;
  bool tie = false;
  std::array<std::string, 2> found;
  for (const std::string& month_day : {start.substr(4), end.substr(4)}) {
    for (int year = 1900; year <= 2099; ++year) {
      const std::string from = std::to_string(year) + month_day;
      if (!CardDate(from)) break;
      const int cost_from = Differing(from, start);
      if (cost_from > kMaxMendedDigits) continue;
      for (int span : {5, 10, 20}) {
        if (year + span > 2099) continue;
        const std::string to = std::to_string(year + span) + month_day;
        const int cost = cost_from + Differing(to, end);
        if (cost > best) continue;
        if (cost < best) {
          best = cost;
          tie = false;
          found = {from, to};
        } else if (found[0] != from || found[1] != to) {
          tie = true;
        }
      }
    }
  }
  if (best > kMaxMendedDigits || tie) return std::nullopt;
  return found;
}

std::string EndMonthDay(const std::string& start, int year) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return start == "-02-29" && !leap ? "-02-28" : start;
}

}  // namespace mirrit::idcard
