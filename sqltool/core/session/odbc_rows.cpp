/*
 * Reads the rows of the result a statement stands on, in one of two ways. The constructor
 * describes the columns; then either BindText hands the driver one buffer per column, which Next
 * refills and Bound turns into UTF-8, or Next only moves and Read asks for single fields. The
 * driver holds raw addresses inside the buffer and indicator vectors, so neither may be resized
 * while columns are bound. Failures are thrown as RowFetchError, but a cancel met by Next is an
 * ordinary step.
 */
#include "sqltool/core/session/odbc_rows.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "common/db/wide_text.h"
#include "sqltool/core/session/odbc_mapping.h"
#include "sqltool/core/session/odbc_records.h"

namespace lunvar {
namespace {

using korvan::db::internal::FromWide;

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

bool IsHighSurrogate(SQLWCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

OdbcRows::OdbcRows(SQLHSTMT stmt, SQLHDBC dbc, const std::atomic<bool>& cancel_requested)
    : stmt_(stmt), dbc_(dbc), cancel_requested_(cancel_requested) {
  SQLSMALLINT count = 0;
  SQLRETURN rc = SQLNumResultCols(stmt_, &count);
  if (!Succeeded(rc)) Fail(rc, "无法读取结果的列数");
  // ODBC numbers columns from 1. A statement that has no result set reports 0 columns and leaves
  // the list empty.
  for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(count > 0 ? count : 0); ++c) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    rc = SQLDescribeColW(stmt_, c, name, 256, &name_length, &type, &size, &digits, &nullable);
    if (!Succeeded(rc)) Fail(rc, "无法读取结果列的说明");
    std::size_t units = name_length < 0 ? 0 : static_cast<std::size_t>(name_length);
    // The driver reports the full name length even when it cut the name, so a name of 300 units is
    // read as the 255 stored.
    if (units > 255) units = 255;
    columns_.push_back(ResultColumn{.name = FromWide(name, units),
                                    .kind = ColumnClassOf(type),
                                    .sql_type = type,
                                    .size = static_cast<long long>(size),
                                    .decimal_digits = digits,
                                    .nullable = nullable == SQL_NULLABLE});
  }
}

OdbcRows::~OdbcRows() {
  // The statement lives on for further results, so the driver must forget these addresses before
  // the vectors are freed. The buffer is empty unless BindText ran.
  if (!buffer_.empty()) SQLFreeStmt(stmt_, SQL_UNBIND);
}

void OdbcRows::Fail(SQLRETURN rc, const char* what) {
  CallOutcome outcome = OutcomeOf(rc, SQL_HANDLE_STMT, stmt_, dbc_, cancel_requested_.load());
  // The text is copied out first, because the outcome is moved into the exception below.
  std::string summary = outcome.records.empty() ? std::string(what) : outcome.records.front().text;
  throw RowFetchError(summary, std::move(outcome));
}

void OdbcRows::BindText(const std::vector<std::size_t>& chars) {
  if (chars.size() != columns_.size()) throw RowFetchError("每一列都需要一个缓冲区大小");
  std::size_t total = 0;
  slot_offsets_.clear();
  slot_chars_ = chars;
  for (std::size_t c = 0; c < chars.size(); ++c) {
    slot_offsets_.push_back(total);
    // One unit more than asked for holds the terminator: sizes 10 and 20 give offsets 0 and 11 and
    // a buffer of 32 units.
    total += chars[c] + 1;
  }
  // Both vectors reach their final size before the first bind; growing them later would leave the
  // driver writing to freed memory.
  buffer_.assign(total, 0);
  indicators_.assign(chars.size(), 0);
  for (std::size_t c = 0; c < chars.size(); ++c) {
    SQLLEN bytes = static_cast<SQLLEN>((chars[c] + 1) * sizeof(SQLWCHAR));
    SQLRETURN rc = SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(c + 1), SQL_C_WCHAR, &buffer_[slot_offsets_[c]], bytes,
                              &indicators_[c]);
    if (!Succeeded(rc)) Fail(rc, "无法绑定结果列");
  }
}

