#pragma once
// Databases made by hand for the store's tests: files that are this game's store, an older or
// damaged form of it, or some other program's database.
#include <filesystem>
#include <string>

namespace test {

// Runs `sql` (any number of statements) on the database file, creating it. Returns the error
// message, empty when every statement ran.
std::string ExecSql(const std::filesystem::path& file, const std::string& sql);

// The statement that makes this game's store table, as the store itself writes it.
extern const char* const kStoreTableSql;

}  // namespace test
