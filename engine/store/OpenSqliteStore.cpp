// Opening a store file, for the one process that plays on it or for a look beside it: every
// way a file can fail to be a store ends in one message naming it, and a damaged file is kept.
#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "engine/store/Store.hpp"
#include "engine/store/StoreFileCheck.hpp"
#include "engine/store/StoreFileLock.hpp"
#include "engine/store/StoreFileState.hpp"
#include "engine/store/StoreMoveAside.hpp"
#include "engine/store/StoreRows.hpp"
#include "engine/store/StoreSalvage.hpp"
#include "engine/store/StoreWording.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;
using namespace sqlite;

void warnSkipped(Log& log, const std::string& file, int skipped) {
    if (skipped > 0)
        log.warning("progress store " + inQuotes(file) + ": " + std::to_string(skipped) +
                    " value(s) of an unknown kind read as absent");
}

std::unique_ptr<Store> openSnapshot(const std::string& file, Log& log, StoreOpening& report) {
    const std::string why = "a snapshot is only read";
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return std::make_unique<SqliteStore>(nullptr, file, log, StoreFileLock{}, Cache{}, why);
    auto refuse = [&](const std::string& problem) -> std::unique_ptr<Store> {
        report.problem = problem;
        log.error("progress store " + inQuotes(file) + " " + problem);
        return nullptr;
    };
    if (fs::is_directory(file, ec)) return refuse("is a folder, not a store");
    if (!regularOrAbsent(file)) return refuse("is not a regular file, so it is not a store; it was left as it is");
    // Held shared for the read, so no game starts writing under it; a running game holds it
    // already, and then the store is read beside it.
    StoreFileLock reading;
    const StoreFileLock::State state = reading.share(storeLockFile(file));
    Opened o = openReading(file, state != StoreFileLock::State::Held);
    Cache cache;
    int skipped = 0;
    std::string error;
    if (o.db && o.hasTable) {
        int rc = loadAll(o.db, cache, skipped, error);
        if (rc != SQLITE_DONE) {
            sqlite3_close(o.db);
            o = Opened{nullptr, faultOf(rc), "cannot be read (" + error + ")"};
        }
    }
    if (!o.db) {
        if (o.fault == Fault::Damaged)
            return refuse(o.problem +
                          (folderWritable(file)
                               ? "; the next game on this profile keeps it aside and recovers what can be read"
                               : "; its folder cannot be written, so the next game reads what it can of it "
                                 "and plays without keeping progress"));
        return refuse(o.problem);
    }
    warnSkipped(log, file, skipped);
    return std::make_unique<SqliteStore>(o.db, file, log, StoreFileLock{}, std::move(cache), why);
}

// The file opened for writing with every row read into `cache`: a table that cannot be read to
// its end is no store to write to.
Opened openForWriting(const std::string& file, Cache& cache, int& skipped) {
    Opened o = openChecked(file, false);
    std::string error;
    if (o.db) {
        int rc = loadAll(o.db, cache, skipped, error);
        if (rc != SQLITE_DONE) {
            sqlite3_close(o.db);
            cache.clear();
            o = Opened{nullptr, faultOf(rc),
                       (faultOf(rc) == Fault::Damaged ? "is damaged (" : "cannot be read (") + error + ")"};
        }
    }
    return o;
}

// One owner's opening of a file: what it reports, and the lock it holds until a store takes it.
class OwnerOpening {
public:
    OwnerOpening(const std::string& file, Log& log, StoreOpening& report) : file_(file), log_(log), report_(report) {}

    std::unique_ptr<Store> open() {
        std::error_code ec;
        fs::path parent = fs::path(file_).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            fs::create_directories(parent, ec);
            if (ec) {
                std::string why = "has no folder: " + parent.string() + " cannot be made (" + ec.message() + ")";
                return inMemory(why, why);
            }
        }

        std::string lockProblem;
        if (lock_.take(storeLockFile(file_), report_.heldBy, lockProblem) == StoreFileLock::State::Held) {
            report_.held = true;
            report_.problem = "is in use by another process" +
                              (report_.heldBy > 0 ? " (pid " + std::to_string(report_.heldBy) + ")" : std::string());
            return nullptr;
        }

        if (fs::is_directory(file_, ec)) {
            std::string why = "is a folder, not a store";
            return inMemory(why, why + "; it was left as it is");
        }
        // A pipe or a device would block the first read or give whatever it likes.
        if (!regularOrAbsent(file_)) {
            std::string why = "is not a regular file, so it is not a store";
            return inMemory(why, why + "; it was left as it is");
        }

        // Without the lock nothing may be written: another process could own the file unseen.
        Cache cache;
        int skipped = 0;
        Opened o = lockProblem.empty() ? openForWriting(file_, cache, skipped) : Opened{nullptr, Fault::Unwritable, ""};
        if (o.db) {
            warnSkipped(log_, file_, skipped);
            return std::make_unique<SqliteStore>(o.db, file_, log_, std::move(lock_), std::move(cache), std::string());
        }
        report_.problem = o.problem;

