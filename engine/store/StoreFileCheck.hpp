#pragma once
// Opening a file as a store: it is a store of ours (or empty and made one), or the answer says
// what stands in the way. Nothing is written to a file that fails the checks.
#include <sqlite3.h>

#include <string>

namespace engine::sqlite {

// Marks the file as ours in the SQLite header ("WHLY"), so a foreign database is never taken
// for a store and overwritten.
constexpr int ApplicationId = 0x57484C59;
constexpr int SchemaVersion = 1;

// How long a write waits for another program's lock on the database before it gives up.
constexpr int BusyTimeoutMs = 3000;

// What stands between a file and its use as a store. Only `Damaged` ever moves a file.
enum class Fault {
    None,
    Damaged,    // SQLite itself says the file is corrupt or not a database
    Unwritable, // readable perhaps, but not writable (permissions, read-only disk, full disk)
    Busy,       // another program kept the database locked past the busy wait
    NotOurs,    // intact, but not a store this version may use: left alone
};

Fault faultOf(int rc);

// A connection that has passed every check, or why there is none.
struct Opened {
    sqlite3* db = nullptr;
    Fault fault = Fault::None;
    std::string problem;  // set when `db` is null
    bool hasTable = true; // false for an empty file opened read-only
};

// Opens `file` and makes sure it is a store of ours (or empty, and then makes it one unless
// `readOnly`). `immutable` reads a file whose folder cannot take the WAL's shared-memory file:
// the file alone, as it was last closed.
Opened openChecked(const std::string& file, bool readOnly, bool immutable = false);

// A read-only look at the file. Without a log beside it (no writer has it open: a writer in
// WAL mode always has one), or with an empty log while no wheelie can be writing it
// (`settled`), the file alone is the whole store. It is then read as it is, and SQLite makes no
// log or shared-memory file beside it, which would belong to whoever read it and could later
// stand in the way of the player's own game. Otherwise it is read as SQLite reads a live
// database, and as a last resort (a folder that cannot take the shared-memory file) the file alone.
Opened openReading(const std::string& file, bool settled);

} // namespace engine::sqlite
