#include "engine/store/StoreFileCheck.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/store/SqliteStatement.hpp"

namespace engine::sqlite {

namespace {

namespace fs = std::filesystem;

// The first problem of SQLite's check in one line: the check heads its list with the name of
// the database and may run to many lines.
std::string firstProblem(std::string text) {
    const std::string head = "*** in database main ***";
    if (text.rfind(head, 0) == 0) text.erase(0, head.size());
    while (!text.empty() && (text[0] == '\n' || text[0] == ' ')) text.erase(0, 1);
    const size_t end = text.find('\n');
    std::string line = text.substr(0, end);
    constexpr size_t Most = 120;
    if (line.size() > Most) line = line.substr(0, Most) + "...";
    if (end != std::string::npos && end + 1 < text.size()) line += "; and more";
    return line;
}

} // namespace

Fault faultOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Fault::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Fault::Busy;
    // Everything else (permissions, a journal that cannot be made, I/O errors, a full disk)
    // says nothing against the file itself, so it is read where it can be and never moved.
    default: return Fault::Unwritable;
    }
}

namespace {

// Why a file failed a check; `None` when it passed.
struct Verdict {
    Fault fault = Fault::None;
    std::string problem;
};

// Whether an open file is a store of ours, or empty (`fresh`) and free to become one.
Verdict checkOurs(sqlite3* db, bool& fresh) {
    std::string text, error;
    int rc = queryText(db, "PRAGMA application_id", text, error);
    if ((rc & 0xff) == SQLITE_NOTADB) return {Fault::Damaged, "is not a SQLite database (" + error + ")"};
    if (rc != SQLITE_OK) return {faultOf(rc), "cannot be read (" + error + ")"};
    const int appId = std::atoi(text.c_str());
    fresh = false;
    if (appId == 0) {
        if ((rc = queryText(db, "SELECT count(*) FROM sqlite_schema", text, error)) != SQLITE_OK)
            return {faultOf(rc), "cannot be read (" + error + ")"};
        if (text != "0") return {Fault::NotOurs, "is a SQLite database of something else, not a progress store"};
        fresh = true;
        return {};
    }
    if (appId != ApplicationId) return {Fault::NotOurs, "is a SQLite database of something else, not a progress store"};
    if ((rc = queryText(db, "PRAGMA user_version", text, error)) != SQLITE_OK)
        return {faultOf(rc), "cannot be read (" + error + ")"};
    if (std::atoi(text.c_str()) != SchemaVersion)
        return {Fault::NotOurs, "has a store layout this version does not know (version " + text + ")"};
    if ((rc = queryText(db, "PRAGMA quick_check", text, error)) != SQLITE_OK)
        return {faultOf(rc), "cannot be read (" + error + ")"};
    if (text != "ok") return {Fault::Damaged, "is damaged (" + firstProblem(text) + ")"};
    Statement probe(db, "SELECT key, kind, value FROM prefs LIMIT 0");
    if (!probe) return {Fault::NotOurs, "lacks the table of values (" + std::string(sqlite3_errmsg(db)) + ")"};
    return {};
}

// The write-ahead log and full syncs every write relies on, and for a `fresh` file the table
// and the marks that make it a store, in one transaction.
Verdict setUp(sqlite3* db, bool fresh) {
    std::string text, error;
    int code = SQLITE_OK;
    if (int rc = queryText(db, "PRAGMA journal_mode=WAL", text, error); rc != SQLITE_OK)
        return {faultOf(rc), "cannot be set up (" + error + ")"};
    if (text != "wal") return {Fault::Unwritable, "cannot keep a write-ahead log (journal mode " + text + ")"};
    if (!exec(db, "PRAGMA synchronous=FULL", &error, &code)) return {faultOf(code), "cannot be set up (" + error + ")"};
    if (!fresh) return {};
    const std::string init = "BEGIN IMMEDIATE;"
                             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                             "WITHOUT ROWID;"
                             "PRAGMA application_id=" +
                             std::to_string(ApplicationId) +
                             ";"
                             "PRAGMA user_version=" +
                             std::to_string(SchemaVersion) +
                             ";"
                             "COMMIT;";
    if (!exec(db, init.c_str(), &error, &code)) {
        exec(db, "ROLLBACK");
        return {faultOf(code), "cannot be set up (" + error + ")"};
    }
    return {};
}

} // namespace

Opened openChecked(const std::string& file, bool readOnly, bool immutable) {
    Opened r;
    sqlite3* db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(uriOf(file, immutable).c_str(), &db, flags, nullptr);
    auto fail = [&](Fault fault, std::string why) {
        sqlite3_close(db);
        r.db = nullptr;
        r.fault = fault;
        r.problem = std::move(why);
        return r;
    };
    if (rc != SQLITE_OK)
        return fail(faultOf(rc),
                    std::string("cannot be opened (") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) return fail(Fault::Unwritable, "cannot be written");

    bool fresh = false;
    if (Verdict v = checkOurs(db, fresh); v.fault != Fault::None) return fail(v.fault, std::move(v.problem));
    if (readOnly) {
        r.db = db;
        r.hasTable = !fresh;
        return r;
    }
    if (Verdict v = setUp(db, fresh); v.fault != Fault::None) return fail(v.fault, std::move(v.problem));
    r.db = db;
    return r;
}

Opened openReading(const std::string& file, bool settled) {
    std::error_code ec;
    const auto logSize = fs::file_size(file + "-wal", ec);
    const bool noLog = ec && !fs::exists(file + "-wal", ec);
    if (noLog || (settled && logSize == 0)) {
        Opened alone = openChecked(file, true, true);
        if (alone.db || alone.fault != Fault::Unwritable) return alone;
    }
    Opened o = openChecked(file, true);
    if (!o.db && o.fault == Fault::Unwritable) {
        Opened still = openChecked(file, true, true);
        if (still.db || still.fault == Fault::Damaged) return still;
    }
    return o;
}

} // namespace engine::sqlite
