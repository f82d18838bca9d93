#pragma once

#include <thread>
#include <vector>

namespace mirrit::modelgen {

// Runs `work` on `threads` threads, the calling one among them, and returns
// when all have finished. The work takes its items from a shared counter.
template <class Work>
void RunOnThreads(int threads, const Work& work) {
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace mirrit::modelgen
