/*
 * Splits the level catalogue into contiguous packs and gives the level select its labels and
 * starting level. Make works on index ranges: it finds runs of one side, merges short ones, cuts
 * each run near par changes, then names the results from their common side and median par. PackOf
 * relies on the ascending order Make produces. Nothing is kept between calls.
 */
#include "game/puzzle/LevelPacks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "game/puzzle/LevelScore.h"

namespace {
// A half-open range of level indices: `end` is one past its last level.
struct Span {
  int first = 0, end = 0;
};

// The side most levels of [first, end) have; the smaller side on a tie.
int CommonSide(const std::vector<CarDataList>& levels, int first, int end) {
  std::map<int, int> seen;
  for (int i = first; i < end; ++i) ++seen[levels[static_cast<std::size_t>(i)].wh];
  int side = 0, most = -1;
  // The map walks sides in ascending order and only a strictly larger count replaces the choice,
  // which is what gives a tie to the smaller side.
  for (const auto& [s, n] : seen)
    if (n > most) side = s, most = n;
  return side;
}

// Takes the lower middle value, so four pars 3, 5, 8, 9 give 5. The range must hold at least one
// level. The partial sort runs on a copy, since the order of `pars` has to keep matching the level
// indices.
int MedianPar(const std::vector<int>& pars, int first, int end) {
  std::vector<int> p(pars.begin() + first, pars.begin() + end);
  const auto mid = p.begin() + static_cast<std::ptrdiff_t>((p.size() - 1) / 2);
  std::nth_element(p.begin(), mid, p.end());
  return *mid;
}
}  // namespace

LevelTier LevelPacks::TierOf(int medianPar) {
  int t = 0;
  // The tops are inclusive: 15 passes 6, stops at 15 and gives Medium, while 37 passes all five
  // and lands on Legend.
  for (int top : kTierTop) {
    if (medianPar <= top) break;
    ++t;
  }
  return static_cast<LevelTier>(t);
}

std::vector<LevelPack> LevelPacks::Make(const std::vector<CarDataList>& levels) {
  const int n = static_cast<int>(levels.size());
  std::vector<LevelPack> packs;
  if (n == 0) return packs;
  // Rounded up: 4500 levels give packs of 150, with 15 as both the smallest run and the snap
  // distance.
  const int size = std::max(kPackSize, (n + kMaxPacks - 1) / kMaxPacks);
  const int smallest = std::max(kMinPack, size / 10);
  const int snap = size / 10;
  std::vector<int> pars(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pars[static_cast<std::size_t>(i)] = LevelScore::Par(&levels[static_cast<std::size_t>(i)]);

  // 1. Runs of one side; short ones join a neighbour.
  std::vector<Span> runs;
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && levels[static_cast<std::size_t>(j)].wh == levels[static_cast<std::size_t>(i)].wh) ++j;
    const bool shortRun = j - i < smallest;
    // A run also joins when the one before it is still too short, which is how a short first run
    // takes in its successor. A merged run can therefore hold several sides.
    if (!runs.empty() && (shortRun || runs.back().end - runs.back().first < smallest))
      runs.back().end = j;
    else
      runs.push_back({i, j});
    i = j;
  }

  // 2. Each run cut into packs of near equal length, the cuts moved onto par changes nearby.
  auto parSteps = [&](int at) { return pars[static_cast<std::size_t>(at)] != pars[static_cast<std::size_t>(at) - 1]; };
  std::vector<Span> spans;
  for (const Span& run : runs) {
    const int length = run.end - run.first;
    // Rounded up, so 250 levels at size 100 make 3 packs with ideal cuts at 83 and 167; a run of
    // at most `size` levels stays whole.
    const int k = (length + size - 1) / size;
    int from = run.first;
    for (int j = 1; j < k; ++j) {
      const int ideal = run.first + static_cast<int>(std::lround(static_cast<double>(j) * length / k));
      int cut = ideal;
      // Searches outward from the ideal cut, the later side first at equal distance. The bounds
      // leave at least two levels on either side of a moved cut; with no par change in reach the
      // ideal cut stands.
      for (int d = 0; d <= snap; ++d) {
        if (ideal + d < run.end - 1 && parSteps(ideal + d)) {
          cut = ideal + d;
          break;
        }
        if (ideal - d > from + 1 && parSteps(ideal - d)) {
          cut = ideal - d;
          break;
        }
      }
      spans.push_back({from, cut});
      from = cut;
    }
    spans.push_back({from, run.end});
  }

  // 3. Side, tier and number.
  std::map<std::pair<int, LevelTier>, int> named;
  for (const Span& s : spans) {
    LevelPack p;
    p.first = s.first;
    p.count = s.end - s.first;
    p.side = CommonSide(levels, s.first, s.end);
    p.tier = TierOf(MedianPar(pars, s.first, s.end));
    p.number = ++named[{p.side, p.tier}];
    packs.push_back(p);
  }
  // Needs the final counts, so it can only run once each pack has been numbered.
  for (LevelPack& p : packs)
    if (named[{p.side, p.tier}] == 1) p.number = 0;
  return packs;
}

int LevelPacks::PackOf(const std::vector<LevelPack>& packs, int level) {
  // Finds the first pack starting after `level`; the one before it is the only candidate, and its
  // end must still be checked.
  auto it = std::upper_bound(packs.begin(), packs.end(), level,
                             [](int l, const LevelPack& p) { return l < p.first; });
  if (it == packs.begin()) return -1;
  --it;
  return level < it->end() ? static_cast<int>(it - packs.begin()) : -1;
}

const char* LevelPacks::TierKey(LevelTier tier) {
  switch (tier) {
    case LevelTier::Easy:
      return "简单";
    case LevelTier::Medium:
      return "中等";
    case LevelTier::Hard:
      return "困难";
    case LevelTier::Expert:
      return "专家";
    case LevelTier::Master:
      return "大师";
    case LevelTier::Legend:
      return "传奇";
  }
  return "简单";
}

std::string LevelPacks::Name(const LevelPack& pack, const std::function<std::string(const std::string&)>& text) {
  const std::string side = std::to_string(pack.side);
  // The escaped bytes are the UTF-8 multiplication sign. Without a `text` function the key itself
  // is shown.
  std::string name = side + "\xC3\x97" + side + " " + (text ? text(TierKey(pack.tier)) : TierKey(pack.tier));
  if (pack.number > 0) name += " " + std::to_string(pack.number);
  return name;
}

std::string LevelPacks::Thousands(int n) {
  // Widened before negating, because the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
  std::string out;
  const int len = static_cast<int>(digits.size());
  for (int i = 0; i < len; ++i) {
    // A comma goes in where the digits left are a multiple of three: in 1204 that is before the 2.
    if (i > 0 && (len - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return n < 0 ? "-" + out : out;
}

int LevelPacks::FocusLevel(int newCp, const std::vector<int>& stars, int levels, int maxStars) {
  if (levels <= 0) return -1;
  // An index past the catalogue, possible when the record runs ahead of it, falls through to the
  // star search, where a level without an entry counts as short of full stars.
  if (newCp >= 0 && newCp < levels) return newCp;
  for (int i = 0; i < levels; ++i)
    if (i >= static_cast<int>(stars.size()) || stars[static_cast<std::size_t>(i)] < maxStars) return i;
  return 0;
}
