// The reason of a failure as one log line: what the driver or the data-link
// reader said, without line breaks and without any secret it might repeat.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavik {

// `what` on one line: every run of blanks and line breaks becomes one
// space, the ends are trimmed, and each non-empty text of `secrets` (a
// password) is replaced by "***" wherever it appears.
std::string FailureReason(std::string_view what, std::initializer_list<std::string_view> secrets);

}  // namespace tavik
