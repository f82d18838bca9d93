/*
 * Changes environment variables at once and remembers the state each had before its first change,
 * so that destroying the object puts them back.
 */
#include "common/testing/scoped_env.h"

#include <cstdlib>

namespace korvan::testing {
namespace {

void Apply(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace

void ScopedEnv::Change(const std::string& name, std::optional<std::string> value) {
  bool known = false;
  for (const Saved& s : saved_) known = known || s.name == name;
  if (!known) {
    // setenv may overwrite or free the text getenv points to, so it is copied before Apply runs.
    // Null means the variable was unset, which is kept apart from empty.
    const char* old = std::getenv(name.c_str());
    saved_.push_back(Saved{name, old ? std::optional<std::string>(old) : std::nullopt});
  }
  Apply(name, value);
}

ScopedEnv::~ScopedEnv() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->name, it->value);
}

}  // namespace korvan::testing
