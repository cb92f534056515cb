/*
 * Turns integer lists and maps into bar-separated text and back, and moves that text to and from
 * the store. Both map readers and the list reader cut the text with Pieces and read numbers
 * through ReadInt, so they agree on what a piece and a number are. The plain readers replace bad
 * numbers silently, while ReadIntIntDatas also describes them. IntIntMap is a vector searched from
 * the front, which keeps the order of entries stable from reading to writing.
 */
#include "game/services/UtilsTableData.h"

#include <cctype>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"

int& IntIntMap::operator[](int key) {
  for (auto& e : entries_)
    if (e.first == key) return e.second;
  // Appending may move the entries, so a reference returned earlier must not be used after a new
  // key is added.
  entries_.emplace_back(key, 0);
  return entries_.back().second;
}

bool IntIntMap::Has(int key) const {
  for (const auto& e : entries_)
    if (e.first == key) return true;
  return false;
}

int IntIntMap::Get(int key, int fallback) const {
  for (const auto& e : entries_)
    if (e.first == key) return e.second;
  return fallback;
}

namespace {

// Every piece but the last; the last is what follows the final bar and is always dropped.
std::vector<std::string> Pieces(const std::string& str) {
  // Empty pieces are kept: "3||4|" gives "3", "" and "4". The list reader turns the empty one into
  // 0; the map readers skip it for want of a comma.
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = str.find(UtilsTableData::token1, start);
    if (bar == std::string::npos) break;
    out.push_back(str.substr(start, bar - start));
    start = bar + 1;
  }
  return out;
}

eng::KeyValueStore* Store() {
  eng::Engine* e = eng::Engine::Current();
  return e ? &e->store() : nullptr;
}

}  // namespace

int UtilsTableData::ParseInt(const std::string& text) {
  int value = 0;
  // ReadInt leaves the nearest limit in value when out of range, so the result has to be tested to
  // give 0 instead.
  return ReadInt(text, value) == IntRead::Ok ? value : 0;
}

UtilsTableData::IntRead UtilsTableData::ReadInt(const std::string& text, int& value) {
  value = 0;
  std::size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
  if (i == n) return IntRead::NotANumber;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return IntRead::NotANumber;
  long long magnitude = 0;
  bool tooLarge = false;
  for (; i < n; ++i) {
    const char c = text[i];
    // Checked even after an overflow, so a long run of digits ending in a letter is NotANumber
    // with 0, not OutOfRange.
    if (c < '0' || c > '9') return IntRead::NotANumber;
    // Past the top the digits are still checked, but no longer counted.
    if (!tooLarge) magnitude = magnitude * 10 + (c - '0');
    // The limit is one above INT_MAX because "-2147483648" is valid; the same digits without the
    // minus are caught by the range test below. Stopping here also keeps magnitude far from
    // overflowing long long.
    tooLarge = tooLarge || magnitude > static_cast<long long>(INT_MAX) + 1;
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  if (tooLarge || signedValue > INT_MAX || signedValue < INT_MIN) {
    value = negative ? INT_MIN : INT_MAX;
    return IntRead::OutOfRange;
  }
  value = static_cast<int>(signedValue);
  return IntRead::Ok;
}

std::string UtilsTableData::ListToString(const std::vector<int>& list) {
  std::string out;
  for (int v : list) {
    out += std::to_string(v);
    out += token1;
  }
  return out;
}

std::string UtilsTableData::MapToString(const IntIntMap& datas) {
  std::string out;
  for (const auto& [k, v] : datas.entries()) {
    out += std::to_string(k);
    out += token2;
    out += std::to_string(v);
    out += token1;
  }
  return out;
}

bool UtilsTableData::SaveDatas(const std::string& key, const IntIntMap& datas) {
  auto* s = Store();
  // The text is set even in a store that is not persistent; only the returned result is then
  // false.
  return s != nullptr && s->SetString(key, MapToString(datas)) && s->IsPersistent();
}

bool UtilsTableData::SaveDatas(const std::string& key, const std::vector<int>& list) {
  auto* s = Store();
  return s != nullptr && s->SetString(key, ListToString(list)) && s->IsPersistent();
}

std::vector<int> UtilsTableData::GetIntListFromString(const std::string& str) {
  std::vector<int> out;
  for (const auto& piece : Pieces(str)) out.push_back(ParseInt(piece));
  return out;
}

IntIntMap UtilsTableData::GetIntIntDatasFromString(const std::string& str) {
  IntIntMap out;
  for (const auto& piece : Pieces(str)) {
    const std::size_t comma = piece.find(token2);
    if (comma == std::string::npos) continue;
    const std::size_t next = piece.find(token2, comma + 1);
    // Only the text between the first two commas counts: "5,7,9" reads as key 5, value 7.
    const std::string value = piece.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    // A repeated key keeps its first position and takes the last value: "1,2|3,4|1,9|" gives 1,9
    // then 3,4.
    out[ParseInt(piece.substr(0, comma))] = ParseInt(value);
  }
  return out;
}

IntIntMap UtilsTableData::ReadIntIntDatas(const std::string& str, std::vector<std::string>& problems) {
  IntIntMap out;
  const std::vector<std::string> pieces = Pieces(str);
  for (std::size_t n = 0; n < pieces.size(); ++n) {
    const std::string& piece = pieces[n];
    const std::string where = "piece " + std::to_string(n + 1);
    const std::size_t comma = piece.find(token2);
    if (comma == std::string::npos) {
      problems.push_back(where + " has no \",\" and is skipped");
      continue;
    }
    const std::size_t next = piece.find(token2, comma + 1);
    if (next != std::string::npos) problems.push_back(where + " has more than one \",\"; the rest is dropped");
    int key = 0;
    if (ReadInt(piece.substr(0, comma), key) != IntRead::Ok) {
      // An out-of-range key arrives here as a limit; it is reset to 0 to match what ParseInt gives
      // the plain reader. Values, by contrast, keep the limit.
      key = 0;
      problems.push_back(where + ": the key is not a 32-bit number and reads as 0");
    }
    int value = 0;
    const std::string valueText =
        piece.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    switch (ReadInt(valueText, value)) {
      case IntRead::Ok:
        break;
      case IntRead::OutOfRange:
        problems.push_back(where + " (key " + std::to_string(key) + "): the value is beyond 32 bits and stops at " +
                           std::to_string(value));
        break;
      case IntRead::NotANumber:
        problems.push_back(where + " (key " + std::to_string(key) + "): the value is not a number and reads as 0");
        break;
    }
    out[key] = value;
  }
  const std::size_t lastBar = str.rfind(token1);
  // With no bar at all the whole text counts as dropped; "1,2|34" reports 2 bytes.
  const std::size_t rest = lastBar == std::string::npos ? 0 : lastBar + 1;
  if (rest < str.size())
    problems.push_back(std::to_string(str.size() - rest) + " bytes after the last \"|\" are dropped");
  return out;
}

std::vector<int> UtilsTableData::GetIntListFromCache(const std::string& key) {
  if (key.empty()) return {};
  auto* s = Store();
  return s ? GetIntListFromString(s->GetString(key)) : std::vector<int>{};
}

IntIntMap UtilsTableData::GetIntIntDatasFromCache(const std::string& key) {
  if (key.empty()) return {};
  auto* s = Store();
  return s ? GetIntIntDatasFromString(s->GetString(key)) : IntIntMap{};
}
