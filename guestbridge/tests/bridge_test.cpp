// One tick against a hotel database on PostgreSQL and a police database on
// SQLite: export of departures, import of check-ins, and the failures.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "common/db/data_link.h"
#include "common/text/gbk.h"
#include "guestbridge/core/date_time.h"
#include "guestbridge/core/log_text.h"
#include "guestbridge/tests/bridge_fixture.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;
using korvan::db::Timestamp;
using korvan::db::testing::Engine;
using testing::BridgeFixture;
using testing::Departure;
using testing::PoliceRow;

// A macro, because FAIL and GTEST_SKIP return from the function they stand in, which has to be the
// test itself. It expects a BridgeFixture named f. The missing server fails the test where
// PostgreSQL is required and skips it elsewhere.
#define KORVAN_HOTEL_ON(engine)                                                 \
  if (!f.SetUp(engine)) {                                                       \
    if (engine == Engine::kPostgres && korvan::db::testing::PostgresRequired()) \
      FAIL() << "KORVAN_TEST_PG_DSN is not set";                                \
    GTEST_SKIP() << "no PostgreSQL test server (KORVAN_TEST_PG_DSN)";           \
  }

// Sets the millisecond part instead of adding to it: Minutes(now, -10, 500) is ten minutes ago at
// .500 of that second. The default 0 gives whole seconds, which is all that a police row can hold.
Timestamp Minutes(const Timestamp& t, long long minutes, int ms = 0) {
  Timestamp r = AddMilliseconds(t, minutes * 60000);
  r.millisecond = ms;
  return r;
}

// The expected file name. The stamp comes before the room, so names sort by departure time first
// and by room only within the same millisecond.
std::string PackageName(const Timestamp& t, const std::string& room) {
  return "LGY" + FormatPackageStamp(t) + "-" + room + ".XML";
}

// The stamp at the front is the fixed clock of the tick, not the departure time; the departure
// time appears only inside the file name.
std::string Written(const BridgeFixture& f, const Timestamp& t, const std::string& room) {
  return FormatLogStamp(f.now) + " " + (f.drop / PackageName(t, room)).string() + kPackageWritten;
}

// Guest `id` of `count`, a few seconds apart, the last one a minute ago.
Timestamp GuestLeft(const BridgeFixture& f, int id, int count) {
  // The last guest left 60000 ms ago. Guest 1 of 250 left 60000 + 7001 * 249 = 1803249 ms ago,
  // about half an hour, well inside the two-day window. The odd millisecond gives neighbouring
  // guests different millisecond parts.
  return AddMilliseconds(f.now, -60000 - 7001LL * (count - id));
}

std::string Marker(const Timestamp& t, int id) { return FormatLogStamp(t) + "|" + std::to_string(id); }

// Unlike the package lines, this one has no space added between the stamp and the text. The import
// logs it before its rows, so a log without it shows that the import did not get that far.
std::string RecordCount(const BridgeFixture& f, int n) {
  return FormatLogStamp(f.now) + kRecordCount + std::to_string(n);
}

// Holds nothing of its own: each test makes its fixture in its body, so that KORVAN_HOTEL_ON can
// end the test when the engine is not there.
class BridgeTest : public ::testing::TestWithParam<Engine> {};

