/*
 * Each exported function looks up the next definition of its own name and hands the real call to
 * one shared template. That template numbers the call, runs it, stores a record if it returned 0,
 * and kills the process at the chosen index. Until recording is first started, calls go straight
 * through. A test starts recording before it forks, waits for the child, stops recording and then
 * reads the log.
 */
#include "guestbridge/tests/durability_calls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace tavik::testing {
namespace {

constexpr int kCapacity = 8192;

// calls counts attempts and records counts successes, so the two drift apart. If the second of
// three calls fails, slots 0 and 1 hold the indexes 0 and 2.
struct CallLog {
  std::atomic<bool> recording{false};
  KillPoint kill;
  std::atomic<int> calls{0};
  std::atomic<int> records{0};
  CallRecord record[kCapacity];
};

// Mapped once, shared with every child forked later.
CallLog* SharedLog() {
  // The parent has to get here before it forks, since a mapping first made in a child would be
  // invisible to the parent.
  static CallLog* log = [] {
    void* memory = mmap(nullptr, sizeof(CallLog), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) std::abort();
    return new (memory) CallLog;
  }();
  return log;
}

// Null until the first StartRecording, so calls made earlier neither create the log nor touch it.
std::atomic<CallLog*> active{nullptr};

template <class Fn>
Fn Real(const char* name) {
  // RTLD_NEXT skips the definitions in this binary; a plain lookup could find the wrapper itself
  // and recurse without end.
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

void Describe(CallRecord& r, int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return;
  r.dev = info.st_dev;
  r.ino = info.st_ino;
  r.folder = S_ISDIR(info.st_mode);
}

// The folder and name of `path` taken relative to `dirfd`, as the call that
// gave the name sees them.
void DescribeName(CallRecord& r, int dirfd, const char* path) {
  std::string whole(path);
  std::size_t slash = whole.find_last_of('/');
  // "a/b" gives folder "a" and name "b", "/b" gives "/" and "b", and a bare "b" gives ".", which
  // fstatat resolves against dirfd.
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : whole.substr(0, slash));
  std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  struct stat info;
  if (fstatat(dirfd, folder.c_str(), &info, 0) == 0) {
    r.dev = info.st_dev;
    r.ino = info.st_ino;
  }
  // This runs after the call succeeded, so the new name exists. Not following symbolic links gives
  // the inode of the entry itself, not of its target.
  if (fstatat(dirfd, path, &info, AT_SYMLINK_NOFOLLOW) == 0) r.named = info.st_ino;
  std::snprintf(r.name, sizeof r.name, "%s", name.c_str());
}

// Runs `op`, recording it (described by `describe`) when it succeeds, and
// kills the process where the test asked.
template <class Op, class Describer>
auto Recorded(DurabilityCall call, Op op, Describer describe) {
  CallLog* log = active.load();
  if (log == nullptr || !log->recording.load()) return op();
  // Taken before the call runs, so failed calls use up an index too and a kill point can name any
  // attempt.
  const int index = log->calls.fetch_add(1);
  if (index == log->kill.index && !log->kill.after) kill(getpid(), SIGKILL);
  auto result = op();
  // The describers make system calls of their own that may change errno, and the caller must see
  // the value left by the real call.
  const int saved = errno;
  if (result == 0) {
    // The count goes on past the capacity while nothing more is stored, which is how RecordedCalls
    // notices an overflow.
    int slot = log->records.fetch_add(1);
    if (slot < kCapacity) {
      CallRecord& r = log->record[slot];
      r = CallRecord{.index = index, .call = call};
      describe(r);
    }
  }
  // Comes after the record is written, so a successful call that the process is killed after is
  // still in the log.
  if (index == log->kill.index && log->kill.after) kill(getpid(), SIGKILL);
  errno = saved;
  return result;
}

}  // namespace

void StartRecording(KillPoint kill) {
  CallLog* log = SharedLog();
  // Recording is off while the fields are reset and goes on last, so no call is counted against a
  // half-reset log or an old kill point.
  log->recording = false;
  log->kill = kill;
  log->calls = 0;
  log->records = 0;
  active = log;
  log->recording = true;
}

void StopRecording() { SharedLog()->recording = false; }

std::vector<CallRecord> RecordedCalls() {
  CallLog* log = SharedLog();
  // Read this after the recording process has ended, because a slot is counted before its record
  // is filled.
  int n = log->records.load();
  if (n > kCapacity) {
    ADD_FAILURE() << "more than " << kCapacity << " calls recorded";
    return {};
  }
  return std::vector<CallRecord>(log->record, log->record + n);
}

}  // namespace tavik::testing

using tavik::testing::CallRecord;
using tavik::testing::Describe;
using tavik::testing::DescribeName;
using tavik::testing::DurabilityCall;
using tavik::testing::Real;
using tavik::testing::Recorded;

// Exported (the project hides symbols by default) so that shared libraries bind to them.
#define KORVAN_INTERPOSED __attribute__((visibility("default")))

extern "C" {

KORVAN_INTERPOSED int fsync(int fd) {
  static auto real = Real<int (*)(int)>("fsync");
  return Recorded(
      DurabilityCall::kFsync, [&] { return real(fd); }, [&](CallRecord& r) { Describe(r, fd); });
}

KORVAN_INTERPOSED int fdatasync(int fd) {
  static auto real = Real<int (*)(int)>("fdatasync");
  return Recorded(
      DurabilityCall::kFdatasync, [&] { return real(fd); }, [&](CallRecord& r) { Describe(r, fd); });
}

KORVAN_INTERPOSED int syncfs(int fd) {
  static auto real = Real<int (*)(int)>("syncfs");
  return Recorded(
      DurabilityCall::kSyncfs, [&] { return real(fd); }, [&](CallRecord& r) { Describe(r, fd); });
}

KORVAN_INTERPOSED void sync() {
  static auto real = Real<void (*)()>("sync");
  // The real function returns nothing, so the comma expression supplies the 0 that counts as
  // success.
  Recorded(
      DurabilityCall::kSync, [&] { return real(), 0; }, [](CallRecord&) {});
}

KORVAN_INTERPOSED int rename(const char* from, const char* to) noexcept {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  // AT_FDCWD makes a relative name resolve against the working directory, as rename itself does.
  return Recorded(
      DurabilityCall::kRename, [&] { return real(from, to); }, [&](CallRecord& r) { DescribeName(r, AT_FDCWD, to); });
}

KORVAN_INTERPOSED int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
  static auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  return Recorded(
      DurabilityCall::kRename, [&] { return real(from_dir, from, to_dir, to); },
      [&](CallRecord& r) { DescribeName(r, to_dir, to); });
}

KORVAN_INTERPOSED int renameat2(int from_dir, const char* from, int to_dir, const char* to,
                                unsigned int flags) noexcept {
  static auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  return Recorded(
      DurabilityCall::kRename, [&] { return real(from_dir, from, to_dir, to, flags); },
      [&](CallRecord& r) { DescribeName(r, to_dir, to); });
}

KORVAN_INTERPOSED int link(const char* from, const char* to) noexcept {
  static auto real = Real<int (*)(const char*, const char*)>("link");
  return Recorded(
      DurabilityCall::kLink, [&] { return real(from, to); }, [&](CallRecord& r) { DescribeName(r, AT_FDCWD, to); });
}

KORVAN_INTERPOSED int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept {
  static auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  return Recorded(
      DurabilityCall::kLink, [&] { return real(from_dir, from, to_dir, to, flags); },
      [&](CallRecord& r) { DescribeName(r, to_dir, to); });
}

}  // extern "C"
