#pragma once
// A store's rows as the file holds them: one row of `prefs` per key, with its kind as a code
// and its value in the column type of that kind.
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>

#include "engine/store/Store.hpp"

namespace engine::sqlite {

// Every key the store holds, by name: what reads are answered from.
using Cache = std::map<std::string, StoreEntry, std::less<>>;

constexpr int KindInt = 0, KindFloat = 1, KindString = 2;

int kindCode(ValueKind k);

// One row's key, kind and value into parameters `first` + 1 to + 3.
void bindRow(sqlite3_stmt* s, int first, const StoreEntry& e);

// One row of the table as an entry; false for a kind or value this version does not know.
bool decodeRow(sqlite3_stmt* s, StoreEntry& e);

// Every row in key order, in one read, so it is one consistent state even beside a writer.
// SQLITE_DONE when the whole table was read; otherwise the code that stopped it. Rows of a kind
// this version does not know are left out and counted in `skipped`.
int loadAll(sqlite3* db, Cache& cache, int& skipped, std::string& error);

} // namespace engine::sqlite
