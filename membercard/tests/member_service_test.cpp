// The money and query exports against a member-card service played by an
// HTTP server in this process, with the hotel database on SQLite and
// PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/db/testing/test_databases.h"
#include "common/host/computer_name.h"
#include "common/testing/scoped_env.h"
#include "common/text/gbk.h"
#include "membercard/include/sobrel.h"

using korvan::db::testing::Engine;
using korvan::text::Gbk;

namespace sobrel::testing {

std::vector<std::pair<std::string, std::string>> g_messages;  // caption, text (GBK)
int g_quit_requests = 0;
void KORVAN_STDCALL RecordMessage(const char* caption, const char* text) { g_messages.emplace_back(caption, text); }
void KORVAN_STDCALL RecordQuit() { ++g_quit_requests; }

struct Request {
  std::string path, body, authorization;
};

// The member-card service: answers every POST with `reply` (or `status`).
class FakeService {
 public:
  FakeService() {
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      requests_.push_back({req.path, req.body, req.get_header_value("Authorization")});
      if (delay_ms_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms_));
      res.status = status_;
      if (status_ / 100 == 3) res.set_header("Location", "/moved" + req.path);
      res.set_content(reply_, "application/json;charset=UTF-8");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeService() { Stop(); }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  void Answer(std::string reply, int status = 200) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
    status_ = status;
  }
  void Delay(int ms) { delay_ms_ = ms; }
  std::vector<Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Request> requests_;
  std::string reply_ = R"({"code":1,"message":"ok"})";
  int status_ = 200;
  int delay_ms_ = 0;
  int port_ = 0;
};

class SobrelTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db_ = korvan::db::testing::ScratchDatabase::Make(GetParam());
    if (!db_) {
      if (korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set";
      GTEST_SKIP() << "no PostgreSQL test server";
    }
    connection_ = db_->Connect();
    const bool pg = connection_->dialect() == korvan::db::Dialect::kPostgreSql;
    const std::string ts = pg ? "timestamp(3)" : "datetime", flag = pg ? "boolean" : "bit";
    for (const std::string& ddl :
         {std::string("create table CSLQSZ (csjiqm varchar(50), csloqu varchar(10))"),
          std::string("create table csjdcs (cscssx varchar(20), cszhta integer, cschar varchar(20))"),
          "create table xshyzl (xshybh varchar(30), xsname varchar(50), xslxfs varchar(30), xszjhm varchar(30),"
          " xsjine numeric(12,2), xsinus " +
              flag +
              ", xsxsry varchar(10), xstype varchar(10), xszhko integer,"
              " xsdate " +
              ts + ", XSCREATE integer, xsmake " + flag +
              ", xsbezh varchar(50), xspass varchar(20),"
              " xszhka varchar(20), station varchar(10), XSMESS " +
              flag + ", xsbdhy " + flag + ", xsjftj " + flag + ", xszjlb varchar(5))",
          "create table icxfjl (ICCODE varchar(30), ICDATE " + ts +
              ", ICTYPE integer, ICJINE numeric(12,2),"
              " ICYUER numeric(12,2), ICCZYH varchar(10), ICMKBM varchar(10), ICJIQM varchar(10), ICXSRY varchar(10),"
              " STATION varchar(10), ICBEZH varchar(200), ICZSJE numeric(12,2), ICLEBI numeric(12,2),"
              " ICSJJE numeric(12,2), ICtjrq integer)",
          "create table CSEMPO (ICDATE " + ts +
              ", ICCODE varchar(100), ICJINE varchar(100), ICYUER varchar(100),"
              " STATION varchar(10))"}) {
      connection_->Execute(ddl);
    }
    connection_->AppendRow("CSLQSZ", {{"csjiqm", korvan::host::ComputerName()}, {"csloqu", "07"}});
    connection_->AppendRow("csjdcs", {{"cscssx", "CSBIHA"}, {"cszhta", 1}, {"cschar", " 12345 "}});
    db_->WriteDataLink(host_.path() / "KORVAN.udl");
    std::ofstream(host_.path() / "SystemPara.INF", std::ios::binary)
        << "[KORVAN]\r\n"
        << Gbk("外接地址") << "=http://127.0.0.1:" << service_.port() << "\r\n";
    env_.Set("KORVAN_HOST_DIR", host_.path());
    env_.Unset("SOBREL_TIMEOUT_MS");
    g_messages.clear();
    g_quit_requests = 0;
    SobrelSetMessageHook(RecordMessage);
    SobrelSetQuitHook(RecordQuit);
  }
  void TearDown() override { CloseDataModule(); }
  long long Count(const std::string& table) {
    return connection_->Query("select count(*) from " + table)[0][0].AsInt();
  }

  ::korvan::testing::ScopedEnv env_;
  ::korvan::testing::TempDir host_;
  FakeService service_;
  std::unique_ptr<korvan::db::testing::ScratchDatabase> db_;
  std::unique_ptr<korvan::db::Connection> connection_;
};

