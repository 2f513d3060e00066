/*
 * Wraps raw SQLite calls for binding text, running one-shot SQL, fetching a single value and
 * naming a file as a URI; exec and queryText hand failures back as codes and text.
 */
#include "engine/store/SqliteStatement.hpp"

#include <cstdio>

namespace engine::sqlite {

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive
    // until the bindings are cleared.
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

bool exec(sqlite3* db, const char* sql, std::string* error, int* code) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    if (code) *code = rc;
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

int queryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            // The column text belongs to the statement, so it is copied before the finalize; NULL
            // and a missing row both give an empty string.
            out = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        rc = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(s);
    return rc;
}

std::string uriOf(const std::string& file, bool immutable) {
    std::string uri = "file:";
    for (char c : file) {
        // "a#1.db" becomes "file:a%231.db"; unescaped, the # would end the path.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    if (immutable) uri += "?immutable=1";
    return uri;
}

} // namespace engine::sqlite
