/*
 * Checks how an OLE DB connection string, given as text or read from a .udl file, becomes an ODBC
 * connection string. The expected results carry the program's own login, or the one from two
 * environment variables, in place of any login in the link. The tests move from the mapping itself
 * to login filtering, refusals and file encodings. The last one opens real scratch databases
 * through a link file.
 */
#include "common/db/data_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/db/testing/test_databases.h"
#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"

using namespace korvan::db;
using korvan::db::testing::Engine;
using korvan::db::testing::WriteDataLinkFile;
using korvan::testing::ScopedEnv;
using korvan::testing::TempDir;

namespace {

// googletest builds a new fixture for each test, so the variables are restored and the folder is
// removed after every one.
class DataLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A login set in the shell that starts the tests would otherwise change the expected strings.
    env_.Unset("KORVAN_DB_USER");
    env_.Unset("KORVAN_DB_PASSWORD");
  }
  ScopedEnv env_;
  TempDir dir_;
};

TEST_F(DataLinkTest, MapsProvidersToOdbcWithTheForcedLogin) {
  struct Case {
    std::string oledb;
    std::string expected;
  } cases[] = {
      {"Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=secret;Initial Catalog=KORVAN;Data "
       "Source=HOTEL-SRV",
       "Driver=FreeTDS;Server=HOTEL-SRV;Port=1433;Database=KORVAN;UID=kor;PWD=kor730528;"},
      {"Provider=SQLNCLI11;Data Source=10.0.0.5,1500;Initial Catalog=hotel",
       "Driver=FreeTDS;Server=10.0.0.5;Port=1500;Database=hotel;UID=kor;PWD=kor730528;"},
      {"Provider=SQLOLEDB;Data Source=(local)\\SQLEXPRESS",
       "Driver=FreeTDS;Server=127.0.0.1;Instance=SQLEXPRESS;UID=kor;PWD=kor730528;"},
      {"Provider=MSDASQL.1;Driver=SQLite3;Database=/srv/hotel.db;UID=other;PWD=other",
       "Driver=SQLite3;Database=/srv/hotel.db;UID=kor;PWD=kor730528;"},
      {"Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER={PostgreSQL "
       "Unicode};SERVER=db;DATABASE=h\"",
       "DRIVER=PostgreSQL Unicode;SERVER=db;DATABASE=h;UID=kor;PWD=kor730528;"},
      {"Provider=MSDASQL;Data Source=hotel", "DSN=hotel;UID=kor;PWD=kor730528;"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConnectionStringFromOleDb(c.oledb), c.expected) << c.oledb;

  // The calls above used the default login, so this also checks that the variables are read at
  // each conversion and not once per process.
  env_.Set("KORVAN_DB_USER", "night");
  // The semicolon forces the value into braces, and a closing brace inside is doubled: p;w}d
  // becomes {p;w}}d}.
  env_.Set("KORVAN_DB_PASSWORD", "p;w}d");
  EXPECT_EQ(ConnectionStringFromOleDb("Provider=MSDASQL;Driver=SQLite3;Database=/x"),
            "Driver=SQLite3;Database=/x;UID=night;PWD={p;w}}d};");
}

TEST_F(DataLinkTest, PassThroughCarriesNoLoginOfItsOwn) {
  // ODBC takes the first of repeated keywords, so a login left over from the link would win over
  // this one, which comes last.
  const std::string forced = "UID=kor;PWD=kor730528;";
  struct Case {
    std::string oledb;
    std::string expected;
  } cases[] = {
      // A segment without '=' must not join the next key.
      {"Provider=MSDASQL;Driver=SQLite3;x;UID=evil;Database=/srv/h.db", "Driver=SQLite3;Database=/srv/h.db;"},
      {"Provider=MSDASQL;Driver=SQLite3;;PWD=x;Database=/srv/h.db", "Driver=SQLite3;Database=/srv/h.db;"},
      {"Provider=MSDASQL;Driver=SQLite3; x ;; uid =evil;Database=/srv/h.db", "Driver=SQLite3;Database=/srv/h.db;"},
      {"Provider=MSDASQL;Extended Properties=\"DRIVER={PostgreSQL Unicode};x;UID=evil;SERVER=db\"",
       "DRIVER=PostgreSQL Unicode;SERVER=db;"},
      {"Provider=MSDASQL;Extended Properties=\"DSN=hotel;;pwd=x;Username=evil;Trusted_Connection=yes\"", "DSN=hotel;"},
      // A value holding ';' or '=' stays one braced value.
      {"Provider=MSDASQL;Driver=SQLite3;Database=\"/srv/a;UID=evil\"", "Driver=SQLite3;Database={/srv/a;UID=evil};"},
      {"Provider=MSDASQL;Extended Properties='Driver=SQLite3;Database={/srv/b;PWD=x}'",
       "Driver=SQLite3;Database={/srv/b;PWD=x};"},
  };
  // If the stray x were joined to its neighbour, the key would read "x;UID": no login key by name,
  // yet still a UID entry once written out.
  for (const Case& c : cases) EXPECT_EQ(ConnectionStringFromOleDb(c.oledb), c.expected + forced) << c.oledb;
  // Names cannot be braced in ODBC: a link whose name holds a brace is refused.
  EXPECT_THROW(ConnectionStringFromOleDb("Provider=MSDASQL;Driver=SQLite3;{UID}=evil;Database=/x"), DbError);
  // Extended Properties holds a connection string of its own, so the rule on names has to reach
  // inside it too.
  EXPECT_THROW(ConnectionStringFromOleDb("Provider=MSDASQL;Extended Properties=\"Driver=SQLite3;U}ID=x\""), DbError);
}

TEST_F(DataLinkTest, RefusesWhatItCannotMap) {
  // These three lack a provider, name one without a mapping, and give SQL Server no Data Source.
  EXPECT_THROW(ConnectionStringFromOleDb("Data Source=x"), DbError);
  EXPECT_THROW(ConnectionStringFromOleDb("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb"), DbError);
  EXPECT_THROW(ConnectionStringFromOleDb("Provider=SQLOLEDB.1;Initial Catalog=x"), DbError);
  try {
    // The file was not created, and the error must name it so that the reader knows which link to
    // look at.
    ConnectionStringFromDataLink(dir_.path() / "KORVAN.udl");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("KORVAN.udl"), std::string::npos);
  }
  // The two usual header lines are there, but the line with the connection string is not.
  std::ofstream(dir_.path() / "empty.udl") << "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n";
  EXPECT_THROW(ConnectionStringFromDataLink(dir_.path() / "empty.udl"), DbError);
}

