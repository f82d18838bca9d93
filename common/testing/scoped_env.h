// Environment variables changed for one test and put back afterwards, so
// tests pass in any order and when their binary runs whole.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvan::testing {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  // Changes one variable at once: sets it to `value`, or unsets it for nullopt.
  ScopedEnv(const std::string& name, std::optional<std::string> value) { Change(name, std::move(value)); }
  // Puts every variable back as it was before its first change here.
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void Set(const std::string& name, const std::string& value) { Change(name, value); }
  void Unset(const std::string& name) { Change(name, std::nullopt); }

 private:
  void Change(const std::string& name, std::optional<std::string> value);

  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved_;
};

}  // namespace korvan::testing
