// Turning the records of one call into the text of the message pane.
#pragma once

#include <string>

#include "sqltool/core/session/odbc_mapping.h"
#include "sqltool/core/session/server_dialect.h"
#include "sqltool/core/session/server_record.h"

namespace lunvar {

// What a call's records amount to.
enum class CollectionKind {
  kNone,              // no records
  kErrors,            // errors only
  kInformation,       // at least one information record
  kConnectionBroken,  // the connection is broken
};

struct Collection {
  CollectionKind kind = CollectionKind::kNone;
  // Every record's text in order, joined by CR LF; "" when none has text.
  std::string text;
};

// One record as the message pane shows it: information as its text alone, a
// context change as nothing, an error as the header line
// "服务器: 消息 n, 级别 n, 状态 n[, 过程 name], 行 n", CR LF and the text.
std::string FormatServerRecord(const ServerRecord& record, RecordKind kind);

// The records of a call. A broken connection outranks information, which
// outranks errors.
Collection CollectRecords(const CallOutcome& outcome, const ServerDialect& dialect);

}  // namespace lunvar
