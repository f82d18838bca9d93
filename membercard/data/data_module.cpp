/*
 * Keeps a local copy of member accounts in the hotel database and logs balance changes beside it.
 * Create opens the connection and then reads the settings that need it; the module it returns may
 * lack a connection, which the public database methods check before use. UpdateMemberMirror drives
 * the writing: it inserts or updates the member row and calls WriteRechargeRecord inside the same
 * transaction, so row and log stand or fall together. Balances travel as whole cents and become
 * doubles or text only when a row is built.
 */
#include "membercard/data/data_module.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "common/db/data_link.h"
#include "common/host/computer_name.h"
#include "common/host/host_folder.h"
#include "common/ini/ini_file.h"
#include "common/text/gbk.h"
#include "membercard/hooks/host_hooks.h"

namespace sobrel {
namespace {

const char* const kCaption = "KORVAN";

std::string Utf8(const std::string& gbk) { return korvan::text::GbkToUtf8Lossy(gbk); }

// Whole days since 1899-12-30, the day numbers the hotel tables keep.
std::int64_t DayNumber(const korvan::db::Timestamp& t) {
  using namespace std::chrono;
  // The time of day is dropped. 1899-12-30 itself is day 0, so 1900-01-01 gives 2.
  sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} / static_cast<unsigned>(t.day)};
  sys_days epoch{year{1899} / December / 30};
  return (day - epoch).count();
}

// "YYMMDDHHNNSSZZZ"
std::string CompactStamp(const korvan::db::Timestamp& t) {
  // 2024-03-05 14:07:09.012 becomes "240305140709012"; the fixed widths make the text sort by time
  // within a century.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d%02d%02d%02d%02d%02d%03d", t.year % 100, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  return buffer;
}

// "0.00"
std::string Money(std::int64_t cents) {
  char buffer[32];
  // The sign is carried by whole, except when whole is 0 and has none to show: -1234 gives -12 and
  // 34, "-12.34", while -5 gives 0 and 5 and needs the explicit "-" to become "-0.05".
  std::int64_t whole = cents / 100, part = std::llabs(cents % 100);
  std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", (cents < 0 && whole == 0) ? "-" : "",
                static_cast<long long>(whole), static_cast<long long>(part));
  return buffer;
}

double Amount(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

}  // namespace

std::unique_ptr<DataModule> DataModule::Create() {
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  std::unique_ptr<DataModule> module(new DataModule());
  try {
    module->connection_ = korvan::db::OpenHotelDatabase(korvan::host::HostFolder() / "KORVAN.udl");
  } catch (const std::exception&) {
    ShowMessage(kCaption, korvan::text::Gbk("加载动态链接库失败，请确认数据库连接是否正常！"));
    RequestQuit();
    // Leaving here skips the settings too, so the base address and station code of an unconnected
    // module stay empty.
    return module;
  }
  korvan::ini::IniFile ini = korvan::ini::IniFile::Load(korvan::host::HostFolder() / "SystemPara.INF");
  module->base_address_ = ini.ReadString("KORVAN", korvan::text::Gbk("外接地址"), "");
  try {
    // A failed query is not fatal: the station falls back to "999", the same code ReadStationCode
    // chooses for a missing row or a blank value.
    module->ReadStationCode();
  } catch (const std::exception&) {
    module->station_code_ = "999";
  }
  return module;
}

// Uses connection_ without a check, so it may run only after Create has connected. Database errors
// pass through to the caller.
void DataModule::ReadStationCode() {
  korvan::db::Rows rows = connection_->Query("select * from csjdcs where cscssx='CSBIHA'  and cszhta=1 ");
  std::string code = rows.empty() ? std::string() : korvan::text::Utf8ToGbkLossy(rows.front()["cschar"].AsText());
  // Blanks are trimmed before the cut, so they do not use up the three bytes: "  12345 " gives
  // "123". A text of blanks alone has no first character to find and ends as "999".
  std::size_t begin = code.find_first_not_of(" \t\r\n");
  std::size_t end = code.find_last_not_of(" \t\r\n");
  code = begin == std::string::npos ? std::string() : code.substr(begin, end - begin + 1);
  // The limit counts GBK bytes, and a Chinese character takes two; the prefix length comes from
  // the text library so that the cut respects character boundaries.
  station_code_ = code.empty() ? "999" : code.substr(0, korvan::text::GbkPrefixLength(code, 3));
}

