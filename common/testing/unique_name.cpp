/*
 * Joins a prefix, the process id, a counter and a random number into one name.
 */
#include "common/testing/unique_name.h"

#include <unistd.h>

#include <atomic>
#include <random>

namespace korvan::testing {

std::string UniqueName(std::string_view prefix) {
  // Separates calls within one process; being atomic, it also does so across threads.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  return std::string(prefix) + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(random() % 1000000);
}

}  // namespace korvan::testing
