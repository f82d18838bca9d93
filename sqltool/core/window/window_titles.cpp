/*
 * Builds the window caption and replaces an empty database name with a fixed text, so the
 * caption's middle part is never blank.
 */
#include "sqltool/core/window/window_titles.h"

namespace lunvar {

std::string DatabaseShown(const std::string& database) {
  return database.empty() ? std::string(kNoDatabaseName) : database;
}

std::string WindowCaption(const std::string& server, const std::string& database, const std::string& login,
                          const std::string& title) {
  return "查询 -- " + server + "." + DatabaseShown(database) + "." + login + " -- " + title;
}

}  // namespace lunvar
