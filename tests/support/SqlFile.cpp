/*
 * Runs SQL text on a database file over a connection that lasts for one call, and turns a failure
 * into a returned message.
 */
#include "tests/support/SqlFile.h"

#include <sqlite3.h>

namespace test {

const char* const kStoreTableSql =
    "CREATE TABLE entries(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";

std::string ExecSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string error;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  } else {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
  }
  // A failed open can still leave a handle to close; error already holds its own copy of the
  // message.
  sqlite3_close_v2(db);
  return error;
}

}  // namespace test