TEST_P(BridgeTest, ExportsEachDepartureOnceInTimeAndIdOrder) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  // Guests 4 and 5 share the time tie and are added with 5 first, so the order of insertion cannot
  // pass for the order by ID.
  const Timestamp a = Minutes(f.now, -60), b = Minutes(f.now, -30), tie = Minutes(f.now, -10, 500);
  const Timestamp ms = Minutes(f.now, -5, 45), old = Minutes(f.now, -3 * 24 * 60);
  f.AddDeparture({.id = 1, .flag = "1", .left = a, .room = "301"});
  f.AddDeparture({.id = 2, .flag = "2", .left = b, .room = "302", .name = "Tom & <Jerry>"});
  f.AddDeparture({.id = 3, .flag = "0", .left = Minutes(f.now, -20), .room = "303"});  // still in house
  f.AddDeparture({.id = 5, .flag = "1", .left = tie, .room = "305"});
  f.AddDeparture({.id = 4, .flag = "1", .left = tie, .room = "304"});
  f.AddDeparture({.id = 6, .flag = "2", .left = ms, .room = "306"});
  f.AddDeparture({.id = 7, .flag = "1", .left = old, .room = "307"});  // before the two-day window

  EXPECT_EQ(f.Tick(), TickResult::kDone);
  EXPECT_EQ(f.DropFolderNames(),
            (std::vector<std::string>{PackageName(a, "301"), PackageName(b, "302"), PackageName(tie, "304"),
                                      PackageName(tie, "305"), PackageName(ms, "306")}));
  // Three letters and 14 characters of date and time come before the milliseconds, so these start
  // at index 17. The value 45 must be padded to 045, or names would not sort by time.
  EXPECT_EQ(PackageName(ms, "306").substr(17, 3), "045");
  // The log is what proves the order of the export. DropFolderNames and Markers sort their results
  // themselves and would look the same after any order.
  EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{Written(f, a, "301"), Written(f, b, "302"), Written(f, tie, "304"),
                                                   Written(f, tie, "305"), Written(f, ms, "306"), RecordCount(f, 0)}));
  EXPECT_EQ(f.Markers(),
            (std::vector<std::string>{Marker(a, 1), Marker(b, 2), Marker(tie, 4), Marker(tie, 5), Marker(ms, 6)}));

  // The escaped name survives the GBK file.
  std::string bytes = f.ReadFile(f.drop / PackageName(b, "302"));
  EXPECT_NE(bytes.find("Tom &amp; &lt;Jerry&gt;"), std::string::npos) << bytes;
  // The file is read as raw bytes, so the Chinese tag has to be turned into GBK before the search.
  EXPECT_NE(bytes.find(korvan::text::Gbk("<lgyLDSJ Name=\"离店时间\">") + FormatMinutes(b) + "</lgyLDSJ>"),
            std::string::npos);

  // Nothing new: the millisecond marker holds, the second tick writes nothing.
  EXPECT_EQ(f.Tick(), TickResult::kDone);
  EXPECT_EQ(f.DropFolderNames().size(), 5u);
  EXPECT_EQ(f.TakeLog(), std::vector<std::string>{RecordCount(f, 0)});
  EXPECT_EQ(f.Markers().size(), 5u);

  // A later guest leaving at the marker's very time, with a higher ID, follows.
  f.AddDeparture({.id = 8, .flag = "1", .left = ms, .room = "308"});
  // The table has no key, so ID 2 may stand in it twice. The newest marker is (ms, 6): the pair
  // (ms, 8) lies beyond it and (ms, 2) does not, so only room 308 goes out.
  f.AddDeparture({.id = 2, .flag = "1", .left = ms, .room = "399"});  // lower ID at that time: already passed
  f.Tick();
  EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{Written(f, ms, "308"), RecordCount(f, 0)}));
  EXPECT_EQ(f.Markers().back(), Marker(ms, 8));
}

