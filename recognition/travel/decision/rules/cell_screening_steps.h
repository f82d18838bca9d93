// The ordered steps of PrescreenLineCell, as a table so that tests can hold
// it against the order the steps must run in.
#pragma once

namespace mirrit::travel {

// A step answers kHandled (the rule answers 1: the cell was dropped or
// decided), kPass (the rule answers 0 at once, the current character
// possibly replaced) or kGoOn (the next step runs).
enum class ScreenAnswer { kGoOn, kPass, kHandled };

struct Screen;
struct ScreenStep {
  const char* name;
  ScreenAnswer (*run)(Screen& s);
};

inline constexpr int kScreenStepCount = 30;  // step 3 in its two halves
extern const ScreenStep kScreenSteps[kScreenStepCount];

}  // namespace mirrit::travel
