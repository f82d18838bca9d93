#include "sqltool/core/window/window_titles.h"

namespace lunvar {

std::string WindowCaption(const std::string& server, const std::string& database, const std::string& login,
                          const std::string& title) {
  return "查询 -- " + server + "." + database + "." + login + " -- " + title;
}

}  // namespace lunvar