// Departure columns finer than the marker (PostgreSQL `timestamp` keeps
// microseconds): each guest goes out once although the police system takes
// every file away between the ticks.
TEST_P(BridgeTest, DeparturesFinerThanAMillisecondGoOutOnce) {
  BridgeFixture f;
  // KORVAN_HOTEL_ON cannot be used here, since SetUp needs the plain column type. Its default for
  // PostgreSQL, timestamp(3), would round the microseconds away before the bridge saw them.
  if (!f.SetUp(GetParam(), "timestamp")) {
    if (GetParam() == Engine::kPostgres && korvan::db::testing::PostgresRequired()) FAIL() << "no PostgreSQL";
    GTEST_SKIP() << "no PostgreSQL test server (KORVAN_TEST_PG_DSN)";
  }
  const Timestamp a = Minutes(f.now, -60, 45), b = Minutes(f.now, -30, 700);
  // The three digits extend the milliseconds to microseconds: guest 1 leaves at .045123 and guest
  // 2 at .045900. Both are expected under .045, so the finer part is cut off and not rounded,
  // which would make the second .046.
  f.AddDepartureAt(1, a.ToString() + "123", "301");
  f.AddDepartureAt(2, a.ToString() + "900", "302");
  // In one millisecond the lower ID goes first, whatever the finer order.
  f.AddDepartureAt(5, b.ToString() + "100", "305");
  // Guest 4 leaves at .700900, after guest 5 at .700100, yet is expected first: both count as
  // .700, and then the ID decides.
  f.AddDepartureAt(4, b.ToString() + "900", "304");

  EXPECT_EQ(f.Tick(), TickResult::kDone);
  EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{Written(f, a, "301"), Written(f, a, "302"), Written(f, b, "304"),
                                                   Written(f, b, "305"), RecordCount(f, 0)}));
  const std::vector<std::string> markers{Marker(a, 1), Marker(a, 2), Marker(b, 4), Marker(b, 5)};
  EXPECT_EQ(f.Markers(), markers);
  // With the files gone, an existing package can no longer keep a guest from going out again; only
  // the markers can. A marker compared with the full microseconds would find .045900 later than
  // .045 and send the guest on every tick.
  for (int tick = 2; tick <= 3; ++tick) {
    for (const std::string& name : f.DropFolderNames()) fs::remove(f.drop / name);  // the police collector
    EXPECT_EQ(f.Tick(), TickResult::kDone) << tick;
    EXPECT_EQ(f.TakeLog(), std::vector<std::string>{RecordCount(f, 0)}) << tick;
    EXPECT_TRUE(f.DropFolderNames().empty()) << tick;
    EXPECT_EQ(f.Markers(), markers) << tick;
  }

  // A later guest in the marker's millisecond, with a higher ID, still follows.
  f.AddDepartureAt(6, b.ToString() + "500", "306");
  f.Tick();
  EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{Written(f, b, "306"), RecordCount(f, 0)}));
}

// A tick that stopped between a package and its marker (the database went
// away) leaves the guest's own file behind: the next tick writes the missing
// marker, says so, and goes on with the export and the import.
TEST_P(BridgeTest, APackageWithoutItsMarkerGetsItAndTheTickGoesOn) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  const Timestamp a = Minutes(f.now, -60), b = Minutes(f.now, -30), c = Minutes(f.now, -20);
  f.AddDeparture({.id = 1, .flag = "1", .left = a, .room = "301"});
  f.AddDeparture({.id = 2, .flag = "1", .left = b, .room = "302"});
  f.Tick();
  // Taking away only the marker leaves what a tick broken off after the save leaves: the file is
  // there, and the newest marker is still that of guest 1.
  f.hotel->Execute("delete from WZTavik where JQHJID=2");
  const std::string package = f.ReadFile(f.drop / PackageName(b, "302"));
  f.TakeLog();

  f.AddDeparture({.id = 3, .flag = "1", .left = c, .room = "303"});
  f.AddPoliceRow({.room = "501", .name = "李四", .checked_in = Minutes(f.now, -15), .serial = "0001"});
  EXPECT_EQ(f.Tick(), TickResult::kDone);
  std::vector<std::string> log = f.TakeLog();
  // The restored marker, the package of guest 3, the record count and the line of the one imported
  // guest. The restored package does not count as a failure, so the tick ends with kDone.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], FormatLogStamp(f.now) + " " + (f.drop / PackageName(b, "302")).string() + kPackageMarkerRestored);
  EXPECT_EQ(log[1], Written(f, c, "303"));
  EXPECT_EQ(log[2], RecordCount(f, 1));
  EXPECT_EQ(f.Markers(), (std::vector<std::string>{Marker(a, 1), Marker(b, 2), Marker(c, 3)}));
  EXPECT_EQ(f.ReadFile(f.drop / PackageName(b, "302")), package);  // not written again
  EXPECT_EQ(f.Imported().size(), 1u);
}

