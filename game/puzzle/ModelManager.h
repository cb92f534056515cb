#pragma once
// The level catalogue and the player's progress through it.
//
// Catalogue half: the levels read once from the resource "Models/models"; a level's position in
// `cps` is its level index. Records are never changed by play.
// Progress half: which levels have been passed (one 1/0 entry per level index, stored in the
// key-value store as int list text under "<product>_record") and the level last recorded as the
// player's current one ("<product>_prev").
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/puzzle/model/CarData.h"
#include "game/puzzle/model/CarDataList.h"
#include "game/shell/SingerObject.h"
#include "game/shell/UtilsEvent.h"

class Car;
struct CatalogueRead;

class ModelManager : public SingerObject<ModelManager> {
 public:
  static constexpr const char* LoadPath = "Models/models";

  // The catalogue in use; empty when the resource is missing or unreadable. While a read is under
  // way on a helper thread (SetReadInBackground) it is empty: Levels() waits for the read.
  std::vector<CarDataList> cps;

  // Loads the catalogue, then the progress.
  void Init();
  // Plays a catalogue file instead of the shipped resource (the --catalogue option of a test run).
  // Its progress is kept under keys of its own, so trying a catalogue never touches the player's.
  static void SetCatalogueOverride(std::filesystem::path file);
  static const std::filesystem::path& CatalogueOverride();
  // The app's start-up reads the catalogue on a helper thread (where there are threads), so its first
  // frame does not wait for it: whatever here needs the levels waits for the read to end.
  static void SetReadInBackground(bool on);
  // The catalogue whole, once read.
  const std::vector<CarDataList>& Levels() const;
  // Between frames: a read that has ended gives its levels (and its lines) without waiting.
  void TakeCatalogueIfRead();
  // Catalogue half.
  const CarDataList* GetCp(int ind) const;
  int GetCpIndex(const CarDataList* cp) const;
  static std::string GetKey(const CarData* cd);
  static std::string GetKey(const Car* cd);
  // Whether the level can stand on the board: a side the board lays out and cars that are whole,
  // on the board and apart. Invalid levels stay in the list (indices and progress must not shift)
  // but are never loaded into the board. `why` receives the first problem.
  bool IsPlayableCp(int ind, std::string* why = nullptr) const;
  static bool IsPlayable(const CarDataList& cp, std::string* why = nullptr);

  // Progress half.
  int GetNewCp() const;
  // GetNewCp() == 0 without the catalogue: nothing passed yet, or the first level not.
  bool FirstLevelIsNew() const;
  // The record may run ahead of the catalogue (a catalogue of another build), but never past the
  // larger of the catalogue and this many levels: a wild index is refused with an error line.
  static constexpr int kMaxRecordedLevels = 100000;
  void PassCp(int ind);
  bool IsPassAllCp(int index) const;
  void RecordCurCp(int index) { prevCp = index; }
  int GetPrevCp() const { return prevCp; }
  void Save();
  void PassAllCp();
  // Store keys: the product name (a build setting) and a fixed suffix.
  std::string RecordCpKey() const;
  std::string PrevCpKey() const;
  // Passed flags by level index, as stored.
  const std::vector<int>& PassDatas() const { return passDatas; }

  // Scores by level index: the fewest moves of a win (0 = none yet) under "<product>_best" and the
  // most stars a win earned (0..3) under "<product>_stars", each one int list entry for all levels.
  int GetBest(int ind) const;
  int GetStars(int ind) const;
  int TotalStars() const { return totalStars; }
  const std::vector<int>& StarDatas() const { return starDatas; }
  // A won level in `moves` moves worth `stars`: passed (with every level before it that had no entry
  // yet), the better of old and new stars, and the moves as its best when fewer (with countBest false,
  // a win the hint walked through, the moves are no record); the level's first 3-star win also earns
  // its coins (StarCoins). All of it is stored in one commit of the store, the wallet with it, so a
  // kill at any later moment finds the whole win and never a part of it.
  struct WinRecord {
    bool newBest = false;          // the moves are the level's new best (a first best too)
    bool firstPass = false;        // the level had not been passed before
    int previousBest = 0;          // the level's best before this win (0 = none)
    bool firstThreeStars = false;  // the level had never had 3 stars before
    int coins = 0;                 // coins this win earned
  };
  WinRecord RecordWin(int ind, int moves, int stars, bool countBest);
  // Raised after every win RecordWin stored, with the level's index: those that show or keep
  // something of the player's progress (the menu's start label, the first-play flag) follow it.
  Multicast<int> OnWinRecorded;
  std::string BestKey() const;
  std::string StarsKey() const;

 private:
  void LoadCatalogue();
  void TakeCatalogue(CatalogueRead&& read, const std::string& source, const std::string& file,
                     const std::string& unreadable);
  void AwaitCatalogue() const;
  void LoadProgress();
  // The number of passed levels goes to the leaderboard.
  void ReportPass(int level);

  std::vector<int> passDatas;
  int prevCp = -1;
  std::vector<int> bestDatas;
  std::vector<int> starDatas;
  int totalStars = 0;
  struct BackgroundRead;
  std::shared_ptr<BackgroundRead> reading_;
};
