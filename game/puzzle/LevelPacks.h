#pragma once
// Packs of the level catalogue: runs of levels that share a board side, cut into packs of about
// kPackSize levels, each named by its side and a difficulty tier read from the par of its levels
// ("6×6 Expert 2"). A pack is a contiguous range of level indices, so numbering and progress are
// those of the catalogue; the packs cover every level exactly once, in catalogue order.
//
// The rule, for n levels:
//   1. Maximal runs of equal side. A run shorter than the smallest pack (kMinPack, or a tenth of
//      the pack size below) joins the pack before it (the first run, the one after it), so a
//      mixed catalogue does not splinter into tiny packs.
//   2. A run of L levels is cut into ceil(L / size) packs of near equal length, where size is
//      kPackSize or, for a catalogue of more than kMaxPacks * kPackSize levels, n / kMaxPacks, so
//      the pack strip stays short. Each cut moves to the nearest par change within a tenth of the
//      size, so a pack starts where the par steps up.
//   3. A pack's tier comes from the median par of its levels (kTierTop). Packs of one side and
//      tier are numbered 1, 2, ... in order; a lone one has no number.
#include <functional>
#include <string>
#include <vector>

#include "game/puzzle/model/CarDataList.h"

enum class LevelTier { Easy, Medium, Hard, Expert, Master, Legend };

struct LevelPack {
  int first = 0;  // index of its first level
  int count = 0;  // levels in it
  int side = 0;   // the board side most of its levels have
  LevelTier tier = LevelTier::Easy;
  int number = 0;  // 1, 2, ... among packs of its side and tier; 0 when it is the only one

  int end() const { return first + count; }
  bool operator==(const LevelPack&) const = default;
};

class LevelPacks {
 public:
  static constexpr int kPackSize = 100;
  static constexpr int kMaxPacks = 30;
  static constexpr int kMinPack = 10;
  // The highest median par of each tier but the last.
  static constexpr int kTierTop[] = {6, 15, 30, 33, 36};

  static std::vector<LevelPack> Make(const std::vector<CarDataList>& levels);
  static LevelTier TierOf(int medianPar);
  // The pack holding level `level`; -1 for an index outside every pack.
  static int PackOf(const std::vector<LevelPack>& packs, int level);
  // The language key of a tier's word (the Simplified Chinese text).
  static const char* TierKey(LevelTier tier);
  // "6×6 Expert 2": the side, the tier's word as `text` gives it for the key, and the number.
  static std::string Name(const LevelPack& pack, const std::function<std::string(const std::string&)>& text);
  // 1204 as "1,204".
  static std::string Thousands(int n);
  // Where the level select opens: the next level to play (newCp from the progress), else, with
  // every level passed (-1), the first one short of full stars, else the first level.
  static int FocusLevel(int newCp, const std::vector<int>& stars, int levels, int maxStars);
};