// The file name of guest 2 is taken by other content. Guest 1, who comes before, keeps package and
// marker; guest 3, who comes after, has to wait, because a marker for 3 would move the position
// past guest 2, who would then never go out.
TEST_P(BridgeTest, AFileOfAnotherRecordEndsTheTickBeforeTheImport) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  const Timestamp a = Minutes(f.now, -60), b = Minutes(f.now, -30), c = Minutes(f.now, -20);
  f.AddDeparture({.id = 1, .flag = "1", .left = a, .room = "301"});
  f.AddDeparture({.id = 2, .flag = "1", .left = b, .room = "302"});
  f.AddDeparture({.id = 3, .flag = "1", .left = c, .room = "303"});
  f.AddPoliceRow({.room = "501", .name = "李四", .checked_in = Minutes(f.now, -15), .serial = "0001"});
  std::ofstream(f.drop / PackageName(b, "302")) << "collected later";

  EXPECT_EQ(f.Tick(), TickResult::kFailed);
  // No record count follows the message, so the import was not started, although a check-in was
  // waiting.
  EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{Written(f, a, "301"), FormatLogStamp(f.now) + " " +
                                                                             (f.drop / PackageName(b, "302")).string() +
                                                                             kPackageNameTaken}));
  EXPECT_EQ(f.Markers(), std::vector<std::string>{Marker(a, 1)});
  EXPECT_TRUE(f.Imported().empty());
  EXPECT_EQ(f.ReadFile(f.drop / PackageName(b, "302")), "collected later");

  // Once the police system has taken the file away, the tick goes on.
  fs::remove(f.drop / PackageName(b, "302"));
  // The position still stands at guest 1, so this tick exports guests 2 and 3 and then runs the
  // import that was held back.
  f.Tick();
  EXPECT_EQ(f.Markers().size(), 3u);
  EXPECT_EQ(f.Imported().size(), 1u);
}

TEST_P(BridgeTest, AFailedSaveLeavesTheGuestForALaterTick) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  const Timestamp a = Minutes(f.now, -60), b = Minutes(f.now, -30);
  f.AddDeparture({.id = 1, .flag = "1", .left = a, .room = "301"});
  f.AddDeparture({.id = 2, .flag = "1", .left = b, .room = "302"});
  // The folder is still empty, so a plain remove is enough to make the save fail.
  fs::remove(f.drop);

  EXPECT_EQ(f.Tick(), TickResult::kFailed);
  // One message for two waiting guests: the export gives up at the first failed save. In contrast
  // to a taken file name, the import still runs, as the record count shows, but the tick reports
  // kFailed.
  EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{FormatLogStamp(f.now) + kPackageSaveFailed, RecordCount(f, 0)}));
  EXPECT_TRUE(f.Markers().empty());

  fs::create_directory(f.drop);
  f.Tick();
  EXPECT_EQ(f.TakeLog(), (std::vector<std::string>{Written(f, a, "301"), Written(f, b, "302"), RecordCount(f, 0)}));
  EXPECT_EQ(f.Markers().size(), 2u);
}

// Guests a few seconds apart, each in a room of its own, added in one
// transaction.
void AddGuests(BridgeFixture& f, int count) {
  korvan::db::Transaction transaction(*f.hotel);
  for (int id = 1; id <= count; ++id) {
    // Guest 1 gets room 1001, guest 250 room 1250. The rooms have equal length and the times rise
    // with the ID, so the expected results can be worked out from the ID alone.
    f.AddDeparture({.id = id, .flag = "1", .left = GuestLeft(f, id, count), .room = std::to_string(1000 + id)});
  }
  transaction.Commit();
}

TEST_P(BridgeTest, ACatchUpTickSendsEveryGroupInOrder) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  // With groups of 100, the size that the stop test below relies on, 250 guests make two full
  // groups and one of 50.
  constexpr int kGuests = 250;
  AddGuests(f, kGuests);

  EXPECT_EQ(f.Tick(), TickResult::kDone);
  std::vector<std::string> log = f.TakeLog();
  // One line for each guest, then the record count of the import. The line of guest id stands at
  // index id - 1.
  ASSERT_EQ(log.size(), kGuests + 1u);
  std::vector<std::string> markers, names;
  for (int id = 1; id <= kGuests; ++id) {
    const Timestamp left = GuestLeft(f, id, kGuests);
    EXPECT_EQ(log[id - 1], Written(f, left, std::to_string(1000 + id)));
    markers.push_back(Marker(left, id));
    names.push_back(PackageName(left, std::to_string(1000 + id)));
  }
  EXPECT_EQ(f.Markers(), markers);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(f.DropFolderNames(), names);  // no temporary file left behind
}

