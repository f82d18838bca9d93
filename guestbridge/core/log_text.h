// The bridge's log lines. Lines are UTF-8 for the window; every line starts
// with the local time "YYYY-MM-DD HH:NN:SS:ZZZ" and one space.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/db/value.h"

namespace tavik {

// Receives each log line, newest last. The window puts it on top.
using LogSink = std::function<void(const std::string& line)>;

// Shown when the hotel database cannot be reached (two lines).
inline constexpr char kHotelConnectFailed[] = "连接数据库服务器失败，\n请检查当前目录下是否存在着文件：KORVAN.udl";
// Shown when the police database cannot be reached.
inline constexpr char kPoliceConnectFailed[] = "连接公安数据出错，请仔细核查路径是否正确！";
// After the time stamp: a package could not be saved.
inline constexpr char kPackageSaveFailed[] = " 系统找不到指定路径";
// After the time stamp and the file name: a package was saved.
inline constexpr char kPackageWritten[] = "写入成功";
// After the time stamp and the file name: the guest's own package was
// already in the drop folder (a tick stopped between the file and its
// marker); the missing marker is written now and the export goes on.
inline constexpr char kPackageMarkerRestored[] = "已存在，补写离店标记";
// After the time stamp and the file name: a file of that name holds another
// record; the export waits there until the file is gone.
inline constexpr char kPackageNameTaken[] = "已存在，且不是该旅客的数据包，导出暂停";
// After the time stamp, before the count: police check-ins found.
inline constexpr char kRecordCount[] = " 记录数：";

// The local time stamp, one space and `text` (a text that starts with its own
// space keeps just that one).
std::string StampedLine(const korvan::db::Timestamp& now, std::string_view text);

}  // namespace tavik
