#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// One table; the type column keeps an int 1 from reading back as a float 1.0 or a string "1".
// Keys and string values are blobs so that any bytes (an embedded NUL, broken UTF-8) come back exactly.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries("
    "key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

enum class ValueType : int { Int = 1, Float = 2, String = 3 };

KeyValueStore::Kind KindOfTag(sqlite3_int64 tag) {
  switch (tag) {
    case static_cast<int>(ValueType::Int): return KeyValueStore::Kind::Int;
    case static_cast<int>(ValueType::Float): return KeyValueStore::Kind::Float;
    case static_cast<int>(ValueType::String): return KeyValueStore::Kind::String;
    default: return KeyValueStore::Kind::Unknown;
  }
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class OpenResult { Ok, Damaged, Failed };

std::string Quote(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// A key for an error line: keys are any bytes, so control bytes, quotes and backslashes are written
// as \xNN, and a long key is cut.
std::string QuoteKey(std::string_view key) {
  constexpr std::size_t kShown = 80;
  std::string out = "\"";
  for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "\"";
  if (key.size() > kShown) out += " (cut, " + std::to_string(key.size()) + " bytes)";
  return out;
}

bool StartsWithNoCase(const unsigned char* text, const char* prefix) {
  return text != nullptr &&
         sqlite3_strnicmp(reinterpret_cast<const char*>(text), prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// Whether `db` is this store: its schema holds nothing yet (a new file), or exactly the one table
// kSchema makes, with the columns key, type and value and the key as its primary key. Anything
// else is another program's database, and `foreign` says what gave it away (never the names it
// holds: they are the file's text). Returns an SQLite error code when the schema cannot be read.
int CheckSchema(sqlite3* db, std::string& foreign) {
  foreign.clear();
  sqlite3_stmt* stmt = nullptr;
  // SQLite's own objects (sqlite_autoindex_*, sqlite_stat1, sqlite_sequence) belong to no program.
  int rc = sqlite3_prepare_v2(
      db, "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool hasEntries = false;
  int others = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* type = sqlite3_column_text(stmt, 0);
    const unsigned char* name = sqlite3_column_text(stmt, 1);
    const bool entries = type != nullptr && name != nullptr &&
                         std::strcmp(reinterpret_cast<const char*>(type), "table") == 0 &&
                         sqlite3_stricmp(reinterpret_cast<const char*>(name), "entries") == 0 &&
                         StartsWithNoCase(sqlite3_column_text(stmt, 2), "CREATE TABLE");
    if (entries) {
      hasEntries = true;
    } else {
      ++others;
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  if (others > 0) {
    foreign = "it holds " + std::to_string(others) +
              (others == 1 ? " table or other object" : " tables or other objects") + " besides this store's";
    return SQLITE_OK;
  }
  if (!hasEntries) return SQLITE_OK;

  struct Column {
    const char* name;
    int pk;
  };
  static constexpr Column kColumns[] = {{"key", 1}, {"type", 0}, {"value", 0}};
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(entries)", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::size_t count = 0;
  bool sameColumns = true, sameKey = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(stmt, 1);
    const int pk = sqlite3_column_int(stmt, 5);
    if (count < std::size(kColumns) && name != nullptr &&
        sqlite3_stricmp(reinterpret_cast<const char*>(name), kColumns[count].name) == 0) {
      sameKey = sameKey && pk == kColumns[count].pk;
    } else {
      sameColumns = false;
    }
    ++count;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  if (!sameColumns || count != std::size(kColumns)) {
    foreign = "its \"entries\" table has other columns than key, type and value";
  } else if (!sameKey) {
    foreign = "its \"entries\" table does not have the key as its primary key";
  }
  return SQLITE_OK;
}

// "store.db" -> "store.db.corrupt-20240131-235959", with "-2", "-3"... when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = file.string() + ".corrupt-" + stamp;
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec) ||
                  std::filesystem::exists(candidate.string() + "-wal", ec) ||
                  std::filesystem::exists(candidate.string() + "-shm", ec);
       ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// Binds a byte string; an empty one must still be a zero-length blob, not NULL.
int BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
  static const char kEmpty = 0;
  return sqlite3_bind_blob64(stmt, index, bytes.empty() ? &kEmpty : bytes.data(),
                             static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC);
}

}  // namespace

struct KeyValueStore::Impl {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::filesystem::path file;
  bool persistent = false;
  // Why the store is not saving (empty while backed by the file).
  std::string problem;
  // Where a damaged or foreign file went since the last Open (empty when none was).
  std::filesystem::path movedAside;
  // Keys whose unreadable entry has been reported since the last Open: one line a key.
  std::set<std::string, std::less<>> reported;
  // "<file>.lock", held with flock for as long as the file is open, so that a second process on
  // the same data folder cannot interleave its whole-entry rewrites with ours. The kernel drops
  // the lock with the process, so a killed game never leaves the folder locked.
  int lockFd = -1;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  sqlite3_stmt* any = nullptr;
  // Error lines wait here until the lock is released (see Locked).
  std::vector<std::string> errors;

  // Holds the store's lock; the error lines gathered meanwhile are logged once it is released, so
  // a log subscriber that writes to the store does not deadlock on it.
  class Locked {
   public:
    explicit Locked(Impl& impl) : impl_(impl), lock_(impl.mutex) {}
    ~Locked() {
      std::vector<std::string> lines = std::move(impl_.errors);
      impl_.errors.clear();
      lock_.unlock();
      for (const std::string& line : lines) Log::Error(line);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    Impl* operator->() { return &impl_; }

   private:
    Impl& impl_;
    std::unique_lock<std::mutex> lock_;
  };

  ~Impl() {
    CloseDb();
    Unlock();
  }

  void Unlock() {
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
  }

  // False only when another open store (another process, or another store object here) holds the
  // lock. A lock file that cannot be made (a read-only folder) does not stop the open: the store
  // file then cannot be written either.
  bool Lock(const std::filesystem::path& path) {
    Unlock();
    // The host (a browser page whose site another tab holds) can say no before the file does.
    if (!DataFolderOurs()) return false;
    const std::string name = path.string() + ".lock";
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    lockFd = fd;
    return true;
  }

  void Error(std::string line) { errors.push_back(std::move(line)); }

  // An entry that cannot be read as what it says it is: one error line for its key.
  void Unreadable(std::string_view key, const std::string& what) {
    if (!reported.emplace(key).second) return;
    Error("KeyValueStore: the entry " + QuoteKey(key) + " in " +
          (file.empty() ? std::string("the in-memory store") : Quote(file)) + " " + what);
  }

  std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  void CloseDb() {
    for (sqlite3_stmt** s : {&get, &set, &has, &del, &delAll, &any}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
    persistent = false;
  }

  // Runs a statement that may return rows; the first column of the first row goes to `firstRow`.
  int Exec(const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (first && firstRow != nullptr) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      }
      first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int Prepare() {
    struct {
      sqlite3_stmt** stmt;
      const char* sql;
    } const statements[] = {
        {&get, "SELECT type, value FROM entries WHERE key = ?1"},
        {&set, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)"},
        {&has, "SELECT 1 FROM entries WHERE key = ?1"},
        {&del, "DELETE FROM entries WHERE key = ?1"},
        {&delAll, "DELETE FROM entries"},
        {&any, "SELECT 1 FROM entries LIMIT 1"},
    };
    for (const auto& s : statements) {
      int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  // Opens `path` as the store. Damaged means the file is there but is not a usable store (not a
  // database, corrupt, or some other program's database); Failed means it could not be opened at all.
  OpenResult OpenFile(const std::filesystem::path& path, std::string& reason) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, OpenResult kind) {
      reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
      CloseDb();
      return kind;
    };
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed);
    sqlite3_extended_result_codes(db, 1);
    // Another process (a second copy of the game) may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) {
      CloseDb();
      reason = "the file is read-only";
      return OpenResult::Failed;
    }

    // The first statements read the header; a file that is not a database fails here. Nothing is
    // written before the file is known to be this store, so a file set aside is kept as it was.
    std::string check;
    rc = Exec("PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed);
    if (check != "ok") {
      CloseDb();
      reason = "integrity check: " + check;
      return OpenResult::Damaged;
    }
    std::string foreign;
    rc = CheckSchema(db, foreign);
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed);
    if (!foreign.empty()) {
      CloseDb();
      reason = "not a store of this game: " + foreign;
      return OpenResult::Damaged;
    }

    std::string mode;
    rc = Exec("PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed);
    // Where WAL cannot be used (no shared memory on the file system) the rollback journal with
    // full syncs is just as durable, only slower, so any mode SQLite settles on is accepted.
    rc = Exec("PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed);

    rc = Exec(kSchema);
    if (rc == SQLITE_OK) rc = Prepare();
    if (rc != SQLITE_OK) {
      // A healthy database whose "entries" table has another shape is not ours to write into.
      bool foreign = (rc & 0xff) == SQLITE_ERROR;
      return fail(rc, IsDamage(rc) || foreign ? OpenResult::Damaged : OpenResult::Failed);
    }
    persistent = true;
    return OpenResult::Ok;
  }

  void OpenMemory() {
    CloseDb();
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        Exec(kSchema) != SQLITE_OK || Prepare() != SQLITE_OK) {
      Error("KeyValueStore: could not create the in-memory store (" + Message() +
            "); values will not be kept");
      CloseDb();
    }
  }

  // Reads what `path` holds into a fresh in-memory store, for a file that can be read but not
  // written. Returns the number of entries copied, or -1 when the file could not be read or is not
  // this store (`foreign` then says why).
  int OpenSnapshot(const std::filesystem::path& path, std::string& foreign) {
    OpenMemory();
    if (db == nullptr || set == nullptr) return -1;
    sqlite3* src = nullptr;
    int copied = -1;
    // A WAL file in a read-only folder can only be read as immutable (no shared-memory file).
    for (const char* mode : {"mode=ro", "immutable=1"}) {
      std::string uri = "file:" + path.string() + "?" + mode;
      // '?' and '#' in a folder name would be read as URI syntax; such a path is left unread.
      if (path.string().find_first_of("?#%") != std::string::npos) break;
      if (sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        if (CheckSchema(src, foreign) == SQLITE_OK && !foreign.empty()) {
          sqlite3_close_v2(src);
          break;
        }
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(src, "SELECT key, type, value FROM entries", -1, &rows, nullptr) == SQLITE_OK) {
          int n = 0, rc;
          while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            const void* key = sqlite3_column_blob(rows, 0);
            int keySize = sqlite3_column_bytes(rows, 0);
            sqlite3_bind_blob64(set, 1, key != nullptr ? key : "", static_cast<sqlite3_uint64>(keySize),
                                SQLITE_TRANSIENT);
            sqlite3_bind_int(set, 2, sqlite3_column_int(rows, 1));
            sqlite3_bind_value(set, 3, sqlite3_column_value(rows, 2));
            if (sqlite3_step(set) == SQLITE_DONE) ++n;
            sqlite3_reset(set);
            sqlite3_clear_bindings(set);
          }
          if (rc == SQLITE_DONE) copied = n;
        }
        sqlite3_finalize(rows);
      }
      sqlite3_close_v2(src);
      src = nullptr;
      if (copied >= 0) break;
      // Whatever a failed pass copied is dropped before the next.
      Exec("DELETE FROM entries");
    }
    return copied;
  }

  // The file cannot be written: carry on in memory with whatever it holds, and say so.
  void FallBackToSnapshot(const std::filesystem::path& path, const std::string& why) {
    std::string foreign;
    int copied = std::filesystem::exists(path) ? OpenSnapshot(path, foreign) : -1;
    if (copied < 0) OpenMemory();
    problem = why;
    Error("KeyValueStore: " + Quote(path) + ": " + why + "; " +
          (copied >= 0 ? "read its " + std::to_string(copied) + " entries; " : std::string()) +
          (foreign.empty() ? std::string() : "not a store of this game (" + foreign + "), so none of it is read; ") +
          "working in memory, nothing will be saved");
  }

  // Moves the file and its -wal/-shm companions aside. A journal left next to a fresh store would
  // be replayed into it, so the move only counts as done when all of them are gone.
  bool MoveAside(const std::filesystem::path& path, std::filesystem::path& aside, std::string& why) {
    aside = AsideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
      why = ec.message();
      return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path from = path.string() + suffix;
      if (!std::filesystem::exists(from, ec)) continue;
      std::filesystem::rename(from, aside.string() + suffix, ec);
      if (ec) {
        why = "could not move " + Quote(from) + ": " + ec.message();
        return false;
      }
    }
    return true;
  }

  // A damaged file is kept under another name and an empty store takes its place. `reason` names
  // what was found wrong.
  void ReplaceDamaged(const std::string& reason) {
    CloseDb();
    std::filesystem::path aside;
    std::string why;
    if (!MoveAside(file, aside, why)) {
      Error("KeyValueStore: " + Quote(file) + " is damaged (" + reason +
            ") and could not be moved aside (" + why + "); working in memory");
      OpenMemory();
      problem = "damaged and could not be moved aside (" + why + ")";
      return;
    }
    movedAside = aside;
    reported.clear();
    std::string freshReason;
    if (OpenFile(file, freshReason) == OpenResult::Ok) {
      Error("KeyValueStore: " + Quote(file) + " is not a usable store (" + reason + "); moved it to " +
            Quote(aside) + " and started a fresh store");
      return;
    }
    Error("KeyValueStore: " + Quote(file) + " is not a usable store (" + reason + "); moved it to " +
          Quote(aside) + ", but a fresh store could not be opened (" + freshReason +
          "); working in memory");
    OpenMemory();
    problem = "a fresh store could not be opened (" + freshReason + ")";
  }

  bool Open(const std::filesystem::path& path) {
    CloseDb();
    Unlock();
    file = path;
    problem.clear();
    movedAside.clear();
    reported.clear();
    if (path.empty()) {
      Error("KeyValueStore: no file given; working in memory");
      problem = "no file given";
      OpenMemory();
      return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!Lock(path)) {
      FallBackToSnapshot(path, "in use by another copy of the game");
      return false;
    }
    std::string reason;
    switch (OpenFile(path, reason)) {
      case OpenResult::Ok:
        break;
      case OpenResult::Damaged:
        ReplaceDamaged(reason);
        break;
      case OpenResult::Failed:
        FallBackToSnapshot(path, "could not open it for writing (" + reason + ")");
        break;
    }
    if (!persistent) Unlock();
    if (!persistent && problem.empty()) problem = "working in memory";
    return persistent;
  }

  // Steps a prepared statement once and leaves it reset. A statement that finds the file damaged
  // swaps in a fresh store (see ReplaceDamaged) and reports SQLITE_CORRUPT to the caller.
  template <typename Row>
  int Step(sqlite3_stmt* stmt, std::string_view what, Row&& onRow) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      onRow(stmt);
      rc = SQLITE_DONE;
    }
    std::string message = rc != SQLITE_DONE ? Message() : std::string();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (IsDamage(rc) && persistent) {
      ReplaceDamaged(message);
    } else {
      Error("KeyValueStore: " + std::string(what) + " failed in " +
            (persistent ? Quote(file) : std::string("the in-memory store")) + " (" + message + ")");
    }
    return rc;
  }
  int Step(sqlite3_stmt* stmt, std::string_view what) {
    return Step(stmt, what, [](sqlite3_stmt*) {});
  }

  // Writes through `bind`; when the file turns out damaged the write goes once more into the fresh
  // store that replaced it.
  template <typename Bind>
  bool Write(std::string_view what, std::string_view key, Bind&& bind, sqlite3_stmt* Impl::*which) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_stmt* stmt = this->*which;
      if (stmt == nullptr) return false;
      int rc = BindBytes(stmt, 1, key);
      if (rc == SQLITE_OK) rc = bind(stmt);
      if (rc != SQLITE_OK) {
        Error("KeyValueStore: " + std::string(what) + " could not bind its values (" + sqlite3_errstr(rc) +
              ")");
        sqlite3_clear_bindings(stmt);
        return false;
      }
      rc = Step(stmt, what);
      if (rc == SQLITE_OK) {
        if (persistent) DataFolderWritten();
        return true;
      }
      if (!IsDamage(rc)) return false;
    }
    return false;
  }

  bool Set(std::string_view key, ValueType type, auto&& bindValue) {
    return Write(
        "writing a key", key,
        [&](sqlite3_stmt* stmt) {
          int rc = sqlite3_bind_int(stmt, 2, static_cast<int>(type));
          return rc == SQLITE_OK ? bindValue(stmt) : rc;
        },
        &Impl::set);
  }

  // Calls onValue(stmt) with the row of `key` when it is there and holds `type`. An entry of a type
  // this store never writes cannot be read as anything: it is reported.
  template <typename OnValue>
  void Read(std::string_view key, ValueType type, OnValue&& onValue) {
    if (get == nullptr) return;
    if (BindBytes(get, 1, key) != SQLITE_OK) {
      sqlite3_clear_bindings(get);
      return;
    }
    bool unknown = false;
    Step(get, "reading a key", [&](sqlite3_stmt* stmt) {
      const sqlite3_int64 tag = sqlite3_column_int64(stmt, 0);
      if (tag == static_cast<int>(type)) {
        onValue(stmt);
      } else {
        unknown = KindOfTag(tag) == Kind::Unknown;
      }
    });
    if (unknown) Unreadable(key, "has a type this store does not know and cannot be read; it reads as the default");
  }

  Kind KindOf(std::string_view key) {
    if (get == nullptr) return Kind::None;
    if (BindBytes(get, 1, key) != SQLITE_OK) {
      sqlite3_clear_bindings(get);
      return Kind::None;
    }
    Kind kind = Kind::None;
    Step(get, "reading a key", [&](sqlite3_stmt* stmt) { kind = KindOfTag(sqlite3_column_int64(stmt, 0)); });
    return kind;
  }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {
  Impl::Locked s(*impl_);
  s->OpenMemory();
}

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  Impl::Locked s(*impl_);
  s->Open(file);
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::filesystem::path& file) {
  Impl::Locked s(*impl_);
  return s->Open(file);
}