std::optional<std::string> DataModule::WorkstationStationCode() {
  if (!connection_) return std::nullopt;
  try {
    korvan::db::Rows rows = connection_->Query("select * from CSLQSZ where csjiqm=?", {korvan::host::ComputerName()});
    if (rows.empty()) return std::string();
    return korvan::text::Utf8ToGbkLossy(rows.front()["csloqu"].AsText());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Writes one readable row to icxfjl and one scrambled row to CSEMPO. It neither checks the
// connection nor catches errors: the caller must hold a connection and an open transaction,
// because a failure in the second append would otherwise leave the first row behind.
void DataModule::WriteRechargeRecord(int type, const std::string& card_number, const std::string& remark,
                                     std::int64_t balance_cents, std::int64_t amount_cents) {
  (void)type;  // the row is posted with ICTYPE 0, whatever kind of event it logs
  // One clock reading serves both rows, so their ICDATE values agree and ICtjrq belongs to the
  // same day.
  korvan::db::Timestamp now = korvan::db::Timestamp::Now();
  connection_->AppendRow("icxfjl", {{"ICCODE", Utf8(card_number)},
                                    {"ICDATE", now},
                                    {"ICTYPE", 0},
                                    {"ICJINE", Amount(amount_cents)},
                                    {"ICYUER", Amount(balance_cents)},
                                    {"ICCZYH", "8888"},
                                    {"ICMKBM", "O000"},
                                    {"ICJIQM", "ABC"},
                                    {"ICXSRY", ""},
                                    {"STATION", Utf8(station_code_)},
                                    {"ICBEZH", Utf8(remark)},
                                    {"ICZSJE", 0},
                                    {"ICLEBI", 0},
                                    {"ICSJJE", Amount(amount_cents)},
                                    {"ICtjrq", DayNumber(now)}});
  connection_->AppendRow("CSEMPO", {{"ICDATE", now},
                                    {"ICCODE", ScrambleToHex(card_number, scramble_)},
                                    {"ICJINE", ScrambleToHex(Money(amount_cents), scramble_)},
                                    {"ICYUER", ScrambleToHex(Money(balance_cents), scramble_)},
                                    {"STATION", Utf8(station_code_)}});
}

bool DataModule::UpdateMemberMirror(const MemberRecord& member) {
  if (!connection_) return false;
  bool log_needed = false;
  try {
    // Opened before the lookup so that the read, the member row and both log rows belong to one
    // unit; leaving the block before Commit discards the writes.
    korvan::db::Transaction transaction(*connection_);
    korvan::db::Rows rows = connection_->Query("select * from xshyzl where xshybh=?", {Utf8(member.card_number)});
    if (rows.empty()) {
      // One reading of the server's clock feeds xsdate, XSCREATE and xszhka, so all three describe
      // the same moment.
      korvan::db::Timestamp server = connection_->ServerClock();
      connection_->AppendRow("xshyzl", {{"xsinus", true},
                                        {"xsxsry", ""},
                                        {"xstype", ""},
                                        {"xszhko", 1},
                                        {"xsdate", server},
                                        {"XSCREATE", DayNumber(server)},
                                        {"xsmake", false},
                                        {"xsbezh", ""},
                                        {"xspass", "D61B07C9E25A"},
                                        {"xszhka", CompactStamp(server)},
                                        {"station", Utf8(station_code_)},
                                        {"XSMESS", false},
                                        {"xsbdhy", false},
                                        {"xsjftj", true},
                                        {"xszjlb", "91"},
                                        {"xsname", Utf8(member.name)},
                                        {"xshybh", Utf8(member.card_number)},
                                        {"xslxfs", Utf8(member.phone)},
                                        {"xszjhm", Utf8(member.id_number)},
                                        {"xsjine", Amount(member.balance_cents)}});
      // A new member is logged even when the balance is zero.
      log_needed = true;
    } else {
      // Rounding to cents avoids false differences from binary fractions: 0.29 * 100 is slightly
      // below 29, and truncation would give 28 and log a change that never happened.
      std::int64_t stored = std::llround(rows.front()["xsjine"].AsDouble() * 100.0);
      log_needed = stored != member.balance_cents;
      connection_->Execute(
          "update xshyzl set xsname=?, xslxfs=?, xszjhm=?, xsjine=? where xshybh=?",
          {Utf8(member.name), Utf8(member.phone), Utf8(member.id_number),
           log_needed ? Amount(member.balance_cents) : rows.front()["xsjine"].AsDouble(), Utf8(member.card_number)});
    }
    if (log_needed) {
      // Composed in GBK, like the member's texts; WriteRechargeRecord converts the whole remark to
      // UTF-8 once.
      std::string remark =
          korvan::text::Gbk("调整 卡号 ") + member.card_number + korvan::text::Gbk(" 用户名：") + member.name;
      try {
        // The amount is 0 because the entry records an adjustment: the new balance appears in the
        // balance columns, and the size of the change is not stored.
        WriteRechargeRecord(1, member.card_number, remark, member.balance_cents, 0);
      } catch (const std::exception&) {
        ShowMessage(kCaption, korvan::text::Gbk("记录充值记录错误！"));
        return false;  // the transaction rolls the mirror back
      }
    }
    transaction.Commit();
    return true;
  } catch (const std::exception&) {
    // Failures outside the log step end here without a message; the caller sees only false.
    return false;
  }
}

}  // namespace sobrel