// The program closing while a tick works: the tick ends between two groups
// with the running one whole, and the next start goes on from there.
TEST_P(BridgeTest, AStopEndsTheTickBetweenGroups) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  constexpr int kGuests = 250, kCheckIns = 250;
  AddGuests(f, kGuests);
  {
    korvan::db::Transaction transaction(*f.police);
    for (int i = 1; i <= kCheckIns; ++i) {
      char serial[8];
      // Serials are compared as text, so they are padded with zeros: 00002 sorts before 00010,
      // while 2 would sort after 10.
      std::snprintf(serial, sizeof serial, "%05d", i);
      // The check-ins lie one minute apart, from 299 to 50 minutes ago, so each has a second of
      // its own.
      f.AddPoliceRow({.room = std::to_string(2000 + i), .name = "李四", .checked_in = Minutes(f.now, -300 + i),
                      .serial = serial});
    }
    transaction.Commit();
  }
  // Stops asked for halfway through the second group of each step.
  struct Case {
    std::string_view line_end;
    std::size_t markers, imported;
  } cases[] = {{kPackageWritten, 200, 0}, {" 浙江省温州市", kGuests, 200}};
  for (const Case& c : cases) {
    std::stop_source stop;
    int seen = 0;
    // Tick of the fixture passes no stop token, so the bridge is built here. Its log sink asks for
    // the stop, which places the request at an exact line of the work.
    Bridge bridge(
        f.settings, BridgeFixture::kWorkstation,
        [&](const std::string& line) {
          // Only lines with the ending of this case are counted: package lines in the first run,
          // and in the second the import lines, which end with the guest's address.
          if (line.ends_with(c.line_end) && ++seen == 150) stop.request_stop();
        },
        [&] { return f.now; });
    EXPECT_EQ(bridge.RunTick(stop.get_token()), TickResult::kDone);
    EXPECT_EQ(f.Markers().size(), c.markers);
    EXPECT_EQ(f.DropFolderNames().size(), c.markers);
    EXPECT_EQ(f.Imported().size(), c.imported);
  }
  // A tick without a stop imports the 50 check-ins that are left. The set has as many members as
  // the list only if no check-in was stored twice across the three ticks.
  EXPECT_EQ(f.Tick(), TickResult::kDone);
  EXPECT_EQ(f.Markers().size(), static_cast<std::size_t>(kGuests));
  std::vector<std::string> imported = f.Imported();
  EXPECT_EQ(imported.size(), static_cast<std::size_t>(kCheckIns));
  EXPECT_EQ(std::set<std::string>(imported.begin(), imported.end()).size(), imported.size());
}

TEST_P(BridgeTest, AFileOfAnotherRecordInALaterGroupKeepsTheGuestsBeforeIt) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  // Guest 150 is in the second group, guests 101 to 200. The 49 guests before that one in the
  // group must keep their packages and markers although the group is not completed.
  constexpr int kGuests = 250, kTaken = 150;
  AddGuests(f, kGuests);
  const Timestamp taken = GuestLeft(f, kTaken, kGuests);
  std::ofstream(f.drop / PackageName(taken, std::to_string(1000 + kTaken))) << "collected later";

  EXPECT_EQ(f.Tick(), TickResult::kFailed);
  std::vector<std::string> log = f.TakeLog();
  ASSERT_EQ(log.size(), static_cast<std::size_t>(kTaken));
  EXPECT_EQ(log[kTaken - 2], Written(f, GuestLeft(f, kTaken - 1, kGuests), std::to_string(999 + kTaken)));
  EXPECT_EQ(log.back(), FormatLogStamp(f.now) + " " +
                            (f.drop / PackageName(taken, std::to_string(1000 + kTaken))).string() + kPackageNameTaken);
  std::vector<std::string> markers = f.Markers();
  ASSERT_EQ(markers.size(), kTaken - 1u);
  EXPECT_EQ(markers.back(), Marker(GuestLeft(f, kTaken - 1, kGuests), kTaken - 1));
  // 149 packages and the file that was there before make 150.
  EXPECT_EQ(f.DropFolderNames().size(), static_cast<std::size_t>(kTaken));  // no temporary file left behind
}

