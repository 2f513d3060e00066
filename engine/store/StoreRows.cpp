/*
 * Translates between a StoreEntry and the three columns of a `prefs` row. bindRow fills a
 * statement's parameters, decodeRow reads a result row back, and loadAll runs decodeRow over the
 * table to fill the cache. The kind code settles which column type is written and which is
 * accepted, so bindRow and decodeRow must change together.
 */
#include "engine/store/StoreRows.hpp"

#include <cmath>
#include <limits>

#include "engine/store/SqliteStatement.hpp"

namespace engine::sqlite {

int kindCode(ValueKind k) { return k == ValueKind::Int ? KindInt : k == ValueKind::Float ? KindFloat : KindString; }

// With `first` at 3 the key goes to parameter 4, the kind to 5 and the value to 6. NaN is bound as
// NULL, which decodeRow turns back into NaN.
void bindRow(sqlite3_stmt* s, int first, const StoreEntry& e) {
    bindText(s, first + 1, e.key);
    sqlite3_bind_int(s, first + 2, kindCode(e.kind));
    if (e.kind == ValueKind::Int) sqlite3_bind_int(s, first + 3, e.i);
    else if (e.kind == ValueKind::String) bindText(s, first + 3, e.s);
    else if (std::isnan(e.f)) sqlite3_bind_null(s, first + 3);
    else sqlite3_bind_double(s, first + 3, static_cast<double>(e.f));
}

// On false `e` may be partly filled, so it must be dropped.
bool decodeRow(sqlite3_stmt* s, StoreEntry& e) {
    const unsigned char* key = sqlite3_column_text(s, 0);
    if (!key) return false;
    e.key.assign(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    const int type = sqlite3_column_type(s, 2);
    switch (sqlite3_column_int(s, 1)) {
    case KindInt: {
        // Read as 64 bits so the range test sees the whole number: 2147483648 is refused, not
        // wrapped.
        sqlite3_int64 v = sqlite3_column_int64(s, 2);
        e.kind = ValueKind::Int;
        e.i = static_cast<int>(v);
        return type == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    case KindFloat:
        e.kind = ValueKind::Float;
        e.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(s, 2));
        // An integer passes as a float, 3 as 3.0; text and blobs do not.
        return type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL;
    case KindString:
        e.kind = ValueKind::String;
        if (type != SQLITE_TEXT) return false;
        e.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                   static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        return true;
    default: return false;
    }
}

// Rows read before an error stay in `cache`, and `skipped` is added to, not reset.
int loadAll(sqlite3* db, Cache& cache, int& skipped, std::string& error) {
    Statement all(db, "SELECT key, kind, value FROM prefs ORDER BY key");
    if (!all) {
        error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        StoreEntry e;
        if (!decodeRow(all.get(), e)) {
            ++skipped;
            continue;
        }
        std::string key = e.key;
        // Rows arrive in key order, so the end is the right hint and saves a search per row.
        cache.emplace_hint(cache.end(), std::move(key), std::move(e));
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    return rc;
}

} // namespace engine::sqlite