        switch (o.fault) {
        case Fault::None:
        case Fault::NotOurs: return inMemory(o.problem, o.problem + "; it was left as it is");
        case Fault::Unwritable:
        case Fault::Busy: return readAsItIs(o, lockProblem);
        case Fault::Damaged: return recoverDamaged(o);
        }
        return nullptr;
    }

private:
    // A store that keeps nothing past this run, holding `rows` (what could be read) meanwhile.
    std::unique_ptr<Store> inMemory(const std::string& problem, const std::string& message, Cache rows = {}) {
        report_.inMemory = true;
        if (report_.problem.empty()) report_.problem = problem;
        log_.error("progress store " + inQuotes(file_) + " " + message + "; progress of this run will not be kept");
        return std::make_unique<SqliteStore>(nullptr, file_, log_, std::move(lock_), std::move(rows), std::string());
    }

    // A file that cannot be written (or not without the lock) is read as it is, as far as it
    // can be; it is never moved, since nothing says it is damaged.
    std::unique_ptr<Store> readAsItIs(const Opened& o, const std::string& lockProblem) {
        std::string why = !lockProblem.empty()     ? unwritableWhy(file_, lockProblem)
                          : o.fault == Fault::Busy ? "another program keeps it locked (" + o.problem +
                                                         ", still after " + std::to_string(BusyTimeoutMs / 1000) + " s)"
                                                   : unwritableWhy(file_, "it " + o.problem);
        report_.problem = why;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file_, ec))) return inMemory(why, "cannot be made: " + why);
        // Held by this process (or by none, when there is no lock file to hold): settled.
        Opened r = openReading(file_, true);
        Cache cache;
        int skipped = 0;
        std::string error;
        if (r.db && r.hasTable && loadAll(r.db, cache, skipped, error) != SQLITE_DONE) {
            sqlite3_close(r.db);
            r = Opened{nullptr, Fault::Damaged, "cannot be read (" + error + ")"};
        }
        if (!r.db) {
            if (r.fault == Fault::Damaged) {
                Cache rows = salvage(file_);
                const size_t n = rows.size();
                return inMemory(why,
                                "cannot be written (" + why + ") and " + r.problem + "; " + keysText(n) +
                                    " could still be read and hold for this run; it was left as it is",
                                std::move(rows));
            }
            return inMemory(why, "cannot be written (" + why + ") nor read: " + r.problem);
        }
        report_.readOnly = true;
        warnSkipped(log_, file_, skipped);
        log_.error("progress store " + inQuotes(file_) + " cannot be written: " + why +
                   "; its progress is read as it is, but progress of this run will not be kept");
        return std::make_unique<SqliteStore>(r.db, file_, log_, std::move(lock_), std::move(cache), why);
    }

    // What can be read of a damaged file goes into a fresh store in its place, and the file is
    // kept aside unchanged; when it cannot be moved, the rows hold for this run only.
    std::unique_ptr<Store> recoverDamaged(const Opened& o) {
        Cache rows = salvage(file_);
        const size_t found = rows.size();
        std::string aside = asideName(file_);
        std::string moveError;
        if (!moveAside(file_, aside, moveError))
            return inMemory(o.problem,
                            o.problem + " and cannot be moved aside (" + moveError + "); " + keysText(found) +
                                " could still be read and hold for this run",
                            std::move(rows));
        report_.keptAs = aside;
        Opened fresh = openChecked(file_, false);
        if (!fresh.db)
            return inMemory(o.problem,
                            o.problem + "; kept it as " + inQuotes(aside) + ", but a fresh store " + fresh.problem +
                                "; " + keysText(found) + " could still be read and hold for this run",
                            std::move(rows));
        auto store = std::make_unique<SqliteStore>(fresh.db, file_, log_, std::move(lock_), Cache{}, std::string());
        if (!store->adopt(rows)) {
            log_.error("progress store " + inQuotes(file_) + " " + o.problem + "; kept it as " + inQuotes(aside) +
                       " and started a fresh store, but the " + keysText(found) +
                       " still readable in it could not be copied over");
            return store;
        }
        report_.recovered = static_cast<int>(found);
        log_.error("progress store " + inQuotes(file_) + " " + o.problem + "; kept it as " + inQuotes(aside) +
                   " and started a fresh store with the " + keysText(found) + " that could still be read from it");
        return store;
    }

    const std::string& file_;
    Log& log_;
    StoreOpening& report_;
    StoreFileLock lock_;
};

} // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& file, Log& log, StoreOpening* opening, StoreAccess access) {
    StoreOpening local;
    StoreOpening& report = opening ? *opening : local;
    report = {};
    if (access == StoreAccess::Snapshot) return openSnapshot(file, log, report);
    return OwnerOpening(file, log, report).open();
}

} // namespace engine
