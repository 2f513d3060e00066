#include "engine/store/StoreSalvage.hpp"

#include <cstdint>

#include "engine/store/SqliteStatement.hpp"

namespace engine::sqlite {

namespace {

// Every row `db` gives before it stops at damage, read from both ends of the table: a single
// bad page costs only the keys it held. A schema that no longer matches the file's length
// stops SQLite before the first row, so it is not checked.
void scanRows(sqlite3* db, Cache& rows) {
    exec(db, "PRAGMA writable_schema=ON");
    for (const char* sql :
         {"SELECT key, kind, value FROM prefs ORDER BY key", "SELECT key, kind, value FROM prefs ORDER BY key DESC"}) {
        Statement scan(db, sql);
        while (scan && sqlite3_step(scan.get()) == SQLITE_ROW) {
            StoreEntry e;
            if (decodeRow(scan.get(), e) && validUtf8(e.key) && (e.kind != ValueKind::String || validUtf8(e.s))) {
                std::string key = e.key;
                rows.insert_or_assign(std::move(key), std::move(e));
            }
        }
    }
}

} // namespace

bool validUtf8(std::string_view t) {
    for (size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > t.size()) return false;
        std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(t[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, UTF-16 halves and values past Unicode are not text either.
        static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

Cache salvage(const std::string& file) {
    Cache rows;
    for (bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uriOf(file, immutable).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK)
            scanRows(db, rows);
        sqlite3_close(db);
        if (!rows.empty()) break;
    }
    return rows;
}

} // namespace engine::sqlite
