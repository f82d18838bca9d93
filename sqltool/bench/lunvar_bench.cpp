// Measures the query tool against a PostgreSQL server:
//   1. the time from the end of a run to a shown grid of 100 000 rows of 5
//      columns, in a real query window;
//   2. the core's fetch of 1 000 000 rows of 5 columns beside unixODBC's isql
//      fetching the same query over the same connection string, and the
//      memory the fetched rows take beside their raw text.
//
// Usage: lunvar_bench <DSN>
// The DSN (with its login) is read from the user's ODBC data sources, so no
// password appears on a command line; sqltool/bench/run.sh sets one up.
#include <QApplication>
#include <QElapsedTimer>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "sqltool/app/forms/user_prompts.h"
#include "sqltool/app/window/query_window.h"
#include "sqltool/core/session/odbc_session.h"

namespace {

std::string Query(long rows) {
  return "select g as id, 'guest ' || g as name, g * 1.5 as amount, "
         "timestamp '2026-01-01' + g * interval '1 minute' as at, md5(g::text) as code "
         "from generate_series(1, " +
         std::to_string(rows) + ") g";
}

// Answers every question with No and chooses no file.
class QuietPrompts : public lunvar::UserPrompts {
 public:
  lunvar::Answer Ask(const std::string&) override { return lunvar::Answer::kNo; }
  void Tell(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
  QString ChooseOpenFile(QWidget*) override { return QString(); }
  QString ChooseSaveFile(QWidget*) override { return QString(); }
  void ShowError(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

// Notes when the run's end reaches the window's thread.
class RunEndWatch : public QObject {
 public:
  QElapsedTimer clock;
  qint64 arrived_ns = -1;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall && arrived_ns < 0) arrived_ns = clock.nsecsElapsed();
    return false;
  }
};

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

double GridSeconds(const std::string& connection_string) {
  QuietPrompts prompts;
  lunvar::UntitledNumbers numbers;
  lunvar::QueryWindow window(lunvar::OdbcSession::OpenAny(connection_string), connection_string, numbers, prompts,
                             lunvar::FetchPath::kBound);
  if (!window.InitConnection()) return -1;
  window.resize(1000, 800);
  window.show();
  RunEndWatch watch;
  bool finished = false;
  QObject::connect(&window, &lunvar::QueryWindow::runFinished, [&] { finished = true; });
  window.editor()->setPlainText(QString::fromStdString(Query(100000)));
  // The run's end reaches the window as its only queued call.
  window.installEventFilter(&watch);
  watch.clock.start();
  window.ExecuteQuery();
  while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  for (lunvar::DataGrid* grid : window.grids()) grid->repaint();
  QCoreApplication::processEvents();
  const qint64 shown_ns = watch.clock.nsecsElapsed();
  if (window.grids().size() != 1 || window.grids()[0]->rows().row_count() != 100000) return -1;
  return static_cast<double>(shown_ns - watch.arrived_ns) / 1e9;
}

struct FetchFigures {
  double seconds = 0;
  std::size_t rows = 0;
  std::size_t text_bytes = 0;
  std::size_t kept_bytes = 0;
  long rss_growth_kib = 0;
};

FetchFigures CoreFetch(const std::string& connection_string, long rows) {
  FetchFigures figures;
  auto session = lunvar::OdbcSession::OpenAny(connection_string);
  const long rss_before = ResidentKiB();
  auto start = std::chrono::steady_clock::now();
  auto command = session->NewCommand();
  if (command->Execute(Query(rows)).status != lunvar::CallStatus::kOk || !command->IsRowSet()) return figures;
  lunvar::RowDataList list;
  const std::atomic<bool> never{false};
  list.Load(command->Rows(), never, lunvar::FetchPath::kBound);
  command->CloseResult();
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.rss_growth_kib = ResidentKiB() - rss_before;
  figures.rows = list.row_count();
  for (std::size_t r = 0; r < list.row_count(); ++r) {
    for (std::size_t c = 0; c < list.column_count(); ++c) figures.text_bytes += list.cell(r, c).size();
  }
  figures.kept_bytes = list.MemoryBytes();
  return figures;
}

double IsqlSeconds(const std::string& dsn, long rows) {
  char script[] = "/tmp/lunvar-bench-XXXXXX";
  int fd = mkstemp(script);
  if (fd < 0) return -1;
  const std::string sql = Query(rows) + "\n";
  if (write(fd, sql.data(), sql.size()) != static_cast<ssize_t>(sql.size())) return -1;
  close(fd);
  // Tab-delimited output: isql's table form pads every value to the
  // driver's display size (thousands of characters for a text column).
  const std::string command = "isql '" + dsn + "' -b -x0x09 < " + script + " > /dev/null";
  auto start = std::chrono::steady_clock::now();
  int rc = std::system(command.c_str());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  unlink(script);
  return rc == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]).find_first_of("';{}") != std::string::npos) {
    std::fprintf(stderr, "usage: %s <DSN>\n", argv[0]);
    return 2;
  }
  const std::string dsn = argv[1];
  const std::string connection_string = "DSN=" + dsn + ";";
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tamblor"));

  const double grid = GridSeconds(connection_string);
  std::printf("grid: run end to a shown grid of 100000 rows x 5 columns: %.3f s (target < 1 s)\n", grid);

  const long rows = 1000000;
  const double isql = IsqlSeconds(dsn, rows);
  const FetchFigures core = CoreFetch(connection_string, rows);
  std::printf("fetch: %zu rows x 5 columns: core %.3f s, isql -b -x0x09 %.3f s, ratio %.2f (target <= 1.20)\n",
              core.rows, core.seconds, isql, isql > 0 ? core.seconds / isql : 0.0);
  std::printf(
      "memory: raw text %.1f MiB, rows kept in %.1f MiB (%.2fx), resident growth %.1f MiB (%.2fx; target < 2x)\n",
      core.text_bytes / 1048576.0, core.kept_bytes / 1048576.0,
      core.text_bytes ? static_cast<double>(core.kept_bytes) / core.text_bytes : 0.0, core.rss_growth_kib / 1024.0,
      core.text_bytes ? core.rss_growth_kib * 1024.0 / core.text_bytes : 0.0);
  return grid >= 0 && isql >= 0 && core.rows == static_cast<std::size_t>(rows) ? 0 : 1;
}
