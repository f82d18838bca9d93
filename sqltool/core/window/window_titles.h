// The titles and captions of query windows.
#pragma once

#include <string>

namespace lunvar {

// Numbers the untitled windows of one program run: each window that gets a
// connection takes the next number; numbers are never reused.
class UntitledNumbers {
 public:
  // "无标题N" with the next number.
  std::string Take() { return "无标题" + std::to_string(next_++); }
  int next() const { return next_; }

 private:
  int next_ = 1;
};

// What the caption and the database list show for a connection whose server
// reports no current database (the ODBC drivers of some servers do not).
inline constexpr char kNoDatabaseName[] = "（未报告库名）";

// `database`, or kNoDatabaseName when it is empty.
std::string DatabaseShown(const std::string& database);

// "查询 -- server.database.login -- title", the database as DatabaseShown
// gives it.
std::string WindowCaption(const std::string& server, const std::string& database, const std::string& login,
                          const std::string& title);

}  // namespace lunvar
