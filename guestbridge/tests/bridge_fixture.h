// A bridge wired to a scratch hotel database (PostgreSQL, or SQLite where a
// test says so), a SQLite police database and a drop folder, all made by
// the test and removed after it. The local clock is fixed at set-up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/db/testing/test_databases.h"
#include "guestbridge/core/bridge.h"

namespace tavik::testing {

struct Departure {
  int id;
  std::string flag;
  korvan::db::Timestamp left;
  std::string room;
  std::string name = "张三";
};

struct PoliceRow {
  std::string room = "";
  std::string name = "";
  std::string name1 = "";
  std::string name2 = "";
  korvan::db::Timestamp checked_in;
  std::string serial;
  std::string type = "11";
  std::string document = "330302199001011234";
  std::string address = "浙江省温州市";
};

class BridgeFixture {
 public:
  static constexpr char kWorkstation[] = "DESK1";

  // False when the hotel engine is not available (no PostgreSQL server).
  // `time_type` is the hotel's date-time column type; the default keeps
  // milliseconds on PostgreSQL.
  bool SetUp(korvan::db::testing::Engine hotel_engine, const char* time_type = nullptr);

  // Runs one tick with a fresh Bridge; all progress lives in the databases.
  TickResult Tick();

  void AddDeparture(const Departure& d);
  // A departure at a time given as text ("YYYY-MM-DD HH:NN:SS.ffffff"), so
  // that it may be finer than a millisecond.
  void AddDepartureAt(int id, const std::string& time, const std::string& room);
  void AddPoliceRow(const PoliceRow& r);
  void AddImported(const std::string& checked_in, const std::string& serial, const std::string& workstation);

  std::vector<std::string> DropFolderNames() const;
  std::string ReadFile(const std::filesystem::path& path) const;
  // WZTavik rows as "JQDATE|JQHJID", ordered.
  std::vector<std::string> Markers();
  // jqgasj rows as "jqname|jqzjhm|jqdizh|jqrzsj|jqzkls|jqfaha|jqzjlb|JQJIQM", ordered by jqrzsj, jqzkls.
  std::vector<std::string> Imported();
  // Log lines of every tick so far, oldest first; Take clears them.
  std::vector<std::string> TakeLog();

  TavikSettings settings;
  korvan::db::Timestamp now{};
  std::unique_ptr<korvan::db::testing::ScratchDatabase> hotel_db;
  std::unique_ptr<korvan::db::Connection> hotel;
  std::unique_ptr<korvan::db::Connection> police;
  std::unique_ptr<::korvan::testing::TempDir> folder;
  std::filesystem::path drop;

 private:
  std::vector<std::string> log_;
};

}  // namespace tavik::testing
