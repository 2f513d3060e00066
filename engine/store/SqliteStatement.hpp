#pragma once
// The few SQLite calls every part of the store shares: a prepared statement that cleans up
// after itself, one-shot statements and queries, and the file's URI.
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>

namespace engine::sqlite {

// Owns a prepared statement; reset after each use so it can be stepped again.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(Statement&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// An empty view may carry no pointer, which SQLite would store as NULL rather than "".
void bindText(sqlite3_stmt* s, int index, std::string_view text);

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr, int* code = nullptr);

// First column of the first row of `sql` as text; the SQLite result code (SQLITE_OK on success).
int queryText(sqlite3* db, const char* sql, std::string& out, std::string& error);

// The file as an SQLite URI, so `immutable` can be asked for; the characters a URI gives a
// meaning to are escaped.
std::string uriOf(const std::string& file, bool immutable);

} // namespace engine::sqlite
