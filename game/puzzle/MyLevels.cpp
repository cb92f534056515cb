/*
 * Holds the player's levels in list_ and mirrors them to one text entry in the key-value store.
 * Load parses the entry through Read; a method that changes the list edits it in memory first and
 * then calls Store, which writes the whole list as Write lays it out. Callers name a level by its
 * position, so Delete shifts the indexes behind it, and a pointer from Get must not be kept across
 * an Add, a Delete or a Load.
 */
#include "game/puzzle/MyLevels.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Takes the text only when all of it is one number in range: "12" reads, while "", "12x" and "+3"
// fail.
bool ReadInt(std::string_view s, int& out) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// One holder for both inst() and exists(), so that asking whether the list exists does not create
// it.
std::unique_ptr<MyLevels>& Instance() {
  static std::unique_ptr<MyLevels> inst;
  return inst;
}

}  // namespace

MyLevels::MyLevels(eng::KeyValueStore& store) : store_(store) { Load(); }

MyLevels& MyLevels::inst() {
  auto& p = Instance();
  if (!p) p = std::make_unique<MyLevels>(eng::Engine::Get().store());
  return *p;
}

bool MyLevels::exists() { return static_cast<bool>(Instance()); }

void MyLevels::Load() { list_ = Read(store_.GetString(kStoreKey)); }

const MyLevel* MyLevels::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &list_[static_cast<std::size_t>(index)];
}

int MyLevels::Find(std::string_view code) const {
  const std::string want = Upper(code);
  for (int i = 0; i < Count(); ++i)
    if (Upper(list_[static_cast<std::size_t>(i)].code) == want) return i;
  return -1;
}

int MyLevels::Add(const std::string& code, int par) {
  if (code.empty()) return -1;
  // Looked up before the size check, so a code kept already gives its index even when the list is
  // full.
  if (const int at = Find(code); at >= 0) return at;
  if (Count() >= kMaxLevels) return -1;
  MyLevel level;
  level.code = Upper(code);
  level.par = par;
  // One past the highest number in use, not the count: after 1, 2 and 5 comes 6, which none of the
  // kept levels has.
  int number = 0;
  for (const MyLevel& l : list_) number = std::max(number, l.number);
  level.number = number + 1;
  list_.push_back(level);
  Store();
  return Count() - 1;
}

bool MyLevels::Update(int index, const std::string& code, int par) {
  if (!Get(index) || code.empty()) return false;
  MyLevel& l = list_[static_cast<std::size_t>(index)];
  const std::string upper = Upper(code);
  if (l.code == upper && l.par == par) return false;
  // Another code is another board, so its results go; a new par alone keeps them.
  if (l.code != upper) {
    l.best = 0;
    l.stars = 0;
  }
  l.code = upper;
  l.par = par;
  return Store();
}

bool MyLevels::Rename(int index) {
  if (!Get(index)) return false;
  MyLevel& l = list_[static_cast<std::size_t>(index)];
  const auto& names = NameKeys();
  const auto at = std::find(names.begin(), names.end(), l.name);
  // Walks through the names and back to empty; a stored name that is not among the keys starts at
  // the first.
  if (l.name.empty() || at == names.end())
    l.name = names.front();
  else if (at + 1 == names.end())
    l.name.clear();
  else
    l.name = *(at + 1);
  return Store();
}

bool MyLevels::Delete(int index) {
  if (!Get(index)) return false;
  list_.erase(list_.begin() + index);
  return Store();
}

bool MyLevels::RecordWin(int index, int moves, int stars) {
  if (!Get(index) || moves <= 0) return false;
  MyLevel& l = list_[static_cast<std::size_t>(index)];
  // Zero stands for no win yet, so a plain min would keep it for good.
  const int best = l.best == 0 ? moves : std::min(l.best, moves);
  // Judged apart from the moves: 12 moves with 3 stars, then 10 with 2, leaves 10 and 3.
  const int most = std::max(l.stars, std::clamp(stars, 0, 3));
  if (best == l.best && most == l.stars) return false;
  l.best = best;
  l.stars = most;
  return Store();
}

const std::vector<std::string>& MyLevels::NameKeys() {
  static const std::vector<std::string> names = {"晨雾街", "午夜停车场", "堵车高峰", "迷宫小巷", "红车快跑", "周末集市"};
  return names;
}

bool MyLevels::Store() {
  if (store_.SetStrings({{kStoreKey, Write(list_)}})) return true;
  eng::Log::Error("MyLevels: the list could not be stored");
  return false;
}

std::string MyLevels::Write(const std::vector<MyLevel>& list) {
  std::string out;
  for (const MyLevel& l : list) {
    out += l.code + "|" + std::to_string(l.par) + "|" + std::to_string(l.best) + "|" + std::to_string(l.stars) + "|" +
           std::to_string(l.number) + "|" + l.name + "\n";
  }
  return out;
}

std::vector<MyLevel> MyLevels::Read(std::string_view text) {
  std::vector<MyLevel> list;
  while (!text.empty() && static_cast<int>(list.size()) < kMaxLevels) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (parts.size() < 6) {
      // The sixth part takes the rest of the line, so a bar in the name does not split it;
      // "AB|7|0|0|3|" still gives six parts, the last one empty.
      const std::size_t bar = parts.size() == 5 ? std::string_view::npos : line.find('|', from);
      parts.push_back(line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    if (parts.size() != 6 || parts[0].empty()) continue;
    MyLevel l;
    l.code = std::string(parts[0]);
    if (!ReadInt(parts[1], l.par) || !ReadInt(parts[2], l.best) || !ReadInt(parts[3], l.stars) ||
        !ReadInt(parts[4], l.number))
      continue;
    l.name = std::string(parts[5]);
    list.push_back(std::move(l));
  }
  return list;
}
