/*
 * Turns a driver's diagnostics into the message shown to the user. ClassifyConnectFailure goes
 * over the list in several passes, the most specific evidence first, and Sentence supplies the
 * fixed wording for its verdict. The exception overload of ConnectFailureText hands a database
 * error's diagnostics to the other overload and falls back to the exception's own text.
 */
#include "sqltool/core/connect/connect_failure.h"

#include <algorithm>
#include <cctype>

namespace lunvar {
namespace {

// Only `text` is folded, so `part` must be given in lower case to match.
bool Contains(std::string text, std::string_view part) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which the
  // bytes of non-ASCII text can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find(part) != std::string::npos;
}

const char* Sentence(ConnectFailure failure) {
  switch (failure) {
    case ConnectFailure::kLogin: return "登录失败：登录名或密码不正确。";
    case ConnectFailure::kUnreachable: return "无法连接到数据库服务器：请检查服务器名称和端口，以及服务器是否已启动。";
    case ConnectFailure::kTimeout: return "连接数据库服务器超时：服务器没有应答。";
    case ConnectFailure::kNoDriver: return "找不到ODBC驱动程序：请检查LUNVAR_ODBC_DRIVER设置和unixODBC的驱动程序登记。";
    case ConnectFailure::kOther: break;
  }
  return "无法连接到数据库服务器。";
}

}  // namespace

ConnectFailure ClassifyConnectFailure(const std::vector<korvan::db::Diagnostic>& diagnostics) {
  for (const korvan::db::Diagnostic& d : diagnostics) {
    // unixODBC reports a driver it cannot load as 01000 "Can't open lib".
    if (d.sqlstate == "IM002" || d.message.find("Can't open lib") != std::string::npos) return ConnectFailure::kNoDriver;
  }
  // A login SQLSTATE anywhere in the list wins over what the first record says, so this needs a
  // pass of its own before the state of the first record is looked at.
  for (const korvan::db::Diagnostic& d : diagnostics) {
    if (d.sqlstate == "28000" || d.sqlstate == "28P01") return ConnectFailure::kLogin;
  }
  for (const korvan::db::Diagnostic& d : diagnostics) {
    // The PostgreSQL driver reports every failed connect as 08001; the
    // server's own words tell a refused login.
    if (Contains(d.message, "authentication failed")) return ConnectFailure::kLogin;
  }
  // From here on only the first record's state counts, while messages are still searched in all
  // records. A first record with 08001 and the message "Timeout expired" becomes kTimeout, because
  // the text is checked before the general "08" class.
  const std::string state = diagnostics.empty() ? std::string() : diagnostics.front().sqlstate;
  if (state == "HYT00" || state == "HYT01") return ConnectFailure::kTimeout;
  for (const korvan::db::Diagnostic& d : diagnostics) {
    if (Contains(d.message, "timeout expired") || Contains(d.message, "timed out")) return ConnectFailure::kTimeout;
  }
  if (state.starts_with("08")) return ConnectFailure::kUnreachable;
  return ConnectFailure::kOther;
}

std::string ConnectFailureText(const std::vector<korvan::db::Diagnostic>& diagnostics) {
  std::string text = Sentence(ClassifyConnectFailure(diagnostics));
  for (const korvan::db::Diagnostic& d : diagnostics) {
    // Records without a message are passed over, so the second line is never blank; the loop stops
    // after the first one that has text.
    if (d.message.empty()) continue;
    text += "\n";
    text += d.message;
    break;
  }
  return text;
}

std::string ConnectFailureText(const std::exception& error) {
  // A database error that carries no diagnostics is treated like any other exception below, so its
  // what() text is still shown.
  if (const auto* db = dynamic_cast<const korvan::db::DbError*>(&error); db != nullptr && !db->diagnostics().empty())
    return ConnectFailureText(db->diagnostics());
  std::string text = Sentence(ConnectFailure::kOther);
  const std::string detail = error.what();
  if (!detail.empty()) text += "\n" + detail;
  return text;
}

}  // namespace lunvar