void KeyValueStore::Close() {
  Impl::Locked s(*impl_);
  s->file.clear();
  s->movedAside.clear();
  s->reported.clear();
  s->OpenMemory();
  s->Unlock();
  s->problem.clear();
}

bool KeyValueStore::IsPersistent() const {
  Impl::Locked s(*impl_);
  return s->persistent;
}

std::string KeyValueStore::Problem() const {
  Impl::Locked s(*impl_);
  return s->problem;
}

std::filesystem::path KeyValueStore::File() const {
  Impl::Locked s(*impl_);
  return s->file;
}

std::filesystem::path KeyValueStore::MovedAside() const {
  Impl::Locked s(*impl_);
  return s->movedAside;
}

KeyValueStore::Kind KeyValueStore::KindOf(std::string_view key) const {
  Impl::Locked s(*impl_);
  return s->KindOf(key);
}

bool KeyValueStore::IsEmpty() const {
  Impl::Locked s(*impl_);
  if (s->any == nullptr) return true;
  bool found = false;
  s->Step(s->any, "looking for any entry", [&](sqlite3_stmt*) { found = true; });
  return !found;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  Impl::Locked s(*impl_);
  return s->Set(key, ValueType::Int, [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 3, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  Impl::Locked s(*impl_);
  return s->Set(key, ValueType::Float, [value](sqlite3_stmt* stmt) {
    // SQLite turns a NaN into NULL on its own; saying so outright keeps that reading back as NaN.
    return std::isnan(value) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, value);
  });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Impl::Locked s(*impl_);
  return s->Set(key, ValueType::String, [value](sqlite3_stmt* stmt) { return BindBytes(stmt, 3, value); });
}

bool KeyValueStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
  Impl::Locked s(*impl_);
  if (s->db == nullptr) return false;
  sqlite3* db = s->db;
  if (int rc = s->Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
    s->Error("KeyValueStore: a transaction could not begin (" + s->Message() + ")");
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : entries) {
    const std::string_view v = value;
    ok = s->Set(key, ValueType::String, [v](sqlite3_stmt* stmt) { return BindBytes(stmt, 3, v); });
    // A damaged file is replaced by a fresh store inside Set; the transaction went with the old one.
    if (!ok || s->db != db) break;
  }
  if (s->db != db) return false;
  if (ok && s->Exec("COMMIT") == SQLITE_OK) return true;
  if (ok) s->Error("KeyValueStore: a transaction could not be committed (" + s->Message() + ")");
  if (sqlite3_get_autocommit(db) == 0) s->Exec("ROLLBACK");
  return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  Impl::Locked s(*impl_);
  int result = defaultValue;
  s->Read(key, ValueType::Int, [&](sqlite3_stmt* stmt) {
    // The file is outside input: an int entry may hold anything.
    if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
      s->Unreadable(key, "is an int that holds no integer and cannot be read; it reads as the default");
      return;
    }
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
    if (v >= INT_MIN && v <= INT_MAX) {
      result = static_cast<int>(v);
      return;
    }
    result = v < INT_MIN ? INT_MIN : INT_MAX;
    s->Unreadable(key, "holds " + std::to_string(v) + ", beyond the range of an int; it reads as " +
                           std::to_string(result));
  });
  return result;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  Impl::Locked s(*impl_);
  float result = defaultValue;
  s->Read(key, ValueType::Float, [&](sqlite3_stmt* stmt) {
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_FLOAT:
      case SQLITE_INTEGER:
        result = static_cast<float>(sqlite3_column_double(stmt, 1));
        break;
      case SQLITE_NULL:
        result = std::numeric_limits<float>::quiet_NaN();
        break;
      default:
        s->Unreadable(key, "is a float that holds no number and cannot be read; it reads as the default");
        break;
    }
  });
  return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Impl::Locked s(*impl_);
  std::string result(defaultValue);
  s->Read(key, ValueType::String, [&](sqlite3_stmt* stmt) {
    int kind = sqlite3_column_type(stmt, 1);
    if (kind != SQLITE_BLOB && kind != SQLITE_TEXT) {
      s->Unreadable(key, "is a string that holds no bytes and cannot be read; it reads as the default");
      return;
    }
    const void* bytes = sqlite3_column_blob(stmt, 1);
    int size = sqlite3_column_bytes(stmt, 1);
    result.assign(bytes != nullptr ? static_cast<const char*>(bytes) : "", bytes != nullptr ? size : 0);
  });
  return result;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  Impl::Locked s(*impl_);
  if (s->has == nullptr) return false;
  if (BindBytes(s->has, 1, key) != SQLITE_OK) {
    sqlite3_clear_bindings(s->has);
    return false;
  }
  bool found = false;
  s->Step(s->has, "looking up a key", [&](sqlite3_stmt*) { found = true; });
  return found;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  Impl::Locked s(*impl_);
  return s->Write("deleting a key", key, [](sqlite3_stmt*) { return SQLITE_OK; }, &Impl::del);
}

bool KeyValueStore::DeleteAll() {
  Impl::Locked s(*impl_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (s->delAll == nullptr) return false;
    int rc = s->Step(s->delAll, "deleting all keys");
    if (rc == SQLITE_OK) {
      if (s->persistent) DataFolderWritten();
      return true;
    }
    if (!IsDamage(rc)) return false;
  }
  return false;
}

void KeyValueStore::Save() {}

}  // namespace eng
