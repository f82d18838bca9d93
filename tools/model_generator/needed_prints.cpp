#include "tools/model_generator/needed_prints.h"

#include <atomic>
#include <utility>

#include "tools/model_generator/worker_threads.h"

namespace mirrit::modelgen {
namespace {

// The classifier's coarse passes keep far more classes than this; a print
// whose own class is not among its 16 nearest means is needed anyway.
constexpr int kNeededSearchWidth = 16;

// A print is needed unless its own character is nearer than any other by a
// clear margin: read in a line, a broken or serifed character also meets
// the segmentation's cuts and merges, which a narrow lead does not survive.
bool Needed(std::pair<int, int> own_and_other) {
  const auto [own, other] = own_and_other;
  return static_cast<long long>(own) * 5 > static_cast<long long>(other) * 4;
}

// A serif prototype is refused when it comes nearer to a training vector
// of another character than 1.5 times that vector's distance to its own
// prototypes, or nearer to another hanzi's serif print than that print's
// own prototypes, among the characters whose means lie nearest it. Of the
// 2782 hanzi whose serif prints read unclearly, 788 take them in the first
// round (635 when the limit is twice the distance, with one kind-1 and one
// newer front fewer exact among independent cards 10001-10300). Without
// the serif-print check 1928 took them at twice the distance and newer
// fronts there fell from 291 to 287 of 300: a serif 区 read 医 where only
// 医 had a serif prototype.
constexpr int kStealSearchWidth = 32;
constexpr int kTrainedStealPercent = 150;
constexpr int kSerifStealPercent = 100;
// Hanzi taking serif prints per round, measured: 788, 234, 63 and 16.
constexpr int kSerifRounds = 4;

// One flag per character, written by one thread each (no packed bits).
std::vector<char> NoneTaken(std::size_t n) { return std::vector<char>(n, 0); }

}  // namespace

std::vector<std::vector<Prototype>> NeededPrints(const std::vector<bool>& hanzi, const std::vector<CharacterFit>& fits,
                                                 const std::vector<std::vector<Prototype>>& prints, int threads) {
  std::vector<CharacterFit> searched(fits.size());
  for (std::size_t i = 0; i < fits.size() && i < hanzi.size(); ++i)
    if (hanzi[i]) searched[i] = fits[i];
  std::vector<std::vector<Prototype>> needed(fits.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < fits.size() && i < prints.size(); i = next++)
      for (const Prototype& v : prints[i])
        if (Needed(OwnAndOtherDistance(v, searched, static_cast<int>(i), kNeededSearchWidth))) needed[i].push_back(v);
  };
  RunOnThreads(threads, work);
  return needed;
}

int GiveSerifPrints(const std::vector<bool>& hanzi, const std::vector<std::vector<Prototype>>& trained,
                    const std::vector<std::vector<Prototype>>& serif, int threads, std::vector<CharacterFit>& fits) {
  std::vector<char> has_serif = NoneTaken(fits.size());
  int given = 0;
  for (int round = 0; round < kSerifRounds; ++round) {
    const std::vector<std::vector<Prototype>> needed = NeededPrints(hanzi, fits, serif, threads);
    // Every hanzi of a round is judged against the fits the round began with.
    std::vector<CharacterFit> next_fits = fits;
    std::vector<char> taken = NoneTaken(fits.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i = next++; i < fits.size() && i < trained.size() && i < serif.size(); i = next++) {
        if (has_serif[i] || needed[i].empty()) continue;
        const Prototype candidate = MeanPrototype(serif[i]);
        const int own = static_cast<int>(i);
        if (StealsOthers(candidate, fits, trained, own, kStealSearchWidth, kTrainedStealPercent) ||
            StealsOthers(candidate, fits, serif, own, kStealSearchWidth, kSerifStealPercent))
          continue;
        next_fits[i].subs[LeastUsedPrototype(trained[i], fits[i].subs)] = candidate;
        taken[i] = 1;
      }
    };
    RunOnThreads(threads, work);
    int round_given = 0;
    for (std::size_t i = 0; i < taken.size(); ++i)
      if (taken[i]) has_serif[i] = 1, ++round_given;
    fits = std::move(next_fits);
    given += round_given;
    if (round_given == 0) break;
  }
  return given;
}

}  // namespace mirrit::modelgen
