// Values that cross the hotel-database layer: typed parameters and the
// columns of result rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace korvan::db {

// A date-time with milliseconds, in the server's local time (no zone).
struct Timestamp {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  auto operator<=>(const Timestamp&) const = default;

  // "YYYY-MM-DD HH:NN:SS.ZZZ"
  std::string ToString() const;
  // Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:NN:SS" and fractions of any length
  // after '.', with 'T' or ' ' between date and time.
  static std::optional<Timestamp> Parse(std::string_view text);
  // The current local time of this machine.
  static Timestamp Now();
  // This time moved by `days` whole days (calendar arithmetic, no zone).
  Timestamp AddDays(int days) const;
};

// Binary data, kept apart from text so that it is bound as binary.
struct Bytes {
  std::string data;
  bool operator==(const Bytes&) const = default;
};

struct Null {
  bool operator==(const Null&) const = default;
};

// One parameter or column value. Text is UTF-8: the layer converts to and
// from the database's encoding (deliverables that need GBK convert at their
// own edges with common/text).
class Value {
 public:
  using Variant = std::variant<Null, std::string, std::int64_t, double, bool, Timestamp, Bytes>;

  Value() = default;
  Value(Null) {}
  Value(std::string text) : v_(std::move(text)) {}
  Value(const char* text) : v_(std::string(text)) {}
  Value(std::string_view text) : v_(std::string(text)) {}
  Value(int n) : v_(static_cast<std::int64_t>(n)) {}
  Value(long n) : v_(static_cast<std::int64_t>(n)) {}
  Value(long long n) : v_(static_cast<std::int64_t>(n)) {}
  Value(double d) : v_(d) {}
  Value(bool b) : v_(b) {}
  Value(Timestamp t) : v_(t) {}
  Value(Bytes b) : v_(std::move(b)) {}

  const Variant& variant() const { return v_; }
  bool IsNull() const { return std::holds_alternative<Null>(v_); }

  // Conversions in the spirit of a dataset field's AsString/AsInteger/...:
  // NULL gives "", 0, 0.0, false; text is parsed where it must be; a text
  // that is not a number gives 0.
  std::string AsText() const;
  std::int64_t AsInt() const;
  double AsDouble() const;
  bool AsBool() const;
  // NULL or unparsable text gives nullopt.
  std::optional<Timestamp> AsTimestamp() const;

  bool operator==(const Value&) const = default;

 private:
  Variant v_;
};

}  // namespace korvan::db
