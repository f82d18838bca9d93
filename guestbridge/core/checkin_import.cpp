#include "guestbridge/core/checkin_import.h"

#include <algorithm>
#include <span>

#include "guestbridge/core/date_time.h"
#include "guestbridge/core/document_type.h"

namespace tavik {
namespace {

std::string Trimmed(std::string text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view Slice(std::string_view text, std::size_t from, std::size_t length) {
  if (from >= text.size()) return {};
  return text.substr(from, length);
}

std::string FirstText(const korvan::db::Rows& rows, std::string_view column) {
  if (rows.empty()) return {};
  return Trimmed(rows.front()[column].AsText());
}

void AppendCheckIn(TickContext& context, const PoliceCheckIn& check_in) {
  std::string checked_in = FormatCompact(check_in.checked_in);
  context.hotel->AppendRow("jqgasj", {
                                         {"jqname", korvan::db::Value(ImportedName(check_in))},
                                         {"jqzjhm", korvan::db::Value(check_in.document_number)},
                                         {"jqdizh", korvan::db::Value(check_in.address)},
                                         {"jqrzsj", korvan::db::Value(checked_in)},
                                         {"jqzkls", korvan::db::Value(check_in.serial)},
                                         {"jqfaha", korvan::db::Value(check_in.room)},
                                         {"jqzjlb", korvan::db::Value(HotelDocumentType(check_in.document_type))},
                                         {"JQJIQM", korvan::db::Value(context.workstation)},
                                     });
  context.LogStamped("  " + check_in.room + " " + check_in.name + " " + check_in.document_number + "  " + checked_in +
                     " " + check_in.serial + " " + check_in.address);
}

// Appends `group` (in check-in order) to jqgasj in one transaction. The
// import position is the newest row of this workstation, so a tick that
// stops anywhere leaves whole groups behind and the next one goes on right
// after the last committed check-in: none is lost or imported twice.
void ImportGroup(TickContext& context, std::span<const PoliceCheckIn> group) {
  korvan::db::Connection& hotel = *context.hotel;
  // A registration dated more than twelve hours ahead of the server clock
  // waits; it is read again on every tick until its time comes near. One
  // reading of the clock serves the group.
  const korvan::db::Timestamp horizon = AddHours(hotel.ServerClock(), 12);
  korvan::db::Transaction transaction(hotel);
  for (const PoliceCheckIn& check_in : group) {
    if (horizon > check_in.checked_in) AppendCheckIn(context, check_in);
  }
  transaction.Commit();
}

}  // namespace

std::string ClampImportSince(std::string_view stored, const korvan::db::Timestamp& now) {
  std::string floor = FormatCompact(AddDays(now, -2));
  if (stored.empty() || !(stored > std::string_view(floor))) return floor;
  return std::string(stored);
}

korvan::db::Timestamp SinceTime(std::string_view since, const korvan::db::Timestamp& now) {
  std::string_view second = Slice(since, 12, 2);
  return BuildDateTime(Slice(since, 0, 4), Slice(since, 4, 2), Slice(since, 6, 2), Slice(since, 8, 2),
                       Slice(since, 10, 2), second.empty() ? std::string_view("00") : second, now);
}

ImportPosition ReadImportPosition(korvan::db::Connection& hotel, const std::string& workstation,
                                  const korvan::db::Timestamp& now) {
  ImportPosition position;
  std::string stored = FirstText(hotel.Query("select max(jqrzsj) jqrzsj from jqgasj where JQJIQM=? or JQJIQM=''",
                                             {korvan::db::Value(workstation)}),
                                 "jqrzsj");
  position.since = ClampImportSince(stored, now);
  position.since_time = SinceTime(position.since, now);
  // Both workstation conditions belong to the same check-in time; without
  // the parentheses every row of an empty key would count, whatever its time.
  position.last_serial =
      FirstText(hotel.Query("select max(jqzkls) jqzkls from jqgasj where jqrzsj=? and (JQJIQM=? or JQJIQM='')",
                            {korvan::db::Value(position.since), korvan::db::Value(workstation)}),
                "jqzkls");
  return position;
}

std::string ImportedName(const PoliceCheckIn& check_in) {
  if (!check_in.name.empty()) return check_in.name;
  return check_in.name_first_part + " " + check_in.name_second_part;
}

StepResult ImportCheckIns(TickContext& context) {
  std::unique_ptr<korvan::db::Connection> police;
  try {
    police = OpenPoliceDatabase(context.settings);
  } catch (const korvan::db::DbError&) {
    context.LogStamped(kPoliceConnectFailed);
    return StepResult::kStopTimer;
  }
  ImportPosition position = ReadImportPosition(*context.hotel, context.workstation, context.now());
  std::vector<PoliceCheckIn> check_ins = NewCheckIns(ReadCheckIns(*police), position);
  police.reset();
  context.LogStamped(kRecordCount + std::to_string(check_ins.size()));
  const std::span<const PoliceCheckIn> all(check_ins);
  for (std::size_t first = 0; first < all.size(); first += kImportGroupSize) {
    // Closing: the groups before are committed; the rest is read again on
    // the next start.
    if (context.StopRequested()) return StepResult::kEndTick;
    ImportGroup(context, all.subspan(first, std::min(kImportGroupSize, all.size() - first)));
  }
  return StepResult::kContinue;
}

}  // namespace tavik