TEST_P(BridgeTest, RoomNumbersStayInTheDropFolder) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  const Timestamp a = Minutes(f.now, -60), b = Minutes(f.now, -50);
  f.AddDeparture({.id = 1, .flag = "1", .left = a, .room = "../escaped"});
  f.AddDeparture({.id = 2, .flag = "1", .left = b, .room = ""});
  f.Tick();
  // The slash in the room becomes an underscore and the dots stay. An empty room leaves nothing
  // between the dash and the ending, and the guest is exported all the same.
  EXPECT_EQ(f.DropFolderNames(), (std::vector<std::string>{PackageName(a, ".._escaped"), PackageName(b, "")}));
  EXPECT_FALSE(fs::exists(f.folder->path() / "escaped.XML"));
}

TEST_P(BridgeTest, ImportsNewCheckInsOfThisWorkstation) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  struct Row {
    PoliceRow police;
    const char* stored_type;  // nullptr: not imported
    const char* stored_name;
  };
  int serial = 0;
  // Each call takes the next serial, and the room follows from it: the first row gets serial 0001
  // and, from its last two digits, room 501.
  auto row = [&](long long minutes, const char* type, const char* name = "李四", const char* n1 = "",
                 const char* n2 = "") {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", ++serial);
    return PoliceRow{.room = "5" + std::string(text + 2),
                     .name = name,
                     .name1 = n1,
                     .name2 = n2,
                     .checked_in = Minutes(f.now, minutes),
                     .serial = text,
                     .type = type};
  };
  // The rows must stay in order of time, because the expected list is built in this order and
  // compared with rows sorted by check-in time. The second column is the type as stored: 11
  // becomes 91, both 13 and 99 become 90, and 14 stays as it is.
  const Row rows[] = {
      {row(-3 * 24 * 60, "11"), nullptr, ""},  // older than two days
      {row(-60, "99"), "90", "李四"},
      {row(-59, "13"), "90", "李四"},
      {row(-58, "11", "", "ZHANG", "SAN"), "91", "ZHANG SAN"},  // name from its parts
      {row(-57, "92"), "94", "李四"},
      {row(-56, "97"), "93", "李四"},
      {row(-55, "90"), "98", "李四"},
      {row(-54, "91"), "98", "李四"},
      {row(-53, "14"), "14", "李四"},
      {row(11 * 60, "11"), "91", "李四"},  // 11 hours ahead: taken
      {row(13 * 60, "11"), nullptr, ""},   // 13 hours ahead: waits
  };
  for (const Row& r : rows) f.AddPoliceRow(r.police);

  EXPECT_EQ(f.Tick(), TickResult::kDone);
  // Ten of the eleven rows are counted and nine are stored. The row from three days ago is not
  // counted at all, while the one 13 hours ahead is counted but held back.
  std::vector<std::string> expected, log{RecordCount(f, 10)};
  for (const Row& r : rows) {
    if (r.stored_type == nullptr) continue;
    const PoliceRow& p = r.police;
    std::string when = FormatCompact(p.checked_in);
    expected.push_back(std::string(r.stored_name) + "|" + p.document + "|" + p.address + "|" + when + "|" + p.serial +
                       "|" + p.room + "|" + r.stored_type + "|" + BridgeFixture::kWorkstation);
    // The log shows the name field as the police row has it. For the guest whose name is put
    // together from its parts that field is empty, although the stored row says ZHANG SAN.
    log.push_back(FormatLogStamp(f.now) + "  " + p.room + " " + p.name + " " + p.document + "  " + when + " " +
                  p.serial + " " + p.address);
  }
  EXPECT_EQ(f.Imported(), expected);
  EXPECT_EQ(f.TakeLog(), log);

  // The next tick finds only the registration that is still too far ahead.
  f.Tick();
  EXPECT_EQ(f.TakeLog(), std::vector<std::string>{RecordCount(f, 1)});
  EXPECT_EQ(f.Imported().size(), expected.size());

  // A registration in the same second as the newest import, with a higher
  // serial, follows; one with a lower serial has been imported before.
  PoliceRow same = rows[9].police;
  same.serial = "0100";
  same.room = "599";
  f.AddPoliceRow(same);
  same.serial = "0000";
  f.AddPoliceRow(same);
  f.Tick();
  EXPECT_EQ(f.Imported().size(), expected.size() + 1);
  EXPECT_NE(f.Imported().back().find("|0100|599|"), std::string::npos);
}

