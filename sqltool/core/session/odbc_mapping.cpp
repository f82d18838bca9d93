/*
 * Sorts ODBC records, states and column types into the tool's own categories and tidies message
 * text. It touches no handle and keeps no state, so each answer depends on the arguments alone.
 */
#include "sqltool/core/session/odbc_mapping.h"

#include <sqlext.h>
#include <sqlucode.h>

namespace lunvar {
namespace {

constexpr long kPrintedText = 0;
constexpr long kContextChanged = 5701;
constexpr long kNetworkBroken = 11;

bool StateClassIs(std::string_view sqlstate, std::string_view cls) {
  return sqlstate.size() >= 2 && sqlstate.substr(0, 2) == cls;
}

}  // namespace

RecordKind ClassifyRecord(const ServerRecord& record, const ServerDialect& dialect) {
  // Checked before the native number, so a class 08 record numbered 0 is fatal and not taken for
  // printed text.
  if (StateClassIs(record.sqlstate, "08")) return RecordKind::kFatal;
  if (dialect.server_message_numbers) {
    if (record.native == kPrintedText) return RecordKind::kInformation;
    if (record.native == kContextChanged) return RecordKind::kContextChange;
    if (record.native == kNetworkBroken) return RecordKind::kFatal;
    return RecordKind::kError;
  }
  if (StateClassIs(record.sqlstate, "00") || StateClassIs(record.sqlstate, "01")) return RecordKind::kInformation;
  return RecordKind::kError;
}

bool IsCancelState(std::string_view sqlstate, bool cancel_requested) {
  if (sqlstate == "HY008") return true;
  // A cancel that reaches a statement between two calls closes its cursor,
  // so the next move answers a function sequence error.
  return cancel_requested && (sqlstate == "57014" || sqlstate == "HY010");
}

ColumnClass ColumnClassOf(SQLSMALLINT sql_type) {
  switch (sql_type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return ColumnClass::kText;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return ColumnClass::kBinary;
    default: return ColumnClass::kOther;
  }
}

std::string CleanMessageText(std::string_view message) {
  // Driver managers and drivers put their names in brackets in front.
  while (!message.empty() && message.front() == '[') {
    std::size_t close = message.find(']');
    // A bracket that never closes is part of the text and stays. "[A][B]text" loses both tags and
    // leaves "text".
    if (close == std::string_view::npos) break;
    message.remove_prefix(close + 1);
  }
  std::string text;
  text.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    char c = message[i];
    if (c == '\r') {
      // Steps over the LF of a CR LF pair, which would otherwise give a second break.
      if (i + 1 < message.size() && message[i + 1] == '\n') ++i;
      text += "\r\n";
    } else if (c == '\n') {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace lunvar
