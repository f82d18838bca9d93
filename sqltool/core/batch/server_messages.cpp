/*
 * Turns the records of one call into message pane text and one overall kind. CollectRecords
 * classifies each record, has FormatServerRecord word it according to that kind, joins the texts
 * and ranks what it saw.
 */
#include "sqltool/core/batch/server_messages.h"

namespace lunvar {

std::string FormatServerRecord(const ServerRecord& record, RecordKind kind) {
  switch (kind) {
    case RecordKind::kInformation: return record.text;
    case RecordKind::kContextChange: return std::string();
    case RecordKind::kError:
    case RecordKind::kFatal: break;
  }
  std::string text = "服务器: 消息 " + std::to_string(record.native) + ", 级别 " + std::to_string(record.severity) +
                     ", 状态 " + std::to_string(record.state);
  if (!record.procedure.empty()) text += ", 过程 " + record.procedure;
  text += ", 行 " + std::to_string(record.line);
  text += "\r\n";
  text += record.text;
  return text;
}

Collection CollectRecords(const CallOutcome& outcome, const ServerDialect& dialect) {
  Collection collection;
  bool information = false;
  // A lost connection counts as fatal even without a record saying so, so kConnectionBroken can
  // come with an empty text.
  bool fatal = outcome.connection_lost;
  for (const ServerRecord& record : outcome.records) {
    RecordKind kind = ClassifyRecord(record, dialect);
    if (kind == RecordKind::kInformation || kind == RecordKind::kContextChange) information = true;
    if (kind == RecordKind::kFatal) fatal = true;
    std::string text = FormatServerRecord(record, kind);
    // A context change adds neither text nor separator, yet it has already set the information
    // flag: with one error beside it the result is kInformation holding the error's text.
    if (text.empty()) continue;
    if (!collection.text.empty()) collection.text += "\r\n";
    collection.text += text;
  }
  if (fatal) {
    collection.kind = CollectionKind::kConnectionBroken;
  } else if (information) {
    collection.kind = CollectionKind::kInformation;
  } else if (!outcome.records.empty()) {
    collection.kind = CollectionKind::kErrors;
  }
  return collection;
}

}  // namespace lunvar