TEST_P(BridgeTest, ImportPositionIgnoresOtherWorkstationsAndOldMarks) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  const Timestamp t = Minutes(f.now, -30);
  f.AddImported(FormatCompact(t), "0005", BridgeFixture::kWorkstation);
  // A row without a workstation, older but with a high serial, must not hide
  // the same-second registrations of this workstation.
  f.AddImported(FormatCompact(Minutes(f.now, -40)), "0009", "");
  // Another workstation's newer row is not this workstation's position.
  f.AddImported(FormatCompact(Minutes(f.now, -5)), "0001", "DESK2");
  // The position is (t, 0005). The first row equals it and is skipped, the second has a higher
  // serial in the same second, and the third is later, so its low serial 0001 does not matter.
  f.AddPoliceRow({.room = "501", .name = "甲", .checked_in = t, .serial = "0005"});
  f.AddPoliceRow({.room = "502", .name = "乙", .checked_in = t, .serial = "0006"});
  f.AddPoliceRow({.room = "503", .name = "丙", .checked_in = Minutes(f.now, -10), .serial = "0001"});
  f.Tick();
  std::vector<std::string> imported = f.Imported();
  ASSERT_EQ(imported.size(), 2u);
  EXPECT_EQ(imported[0].substr(0, imported[0].find('|')), "乙");
  EXPECT_EQ(imported[1].substr(0, imported[1].find('|')), "丙");
}

TEST_P(BridgeTest, AStaleImportMarkIsReplacedByTwoDaysAgo) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  f.AddImported(FormatCompact(Minutes(f.now, -5 * 24 * 60)), "0001", BridgeFixture::kWorkstation);
  // This check-in is newer than the mark of five days ago but older than two days, so it tells the
  // two starting points apart: going on from the mark itself would import it as well.
  f.AddPoliceRow({.room = "501", .name = "甲", .checked_in = Minutes(f.now, -3 * 24 * 60), .serial = "0002"});
  f.AddPoliceRow({.room = "502", .name = "乙", .checked_in = Minutes(f.now, -24 * 60), .serial = "0003"});
  f.Tick();
  std::vector<std::string> imported = f.Imported();
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0].substr(0, imported[0].find('|')), "乙");
}

TEST_P(BridgeTest, NoExportFolderStillImports) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  // An empty prefix switches off the export alone. No marker is written for the waiting guest, so
  // the departure is not recorded as sent.
  f.settings.export_prefix.clear();
  f.AddDeparture({.id = 1, .flag = "1", .left = Minutes(f.now, -60), .room = "301"});
  f.AddPoliceRow({.room = "501", .name = "甲", .checked_in = Minutes(f.now, -10), .serial = "0001"});
  f.Tick();
  EXPECT_TRUE(f.DropFolderNames().empty());
  EXPECT_TRUE(f.Markers().empty());
  EXPECT_EQ(f.Imported().size(), 1u);
}

TEST_P(BridgeTest, ABadPolicePathStopsTheTimer) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  const Timestamp a = Minutes(f.now, -60);
  f.AddDeparture({.id = 1, .flag = "1", .left = a, .room = "301"});
  // A missing file, an empty path, a folder, and a path with a further connection setting behind
  // it. Each must end in the same message and stop the timer.
  for (std::string path : {(f.folder->path() / "missing.mdb").string(), std::string(), f.drop.string(),
                           f.settings.police_path + ";Driver=x"}) {
    f.settings.police_path = path;
    EXPECT_EQ(f.Tick(), TickResult::kStopTimer) << path;
    std::vector<std::string> log = f.TakeLog();
    // Only the last line is compared, because the first round also logs the package of guest 1.
    // Later rounds have no departure left to export.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), FormatLogStamp(f.now) + " " + kPoliceConnectFailed) << path;
    // SQLite by default creates a database file that does not exist, so a wrong path could
    // otherwise pass for an empty police system.
    EXPECT_FALSE(fs::exists(f.folder->path() / "missing.mdb"));  // never created
  }
  EXPECT_EQ(f.Markers(), std::vector<std::string>{Marker(a, 1)});  // the export ran first
}

