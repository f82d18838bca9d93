// The hidden window inside a Qt host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "common/db/testing/test_databases.h"
#include "common/testing/child_process.h"
#include "common/text/gbk.h"
#include "heartbeat/include/pendri.h"

namespace pendri::testing {

// The heartbeat starts once per process: each run of the test gets its own.
void ShowsTheConnectFailureAndQuitsTheHostOnClose() {
  ::korvan::testing::TempDir host;  // no KORVAN.udl in it
  setenv("KORVAN_HOST_DIR", host.path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "host";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  ASSERT_EQ(RunPendri(0), 1);
  QWidget* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == "FrmSyncPendri") window = w;
  }
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Pendri");
  auto* memo = window->findChild<QPlainTextEdit*>("Memo");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !memo->toPlainText().isEmpty(); }, 5000));
  EXPECT_TRUE(memo->toPlainText().endsWith(QString::fromUtf8(" 连接本地数据库服务器失败")))
      << memo->toPlainText().toStdString();
  EXPECT_EQ(memo->document()->blockCount(), 1);

  char text[256];
  PendriMemo(text, sizeof text);
  EXPECT_TRUE(std::string(text).ends_with(korvan::text::Gbk(" 连接本地数据库服务器失败\r\n")));

  // "开始" and "修改退出密码" do nothing; "退出" closes and ends the host's loop.
  window->findChild<QPushButton*>("BitBtnStart")->click();
  window->findChild<QPushButton*>("BitBtnPass")->click();
  QTimer::singleShot(0, [&] { window->findChild<QPushButton*>("BitBtnStop")->click(); });
  QTimer::singleShot(5000, [&] { app.exit(99); });  // would mean the close did not quit
  EXPECT_EQ(app.exec(), 0);
  EXPECT_EQ(RunPendri(0), 0);
}

TEST(HeartbeatWindow, ShowsTheConnectFailureAndQuitsTheHostOnClose) {
  ::korvan::testing::ExpectPassesInChildProcess(ShowsTheConnectFailureAndQuitsTheHostOnClose);
}

}  // namespace pendri::testing