const std::string kConnectFailure = Gbk("连接会员卡服务器失败，请检查网络是否正常或者服务器是否正常运行！");

TEST_P(SobrelTest, MoneyCallsPostTheirFormWithBasicAuthentication) {
  OpenDataModule();
  struct Case {
    uint8_t (*call)(const char*, const char*, double);
    const char* path;
  } cases[] = {{HybhJedj, "/ebusiness/freeze.do"},
               {HybhJejd, "/ebusiness/unFreeze.do"},
               {HybhXftk, "/ykt/ebusiness/refund.do"},
               {HybhXfjz, "/ebusiness/consume.do"}};
  for (const Case& c : cases) EXPECT_EQ(c.call("A001", "ignored", 12.5), 1) << c.path;
  auto requests = service_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(requests[i].path, cases[i].path);
    EXPECT_EQ(requests[i].body, "cardNo=A001&amount=12.5&code=07");
    EXPECT_EQ(requests[i].authorization, "Basic ZWJ1c2luZXNzOnF1aWJzYW5AMjc=");
  }
  HybhXfjz("A001", "", 1.0 / 3.0);
  HybhXfjz("A001", "", 100);
  requests = service_.Requests();
  EXPECT_EQ(requests[4].body, "cardNo=A001&amount=0.333333333333333&code=07");
  EXPECT_EQ(requests[5].body, "cardNo=A001&amount=100&code=07");
  EXPECT_TRUE(g_messages.empty());
}

TEST_P(SobrelTest, MoneyAnswersAreScannedByPosition) {
  OpenDataModule();
  struct Case {
    std::string reply;
    uint8_t result;
    const char* message;  // nullptr: no message box
  } cases[] = {
      {R"({"code":1,"message":"ok"})", 1, nullptr},
      {R"({"code":0,"message":"余额不足","data":null})", 0, "\"余额不足\""},
      {R"({"message":"ok","code":1,"data":null})", 1, nullptr},
      {R"({"code":"1","message":"x","y":1})", 0, "\"x\""},
      {R"({"result":"none"})", 0, ""},
  };
  for (const Case& c : cases) {
    g_messages.clear();
    service_.Answer(c.reply);
    EXPECT_EQ(HybhXfjz("A001", "", 5), c.result) << c.reply;
    if (c.message == nullptr) {
      EXPECT_TRUE(g_messages.empty()) << c.reply;
    } else {
      ASSERT_EQ(g_messages.size(), 1u) << c.reply;
      EXPECT_EQ(g_messages[0].first, "KORVAN");
      EXPECT_EQ(g_messages[0].second, Gbk(c.message));
    }
  }
}

