#pragma once
// Small persistent store of typed entries (int, float, string) by string key, kept in one SQLite
// file in the data folder.
//
// Every write is durable when the call returns: the file is in WAL mode with full syncs and each
// write is its own transaction, so a crash or kill at any moment leaves each write either done or
// not done, never half done. A file that is not a database, is damaged, or is a database that is not
// this store (another program's tables, or an "entries" table of another shape: other columns, no
// primary key on the key) is renamed aside (kept for inspection, never deleted) and a fresh store
// starts; MovedAside() names where it went. A file that cannot be written (read-only, a
// read-only folder) or that another open store holds (a second copy of the game on the same data
// folder; "<file>.lock" says who has it) is read into memory and the store works there for the
// rest of the run, saving nothing; with no file to read it starts empty in memory. Each case logs
// one error line, and Problem() says why nothing is saved.
//
// Keys and string values are byte strings (UTF-8 by convention; any bytes, empty included, are kept
// exactly). Reading a key that holds another type, or none, gives the caller's default. An entry
// that cannot be read as what it says it is (a type no version of the store writes, an int entry
// holding text) also gives the default, with an error line naming the key; an int beyond the range
// of an int reads as the nearest end, with an error line too. Each key is reported once per Open.
//
// Calls are serialised by an internal lock, so two threads may share a store. Error lines are
// written after the lock is released, so a log subscriber may itself use the store.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class KeyValueStore {
 public:
  // An empty store in memory; Open moves it onto a file.
  KeyValueStore();
  // Same as default construction followed by Open(file).
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Closes the current store and opens `file`, creating it (and its folder) when absent. Returns
  // true when the store is backed by the file; false when it fell back to memory.
  bool Open(const std::filesystem::path& file);
  // Releases the file; the store carries on as an empty store in memory.
  void Close();

  // True while backed by a file (false in memory, also after a failed Open).
  bool IsPersistent() const;
  // Why the store is not saving to its file: empty while persistent or after Close.
  std::string Problem() const;
  // The file given to the last Open (empty when never opened or closed).
  std::filesystem::path File() const;
  // Where a damaged or foreign file was moved since the last Open (empty when none was), so the
  // player can be told that what it held was kept.
  std::filesystem::path MovedAside() const;

  // What an entry holds, for callers that tell an absent entry from one of another type.
  enum class Kind { None, Int, Float, String, Unknown };
  Kind KindOf(std::string_view key) const;
  // True when the store holds no entry at all (entries it cannot read count as entries).
  bool IsEmpty() const;

  // Writes return true when the entry is stored (durably, when backed by a file).
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  // Writes every (key, string value) pair in one transaction: after a crash or kill either all of
  // them are stored or none is. False (and nothing written) when any one cannot be written.
  bool SetStrings(const std::vector<std::pair<std::string, std::string>>& entries);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  // Deleting an absent key is not an error.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Kept for callers that flush explicitly; every write is already durable, so there is nothing
  // left to do.
  void Save();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