FetchStep OdbcRows::Next() {
  SQLRETURN rc = SQLFetch(stmt_);
  if (Succeeded(rc)) {
    ++rows_read_;
    return FetchStep::kRow;
  }
  if (rc == SQL_NO_DATA) return FetchStep::kEnd;
  CallOutcome outcome = OutcomeOf(rc, SQL_HANDLE_STMT, stmt_, dbc_, cancel_requested_.load());
  if (outcome.status == CallStatus::kCancelled) return FetchStep::kCancelled;
  std::string summary = outcome.records.empty() ? std::string("无法读取下一行") : outcome.records.front().text;
  throw RowFetchError(summary, std::move(outcome));
}

BoundField OdbcRows::Bound(std::size_t column) const {
  BoundField field;
  // The indicators are empty until BindText has run, so a field that was never bound gives kError
  // just like a column out of range.
  if (column >= indicators_.size()) {
    field.state = FieldState::kError;
    return field;
  }
  SQLLEN indicator = indicators_[column];
  const std::size_t capacity = slot_chars_[column];
  std::size_t units = 0;
  if (indicator == SQL_NULL_DATA) {
    field.state = FieldState::kNull;
    return field;
  }
  if (indicator == SQL_NO_TOTAL) {
    // The driver could not tell the full length, so the slot is taken as filled and the value as
    // cut.
    units = capacity;
    field.state = FieldState::kTruncated;
  } else if (indicator >= 0) {
    // The indicator is the length in bytes before any cut. With 2-byte units and a capacity of 10,
    // 30 bytes mean 15 units, so 10 are kept as kTruncated, while 20 bytes fit exactly and give
    // kOk.
    std::size_t full = static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    units = full > capacity ? capacity : full;
    field.state = full > capacity ? FieldState::kTruncated : FieldState::kOk;
  } else {
    field.state = FieldState::kError;
    return field;
  }
  const SQLWCHAR* text = &buffer_[slot_offsets_[column]];
  // A cut between the halves of a surrogate pair drops the lone half.
  if (field.state == FieldState::kTruncated && units > 0 && IsHighSurrogate(text[units - 1])) --units;
  field.text = FromWide(text, units);
  return field;
}

FieldValue OdbcRows::Read(std::size_t column) {
  FieldValue value;
  if (column >= columns_.size()) throw RowFetchError("没有这一列");
  SQLUSMALLINT number = static_cast<SQLUSMALLINT>(column + 1);
  if (columns_[column].kind == ColumnClass::kBinary) {
    // The probe only tells NULL from a value. Its bytes are dropped, and a value longer than the
    // probe still counts as read.
    unsigned char probe[16];
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, number, SQL_C_BINARY, probe, sizeof probe, &indicator);
    if (rc == SQL_NO_DATA) return value;
    if (!Succeeded(rc)) Fail(rc, "无法读取字段");
    value.null = indicator == SQL_NULL_DATA;
    value.binary = !value.null;
    return value;
  }
  SQLWCHAR chunk[1024];
  korvan::db::internal::WideString whole;
  while (whole.size() < kMaxValueUnits) {
    SQLLEN indicator = 0;
    // Repeated calls for one column continue where the last stopped, and SQL_SUCCESS marks the
    // final piece. A value of 2500 units arrives as 1023, 1023 and 454.
    SQLRETURN rc = SQLGetData(stmt_, number, SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!Succeeded(rc)) Fail(rc, "无法读取字段");
    if (indicator == SQL_NULL_DATA) {
      value.null = true;
      return value;
    }
    const std::size_t room = sizeof chunk / sizeof chunk[0] - 1;  // all but the terminator
    std::size_t units = room;
    // The indicator tells what was left before this call, so a figure beyond the room, or none at
    // all, means the chunk is full.
    if (indicator != SQL_NO_TOTAL && indicator >= 0 && static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) <= room) {
      units = static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    }
    whole.append(chunk, units);
    if (rc == SQL_SUCCESS) break;
  }
  // The last chunk can overshoot the limit: 1025 full chunks make 1048575 units, one short of it,
  // so another is read and the excess is cut here.
  if (whole.size() > kMaxValueUnits) whole.resize(kMaxValueUnits);
  value.text = FromWide(whole.data(), whole.size());
  return value;
}

}  // namespace lunvar