TEST_P(SobrelTest, ServiceFailuresShowTheConnectionMessage) {
  OpenDataModule();
  service_.Answer(R"({"code":1})", 500);
  EXPECT_EQ(HybhJedj("A001", "", 1), 0);
  env_.Set("SOBREL_TIMEOUT_MS", "300");
  service_.Answer(R"({"code":1,"message":"late"})");
  service_.Delay(2000);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(HybhJedj("A001", "", 1), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
  service_.Delay(0);
  service_.Stop();
  EXPECT_EQ(HybhQuery("A001"), 0);
  ASSERT_EQ(g_messages.size(), 3u);
  for (const auto& m : g_messages) EXPECT_EQ(m.second, kConnectFailure);
}

TEST_P(SobrelTest, RedirectsAreFailedRequestsAndNotFollowed) {
  OpenDataModule();
  for (int status : {301, 302, 303, 307, 308}) {
    g_messages.clear();
    service_.Answer(R"({"code":1,"message":"ok"})", status);
    EXPECT_EQ(HybhXfjz("A001", "", 1), 0) << status;
    ASSERT_EQ(g_messages.size(), 1u) << status;
    EXPECT_EQ(g_messages[0].second, kConnectFailure) << status;
  }
  for (const Request& r : service_.Requests()) EXPECT_EQ(r.path, "/ebusiness/consume.do");
}

TEST_P(SobrelTest, EndlessReplyIsAFailedRequest) {
  OpenDataModule();
  // A member-card reply is a few hundred bytes; a service that streams
  // megabytes is broken and must not fill the host's memory.
  service_.Answer(R"({"code":1,"message":"ok","pad":")" + std::string(8 << 20, 'x') + "\"}");
  EXPECT_EQ(HybhXfjz("A001", "", 1), 0);
  EXPECT_EQ(HybhQuery("A001"), 0);
  ASSERT_EQ(g_messages.size(), 2u);
  for (const auto& m : g_messages) EXPECT_EQ(m.second, kConnectFailure);
}

constexpr const char* kMemberReply =
    R"({"code":1,"message":"ok","data":{"cardNo":"A001","name":"李雷","residueAmount":12.5,"freezeAmount":2.5,"phone":"13900000000","idCard":"110101199001011234","desc":"x"}})";

TEST_P(SobrelTest, QueryMirrorsTheMemberAndLogsBalanceChanges) {
  OpenDataModule();
  service_.Answer(kMemberReply);
  ASSERT_EQ(HybhQuery("A001"), 1);
  auto requests = service_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/ebusiness/query.do");
  EXPECT_EQ(requests[0].body, "queryInfo=A001&queryType=1");

  korvan::db::Rows rows = connection_->Query("select * from xshyzl");
  ASSERT_EQ(rows.size(), 1u);
  const korvan::db::Row& m = rows[0];
  EXPECT_EQ(m["xshybh"].AsText(), "A001");
  EXPECT_EQ(m["xsname"].AsText(), "李雷");
  EXPECT_EQ(m["xslxfs"].AsText(), "13900000000");
  EXPECT_EQ(m["xszjhm"].AsText(), "110101199001011234");
  EXPECT_DOUBLE_EQ(m["xsjine"].AsDouble(), 15.0);
  EXPECT_TRUE(m["xsinus"].AsBool());
  EXPECT_FALSE(m["xsmake"].AsBool());
  EXPECT_TRUE(m["xsjftj"].AsBool());
  EXPECT_EQ(m["xszhko"].AsInt(), 1);
  EXPECT_EQ(m["xspass"].AsText(), "D61B07C9E25A");
  EXPECT_EQ(m["xszjlb"].AsText(), "91");
  EXPECT_EQ(m["station"].AsText(), "123");
  EXPECT_EQ(m["xszhka"].AsText().size(), 15u);
  EXPECT_GT(m["XSCREATE"].AsInt(), 46000);  // a day in this century
  EXPECT_EQ(Count("icxfjl"), 1);
  EXPECT_EQ(Count("CSEMPO"), 1);
  korvan::db::Row log = connection_->Query("select * from icxfjl")[0];
  EXPECT_EQ(log["ICCODE"].AsText(), "A001");
  EXPECT_DOUBLE_EQ(log["ICYUER"].AsDouble(), 15.0);
  EXPECT_DOUBLE_EQ(log["ICJINE"].AsDouble(), 0.0);
  EXPECT_EQ(log["ICCZYH"].AsText(), "8888");
  EXPECT_EQ(log["ICMKBM"].AsText(), "O000");
  EXPECT_EQ(log["ICBEZH"].AsText(), "调整 卡号 A001 用户名：李雷");
  korvan::db::Row shadow = connection_->Query("select * from CSEMPO")[0];
  EXPECT_EQ(shadow["ICCODE"].AsText().size(), 8u);
  EXPECT_EQ(shadow["ICYUER"].AsText().size(), 10u);  // "15.00" scrambled

  // The same balance again: the row is refreshed, nothing is logged.
  ASSERT_EQ(HybhQuery("A001"), 1);
  EXPECT_EQ(Count("icxfjl"), 1);
  // A changed balance is written and logged.
  service_.Answer(std::string(kMemberReply).replace(std::string(kMemberReply).find("12.5"), 4, "20.25"));
  ASSERT_EQ(HybhQuery("A001"), 1);
  EXPECT_DOUBLE_EQ(connection_->Query("select xsjine from xshyzl")[0][0].AsDouble(), 22.75);
  EXPECT_EQ(Count("icxfjl"), 2);
  EXPECT_EQ(Count("CSEMPO"), 2);
  EXPECT_EQ(Count("xshyzl"), 1);
}

