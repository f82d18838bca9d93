// The rows of one open result, as the batch engine reads them.
//
// Two ways to read a row: bound (every column arrives as text in a buffer of
// a fixed size that the server side fills on each move, no per-field calls)
// and field by field (each value asked for on its own, whole).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sqltool/core/session/server_record.h"

namespace lunvar {

// What a column holds, as far as showing it goes.
enum class ColumnClass {
  kText,    // character data of any length
  kBinary,  // binary data of any length
  kOther,   // numbers, dates, flags and every other type
};

// A column as the driver describes it: the ODBC SQL type with its size
// (characters for text, digits for numbers), decimal digits and whether it
// may hold NULL.
struct ResultColumn {
  std::string name;
  ColumnClass kind = ColumnClass::kOther;
  int sql_type = 0;
  long long size = 0;
  int decimal_digits = 0;
  bool nullable = false;
};

enum class FieldState { kOk, kTruncated, kNull, kError };

// One field of the current row on the bound path. `text` is UTF-8, the
// driver's own text form of the value (hexadecimal digits for binary data),
// at most the bound number of characters.
struct BoundField {
  FieldState state = FieldState::kOk;
  std::string text;
};

// One field read on its own: NULL, binary data, or the whole text.
struct FieldValue {
  bool null = false;
  bool binary = false;
  std::string text;
};

enum class FetchStep { kRow, kEnd, kCancelled };

// A failed move or read. outcome() holds the server's records when the
// server gave any; what() is a readable summary.
class RowFetchError : public std::runtime_error {
 public:
  explicit RowFetchError(const std::string& message, CallOutcome outcome = {})
      : std::runtime_error(message), outcome_(std::move(outcome)) {}
  const CallOutcome& outcome() const { return outcome_; }

 private:
  CallOutcome outcome_;
};

// Valid until the command moves to another result or ends. Used from the
// thread that runs the command only.
class ResultRows {
 public:
  virtual ~ResultRows() = default;
  virtual const std::vector<ResultColumn>& Columns() const = 0;
  // Binds every column as text of at most chars[i] characters. Call once,
  // before the first Next().
  virtual void BindText(const std::vector<std::size_t>& chars) = 0;
  // Moves to the next row. kCancelled when a cancel stopped the move.
  // Throws RowFetchError on failure.
  virtual FetchStep Next() = 0;
  // The field of the current row on the bound path.
  virtual BoundField Bound(std::size_t column) const = 0;
  // The field of the current row read whole (only without BindText).
  // Throws RowFetchError on failure.
  virtual FieldValue Read(std::size_t column) = 0;
};

}  // namespace lunvar