TEST_P(BridgeTest, AMissingDataLinkEndsTheTick) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  f.AddDeparture({.id = 1, .flag = "1", .left = Minutes(f.now, -60), .room = "301"});
  f.settings.data_link = f.folder->path() / "nowhere" / "KORVAN.udl";
  EXPECT_EQ(f.Tick(), TickResult::kFailed);
  std::vector<std::string> log = f.TakeLog();
  // One log entry holds both the message and, after a line break, the reason. Without the hotel
  // database the tick does neither export nor import.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with(FormatLogStamp(f.now) + " " + kHotelConnectFailed + "\n")) << log[0];
  EXPECT_TRUE(f.DropFolderNames().empty());
}

// A port on this machine that nobody listens on (bound, then let go).
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  // The port in the address is 0, so the system picks a free one, and getsockname reads back
  // which. If a call fails, the port stays -1, which the test below rejects.
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) close(fd);
  return port;
}

// The message names the data-link file whatever failed; the line after it
// tells a missing file from a database server that does not answer, and
// never shows the forced password.
TEST(HotelConnect, TheReasonFollowsTheMessage) {
  ::korvan::testing::TempDir folder;
  const int port = FreePort();
  ASSERT_GT(port, 0);
  const fs::path down = folder.path() / "down" / "KORVAN.udl";
  fs::create_directories(down.parent_path());
  korvan::db::testing::WriteDataLinkFile(down,
                                         "Provider=MSDASQL;Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" +
                                             std::to_string(port) + ";Database=hotel",
                                         true);
  struct Case {
    const char* what;
    fs::path data_link;
    const char* reason_holds;
  } cases[] = {
      {"no data-link file", folder.path() / "missing" / "KORVAN.udl", "cannot read the data link file"},
      {"a server that does not answer", down, "cannot reach the database server"},
  };
  // A fixed time lets the expected stamp be written out in full; 45 milliseconds appear as :045.
  const Timestamp now{2014, 4, 16, 10, 20, 30, 45};
  std::set<std::string> reasons;
  for (const Case& c : cases) {
    // Only the data link is set. The hotel database is opened before the other settings are
    // needed, so the tick fails there.
    TavikSettings settings;
    settings.data_link = c.data_link;
    std::vector<std::string> log;
    Bridge bridge(
        settings, "DESK1", [&](const std::string& line) { log.push_back(line); }, [&] { return now; });
    EXPECT_EQ(bridge.RunTick(), TickResult::kFailed) << c.what;
    ASSERT_EQ(log.size(), 1u) << c.what;
    const std::string head = "2014-04-16 10:20:30:045 " + std::string(kHotelConnectFailed) + "\n";
    ASSERT_TRUE(log[0].starts_with(head)) << log[0];
    const std::string reason = log[0].substr(head.size());
    EXPECT_NE(reason.find(c.reason_holds), std::string::npos) << c.what << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    EXPECT_EQ(reason.find(korvan::db::HotelDatabasePassword()), std::string::npos) << reason;
    reasons.insert(reason);
  }
  // The set drops equal texts, so this holds only if each case gave a reason of its own.
  EXPECT_EQ(reasons.size(), std::size(cases));
}

TEST_P(BridgeTest, OtherDatabaseErrorsReachTheCaller) {
  BridgeFixture f;
  KORVAN_HOTEL_ON(GetParam());
  // The connection itself works here and a query fails, which is not turned into kFailed. The
  // exception leaves RunTick, so a caller that runs ticks as TickWorker jobs, which must not
  // throw, has to catch it.
  f.hotel->Execute("drop table WZTavik");
  EXPECT_THROW(f.Tick(), korvan::db::DbError);
}

// Runs every BridgeTest once per engine and puts the engine's name into the test name. Without a
// PostgreSQL server the SQLite half still runs.
INSTANTIATE_TEST_SUITE_P(Hotel, BridgeTest, ::testing::Values(Engine::kPostgres, Engine::kSqlite),
                         [](const auto& info) { return korvan::db::testing::EngineName(info.param); });

}  // namespace
}  // namespace tavik::testing