TEST_P(SobrelTest, NameCharactersOutsideGbkBecomeOneMarkEach) {
  OpenDataModule();
  std::string reply = kMemberReply;
  reply.replace(reply.find("李雷"), std::string("李雷").size(), "Niño 😀李");
  service_.Answer(reply);
  ASSERT_EQ(HybhQuery("A001"), 1);
  EXPECT_EQ(connection_->Query("select xsname from xshyzl")[0][0].AsText(), "Ni?o ?李");
  EXPECT_EQ(connection_->Query("select ICBEZH from icxfjl")[0][0].AsText(), "调整 卡号 A001 用户名：Ni?o ?李");
}

TEST_P(SobrelTest, FailedLogLeavesNoPartialChange) {
  connection_->Execute("drop table CSEMPO");
  OpenDataModule();
  service_.Answer(kMemberReply);
  EXPECT_EQ(HybhQuery("A001"), 0);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].second, Gbk("记录充值记录错误！"));
  EXPECT_EQ(Count("xshyzl"), 0);
  EXPECT_EQ(Count("icxfjl"), 0);
}

TEST_P(SobrelTest, StationCodeDefaultsTo999) {
  connection_->Execute("delete from csjdcs");
  OpenDataModule();
  service_.Answer(kMemberReply);
  ASSERT_EQ(HybhQuery("A001"), 1);
  EXPECT_EQ(connection_->Query("select station from xshyzl")[0][0].AsText(), "999");
}

TEST_P(SobrelTest, CallsBeforeOpenOrWithoutDatabaseAnswerFalse) {
  EXPECT_EQ(HybhXfjz("A001", "", 1), 0);
  EXPECT_EQ(HybhQuery("A001"), 0);
  EXPECT_EQ(Hybhfjz("A001"), 1);
  EXPECT_TRUE(service_.Requests().empty());

  std::filesystem::remove(host_.path() / "KORVAN.udl");
  OpenDataModule();
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].second, Gbk("加载动态链接库失败，请确认数据库连接是否正常！"));
  EXPECT_EQ(g_quit_requests, 1);
  EXPECT_EQ(HybhJedj("A001", "", 1), 0);
  EXPECT_TRUE(service_.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, SobrelTest, ::testing::Values(Engine::kSqlite, Engine::kPostgres),
                         [](const auto& info) { return korvan::db::testing::EngineName(info.param); });

}  // namespace sobrel::testing
