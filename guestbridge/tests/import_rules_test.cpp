/*
 * Checks the rules for taking check-ins over from the police database: where an import starts,
 * which rows count as new, how a name is put together and how the connection is opened. The start
 * is a text stamp that ClampImportSince holds to a floor two days before now and SinceTime turns
 * into a time. That time and a serial form the position against which NewCheckIns selects. The
 * import rules are pure functions here, run on literal rows and a fixed clock.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/db/testing/test_databases.h"

#include "guestbridge/core/checkin_import.h"
#include "guestbridge/core/police_database.h"

namespace tavik::testing {
namespace {

using korvan::db::Timestamp;
// Two days earlier is 20140414102030, the floor in the first test; the last field, 45 ms, has no
// place in that 14-digit text.
const Timestamp kNow{2014, 4, 16, 10, 20, 30, 45};

TEST(ImportSince, StoredMarkOrTwoDaysAgo) {
  struct Case {
    const char* stored;
    const char* expected;
  } cases[] = {
      {"", "20140414102030"},
      {"20140415080000", "20140415080000"},
      {"20140414102030", "20140414102030"},  // not later than the floor: the floor
      {"20140414102029", "20140414102030"},
      {"20130101000000", "20140414102030"},
      {"garbage", "garbage"},  // later as text; SinceTime falls back to now
  };
  // An empty mark and one a second below the floor both give the floor, while a mark from
  // yesterday is kept as it is.
  for (const Case& c : cases) EXPECT_EQ(ClampImportSince(c.stored, kNow), c.expected) << c.stored;
}

TEST(ImportSince, TimeOfTheText) {
  struct Case {
    const char* since;
    Timestamp expected;
  } cases[] = {
      {"20140415080910", {2014, 4, 15, 8, 9, 10, 0}},
      {"201404150809", {2014, 4, 15, 8, 9, 0, 0}},  // seconds missing: "00"
      {"20140231080910", kNow},                     // no such day
      {"garbage", kNow},
      {"", kNow},
  };
  // Texts that parse come out with 0 ms; the fallback is kNow itself, with its 45 ms.
  for (const Case& c : cases) EXPECT_EQ(SinceTime(c.since, kNow), c.expected) << c.since;
}

TEST(ImportedName, NameOrItsParts) {
  PoliceCheckIn c;
  c.name = "李四";
  c.name_first_part = "LI";
  c.name_second_part = "SI";
  EXPECT_EQ(ImportedName(c), "李四");
  c.name.clear();
  EXPECT_EQ(ImportedName(c), "LI SI");
  c.name_first_part.clear();
  c.name_second_part.clear();
  // The space is put between the parts without looking at them, so a check-in with no name at all
  // gives one space, not an empty text.
  EXPECT_EQ(ImportedName(c), " ");
}

TEST(NewCheckIns, LaterOrSameSecondWithHigherSerialInTimeOrder) {
  auto at = [](int minute, int second, const char* serial) {
    PoliceCheckIn c;
    c.checked_in = Timestamp{2014, 4, 16, 10, minute, second, 0};
    c.serial = serial;
    return c;
  };
  std::vector<PoliceCheckIn> all = {at(30, 0, "9"), at(20, 30, "0005"), at(20, 30, "0007"), at(20, 29, "0100"),
                                    at(25, 0, "1"), at(20, 30, "0006"), at(25, 0, "0")};
  // At 10:20:30 only serials above 0005 are new, so 0006 and 0007 are in. 0100 at 10:20:29 is out
  // despite its higher serial, and from 10:25 on the serial only orders rows of the same second,
  // so "0" and "1" count as new.
  ImportPosition position{"20140416102030", {2014, 4, 16, 10, 20, 30, 0}, "0005"};
  std::vector<PoliceCheckIn> selected = NewCheckIns(all, position);
  std::vector<std::string> serials;
  for (const auto& c : selected) serials.push_back(c.serial);
  EXPECT_EQ(serials, (std::vector<std::string>{"0006", "0007", "0", "1", "9"}));
}

// A police database that keeps fractions of a second: the position knows
// whole seconds and serials only, so a check-in imported before is not
// taken again for its fraction, and within a second the serial decides the
// order, so that an import stopped after any of them resumes right after it.
TEST(NewCheckIns, FractionsOfASecondNeitherRepeatNorSkip) {
  auto at = [](int second, int millisecond, const char* serial) {
    PoliceCheckIn c;
    c.checked_in = Timestamp{2014, 4, 16, 10, 20, second, millisecond};
    c.serial = serial;
    return c;
  };
  std::vector<PoliceCheckIn> all = {at(30, 900, "0002"), at(30, 100, "0005"), at(30, 500, "0007"),
                                    at(31, 0, "0001")};
  auto serials = [](const std::vector<PoliceCheckIn>& selected) {
    std::vector<std::string> out;
    for (const auto& c : selected) out.push_back(c.serial);
    return out;
  };
  const Timestamp second{2014, 4, 16, 10, 20, 30, 0};
  EXPECT_EQ(serials(NewCheckIns(all, {"20140416102029", {2014, 4, 16, 10, 20, 29, 0}, "9999"})),
            (std::vector<std::string>{"0002", "0005", "0007", "0001"}));
  // 0002 at .900 is later than 0005 at .100, yet stays out: within second 30 only the serial is
  // compared with the position.
  EXPECT_EQ(serials(NewCheckIns(all, {"20140416102030", second, "0005"})),
            (std::vector<std::string>{"0007", "0001"}));
  EXPECT_EQ(serials(NewCheckIns(all, {"20140416102030", second, "0007"})), std::vector<std::string>{"0001"});
}

TEST(PoliceConnection, SettingsThatWouldChangeTheStringAreRefused) {
  TavikSettings s;
  s.police_driver = "MDBTools";
  s.police_path = "/srv/police.mdb";
  s.police_password = "trawn_qb";
  EXPECT_EQ(PoliceConnectionString(s), "Driver={MDBTools};Database=/srv/police.mdb;UID=Admin;PWD=trawn_qb;");
  // A semicolon ends a value in an ODBC connection string and braces quote one. Each text is tried
  // as path and as password, with t reset in between so that only one setting is bad at a time.
  for (const char* bad : {"/a;Driver=x", "/a{b", "/a}b"}) {
    TavikSettings t = s;
    t.police_path = bad;
    EXPECT_THROW(PoliceConnectionString(t), korvan::db::DbError) << bad;
    t = s;
    t.police_password = bad;
    EXPECT_THROW(PoliceConnectionString(t), korvan::db::DbError) << bad;
  }
}

TEST(PoliceConnection, TheAccessDriverRefusesAFileThatIsNoDatabase) {
  ::korvan::testing::TempDir folder;
  TavikSettings s;  // the production driver, MDBTools
  s.police_password = "trawn_qb";
  s.police_path = (folder.path() / "police.mdb").string();
  // The file exists and can be read, so a missing file cannot be the cause of the exception.
  std::ofstream(s.police_path, std::ios::binary) << std::string(4096, '\x5a');
  EXPECT_THROW(OpenPoliceDatabase(s), korvan::db::DbError);
}

}  // namespace
}  // namespace tavik::testing
