#pragma once
// The player's own levels, made in the editor or received as a code: each kept as its code with
// its par, the player's best and stars, its number and its name. The whole list is one store entry
// ("myLevels"), written in one commit on every change, so a kill keeps each change whole or not at
// all. They live apart from the catalogue: its indexes and progress never change here.
//
// The entry holds one level a line, "CODE|par|best|stars|number|name": par -1 when the board was
// not proven, best and stars 0 before a win, name empty for the default "My level <number>" or one
// of the generated names (NameKeys) the player picked.
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class KeyValueStore;
}

struct MyLevel {
  std::string code;
  int par = -1;
  int best = 0;
  int stars = 0;
  int number = 0;
  std::string name;  // a key of NameKeys(), or empty
  bool operator==(const MyLevel& other) const = default;
};

class MyLevels {
 public:
  static constexpr const char* kStoreKey = "myLevels";
  // Lines past this many are not read (the list never grows that long by play).
  static constexpr int kMaxLevels = 500;

  // The list kept in `store`, read at once; the store must outlive it.
  explicit MyLevels(eng::KeyValueStore& store);
  // The list of the engine's store.
  static MyLevels& inst();
  static bool exists();

  // Reads the list again from the store.
  void Load();
  const std::vector<MyLevel>& List() const { return list_; }
  int Count() const { return static_cast<int>(list_.size()); }
  const MyLevel* Get(int index) const;
  // The index of the level with that code (codes compared in capitals), or -1.
  int Find(std::string_view code) const;

  // Keeps a level (stored at once) and gives its index; a code kept already gives that level.
  int Add(const std::string& code, int par);
  // The level at `index` becomes another board (its best and stars start again); false without it.
  bool Update(int index, const std::string& code, int par);
  // The next generated name (after the last one, the default name again); false without the level.
  bool Rename(int index);
  bool Delete(int index);
  // A win: the best and the stars keep the better of old and new. False when nothing changed.
  bool RecordWin(int index, int moves, int stars);

  // The generated names a level can be given, as text keys.
  static const std::vector<std::string>& NameKeys();

  static std::string Write(const std::vector<MyLevel>& list);
  // Lines that do not read are left out.
  static std::vector<MyLevel> Read(std::string_view text);

 private:
  bool Store();
  eng::KeyValueStore& store_;
  std::vector<MyLevel> list_;
};
