// Records the calls by which a process makes files last through a power cut
// (fsync, fdatasync, syncfs, sync) and gives files their names (rename,
// renameat, renameat2, link, linkat), and can kill the process at a chosen
// call. The test binary defines these C library functions itself and
// exports them, so every such call of the process, from its own code or a
// shared library (the SQLite driver), passes through here on its way to the
// C library. The log lives in memory shared with child processes: a child
// killed half way leaves behind what it did up to that call.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace tavik::testing {

enum class DurabilityCall { kFsync, kFdatasync, kSyncfs, kSync, kRename, kLink };

struct CallRecord {
  int index;  // the call's place among all recorded calls, failed ones too
  DurabilityCall call;
  dev_t dev = 0;        // the file synced, or the file system of syncfs
  ino_t ino = 0;        // the file synced; for a rename or link, the folder of the new name
  bool folder = false;  // the file synced is a folder
  ino_t named = 0;      // rename, link: the file that got the new name
  char name[128] = {};  // rename, link: the new name within its folder
};

// Where the recording process is stopped with SIGKILL.
struct KillPoint {
  int index = -1;      // the call's index; -1: never
  bool after = false;  // after the call returned, else before it ran
};

// Starts a fresh log; calls of this process and of children forked from now
// on are recorded until StopRecording.
void StartRecording(KillPoint kill = {});
void StopRecording();
// The successful calls recorded, in order; empty and failing the current
// test when the log overflowed.
std::vector<CallRecord> RecordedCalls();

}  // namespace tavik::testing