TEST_F(DataLinkTest, ReadsUtf16AndEightBitFiles) {
  const std::string oledb = "Provider=SQLOLEDB.1;Initial Catalog=KORVAN;Data Source=SRV";
  // The same string is written in both encodings, so one expected result serves both files.
  WriteDataLinkFile(dir_.path() / "wide.udl", oledb, true);
  WriteDataLinkFile(dir_.path() / "narrow.udl", oledb, false);
  std::string expected = ConnectionStringFromOleDb(oledb);
  EXPECT_EQ(ConnectionStringFromDataLink(dir_.path() / "wide.udl"), expected);
  EXPECT_EQ(ConnectionStringFromDataLink(dir_.path() / "narrow.udl"), expected);

  // An 8-bit file from a Chinese Windows holds GBK: the path must survive.
  std::string gbk_oledb = korvan::text::Gbk("Provider=MSDASQL;Driver=SQLite3;Database=/srv/酒店.db");
  // The bytes are written as GBK while the expected string is UTF-8, so the reader has to convert
  // them.
  std::ofstream(dir_.path() / "gbk.udl", std::ios::binary) << "[oledb]\r\n" << gbk_oledb << "\r\n";
  EXPECT_EQ(ConnectionStringFromDataLink(dir_.path() / "gbk.udl"),
            "Driver=SQLite3;Database=/srv/酒店.db;UID=kor;PWD=kor730528;");
}

TEST_F(DataLinkTest, OpensTheHotelDatabaseOnBothEngines) {
  for (Engine engine : {Engine::kSqlite, Engine::kPostgres}) {
    auto db = korvan::db::testing::ScratchDatabase::Make(engine);
    if (!db) {
      // ADD_FAILURE does not return as FAIL would, so the loop goes on to any engine that is left.
      if (korvan::db::testing::PostgresRequired()) ADD_FAILURE() << "KORVAN_TEST_PG_DSN is not set";
      continue;
    }
    // Both passes use the same file name, so the second connection has to follow the rewritten
    // link. The dialect check below tells whether it did.
    db->WriteDataLink(dir_.path() / "KORVAN.udl");
    auto connection = OpenHotelDatabase(dir_.path() / "KORVAN.udl");
    EXPECT_EQ(connection->dialect(), engine == Engine::kSqlite ? Dialect::kSqlite : Dialect::kPostgreSql)
        << connection->dbms_name();
  }
}

}  // namespace
