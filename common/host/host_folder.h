// Where the running program lives, and the workstation's name.
#pragma once

#include <filesystem>
#include <string>

namespace korvan::host {

// The folder of the running program (/proc/self/exe), or the value of
// KORVAN_HOST_DIR when that is set and not empty. Files the host keeps beside
// its executable (KORVAN.udl, SystemPara.INF, wec.ini, recognition data) are
// looked up here.
std::filesystem::path HostFolder();

// The folder of the shared object (or program) that contains `address`, e.g.
// the address of a function of the calling library. Empty on failure.
std::filesystem::path ModuleFolderOf(const void* address);

}  // namespace korvan::host
