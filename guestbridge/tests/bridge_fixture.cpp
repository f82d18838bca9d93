/*
 * Builds the databases, folder and settings a bridge test works on, and reads the results back as
 * plain text. SetUp must succeed before the calls that touch a database or the drop folder, since
 * it makes both. The Add methods put rows straight into the hotel and police tables, Tick lets a
 * new Bridge work on them, and Markers, Imported and DropFolderNames show what it left. Log lines
 * gather across ticks until TakeLog empties them.
 */
#include "guestbridge/tests/bridge_fixture.h"

#include <algorithm>
#include <fstream>

#include "guestbridge/core/date_time.h"

namespace tavik::testing {

namespace fs = std::filesystem;
using korvan::db::Value;

bool BridgeFixture::SetUp(korvan::db::testing::Engine hotel_engine, const char* time_type) {
  hotel_db = korvan::db::testing::ScratchDatabase::Make(hotel_engine);
  if (!hotel_db) return false;
  hotel = hotel_db->Connect();
  // Three fractional digits match the milliseconds of a Timestamp, so a time comes back from
  // PostgreSQL unchanged. The chosen type serves both JQLIQI and JQDATE.
  const char* timestamp = hotel_engine == korvan::db::testing::Engine::kPostgres ? "timestamp(3)" : "timestamp";
  if (time_type != nullptr) timestamp = time_type;
  hotel->Execute(std::string("create table JQZDHJ (ID integer, jqtfbz varchar(2), JQLIQI ") + timestamp +
                 ", JQFAHA varchar(40), jqzjhm varchar(30), jqzhwm varchar(60), jqxibi varchar(4), "
                 "jqjigu varchar(60))");
  hotel->Execute(std::string("create table WZTavik (JQDATE ") + timestamp + ", JQHJID integer)");
  hotel->Execute(
      "create table jqgasj (jqname varchar(60), jqzjhm varchar(30), jqdizh varchar(120), "
      "jqrzsj varchar(14), jqzkls varchar(30), jqfaha varchar(20), jqzjlb varchar(4), JQJIQM varchar(50))");

  folder = std::make_unique<::korvan::testing::TempDir>();
  drop = folder->path() / "drop";
  fs::create_directory(drop);
  hotel_db->WriteDataLink(folder->path() / "KORVAN.udl");

  fs::path police_path = folder->path() / "police.db";
  police = korvan::db::Connection::Open("Driver=SQLite3;Database=" + police_path.string() + ";");
  police->Execute(
      "create table jb_tab (fh text, xm text, xm1 text, xm2 text, sfzh text, rzsj timestamp, "
      "zklsh text, zz text, zjlx text)");

  now = LocalNow();
  // The slash at the end makes the prefix plus a package name the same text as drop / name, which
  // the tests expect in the log.
  settings.export_prefix = drop.string() + "/";
  settings.police_path = police_path.string();
  settings.police_driver = "SQLite3";
  settings.police_password = "trawn_qb";
  settings.hotel_code = "3303020001";
  settings.package_serial = "1234567890123456789012";
  settings.data_link = folder->path() / "KORVAN.udl";
  return true;
}

TickResult BridgeFixture::Tick() {
  // The settings are handed over anew for each tick, so a test may change them between two ticks.
  Bridge bridge(
      settings, kWorkstation, [this](const std::string& line) { log_.push_back(line); }, [this] { return now; });
  return bridge.RunTick();
}

void BridgeFixture::AddDeparture(const Departure& d) {
  // The document number is made from the ID and has 18 digits: ID 1 gives 330302199001011001.
  hotel->Execute(
      "insert into JQZDHJ (ID, jqtfbz, JQLIQI, JQFAHA, jqzjhm, jqzhwm, jqxibi, jqjigu) "
      "values (?, ?, ?, ?, ?, ?, ?, ?)",
      {Value(d.id), Value(d.flag), Value(d.left), Value(d.room), Value("33030219900101" + std::to_string(1000 + d.id)),
       Value(d.name), Value("男"), Value("浙江温州")});
}

void BridgeFixture::AddDepartureAt(int id, const std::string& time, const std::string& room) {
  // The time is bound as text, which PostgreSQL takes for a timestamp column only with a cast;
  // SQLite stores the text as it is.
  bool pg = hotel_db->engine() == korvan::db::testing::Engine::kPostgres;
  hotel->Execute(
      std::string("insert into JQZDHJ (ID, jqtfbz, JQLIQI, JQFAHA, jqzjhm, jqzhwm) values (?, '1', ") +
          (pg ? "cast(? as timestamp)" : "?") + ", ?, ?, ?)",
      {Value(id), Value(time), Value(room), Value("33030219900101" + std::to_string(1000 + id)), Value("张三")});
}

// The log stamp is cut after the seconds: 2014-04-16 10:20:30:045 is stored as 2014-04-16
// 10:20:30. Two rows in one second therefore differ only by their serial.
void BridgeFixture::AddPoliceRow(const PoliceRow& r) {
  // The police system stores its times as the Access driver shows them.
  std::string when = FormatLogStamp(r.checked_in).substr(0, 19);
  police->Execute(
      "insert into jb_tab (fh, xm, xm1, xm2, sfzh, rzsj, zklsh, zz, zjlx) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {Value(r.room), Value(r.name), Value(r.name1), Value(r.name2), Value(r.document), Value(when), Value(r.serial),
       Value(r.address), Value(r.type)});
}

void BridgeFixture::AddImported(const std::string& checked_in, const std::string& serial,
                                const std::string& workstation) {
  // The name "earlier" marks a row planted by a test; Imported leaves out rows with that name.
  hotel->AppendRow("jqgasj", {{"jqname", Value("earlier")},
                              {"jqrzsj", Value(checked_in)},
                              {"jqzkls", Value(serial)},
                              {"JQJIQM", Value(workstation)}});
}

std::vector<std::string> BridgeFixture::DropFolderNames() const {
  std::vector<std::string> names;
  // A directory is listed in no fixed order, hence the sort. Every entry counts, so a leftover
  // temporary file would show up too.
  for (const auto& entry : fs::directory_iterator(drop)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string BridgeFixture::ReadFile(const fs::path& path) const {
  // Binary mode keeps the GBK bytes as they are. A missing file gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> BridgeFixture::Markers() {
  std::vector<std::string> out;
  for (const korvan::db::Row& row : hotel->Query("select JQDATE, JQHJID from WZTavik order by JQDATE, JQHJID")) {
    out.push_back(FormatLogStamp(*row["JQDATE"].AsTimestamp()) + "|" + row["JQHJID"].AsText());
  }
  return out;
}

std::vector<std::string> BridgeFixture::Imported() {
  std::vector<std::string> out;
  // jqrzsj is text of up to 14 characters, so the rows come in text order, then by serial within
  // one second.
  for (const korvan::db::Row& row :
       hotel->Query("select jqname, jqzjhm, jqdizh, jqrzsj, jqzkls, jqfaha, jqzjlb, JQJIQM from jqgasj "
                    "where jqname <> 'earlier' order by jqrzsj, jqzkls")) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i].AsText();
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> BridgeFixture::TakeLog() {
  std::vector<std::string> out;
  out.swap(log_);
  return out;
}

}  // namespace tavik::testing
