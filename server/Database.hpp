#pragma once
// Where the backend keeps accounts, board values and usage events. Two stores behind one
// interface: SQLite in one file for a single machine, PostgreSQL for a deployment with a real
// database server. Every call is safe from many request threads at once; a failure of the store
// itself throws DatabaseError, which the server answers with 503 and never as success.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AccountRecord {
    std::int64_t id = 0;
    std::string name;
    std::string secretHash;   // hex SHA-256 of the secret; the secret itself is never stored
    std::int64_t updates = 0; // statistic values accepted for this account, ever
};

struct BoardEntry {
    int position = 0; // from 0
    std::int64_t account = 0;
    std::string name;
    std::int64_t value = 0;
    // A re-simulated recording of this account reached the value shown.
    bool verified = false;
    // Not verified, but a re-simulated ride of this account driven by a scripted plan reached it.
    bool autopilot = false;
    // Another account goes by the same display name.
    bool sharedName = false;
};

struct BoardPage {
    int version = 1;
    std::vector<BoardEntry> entries;
};

struct Event {
    std::string name;
    std::string time;       // as the client stamped it
    std::string parameters; // a JSON object, already checked
};

class Database {
public:
    virtual ~Database() = default;

    virtual std::int64_t createAccount(const std::string& name, const std::string& secretHash) = 0;
    virtual std::optional<AccountRecord> findAccount(std::int64_t id) = 0;
    virtual void setName(std::int64_t id, const std::string& name) = 0;
    // All values in one transaction; a board keeps the higher of the stored and the new value.
    virtual void updateStatistics(std::int64_t id, const std::vector<std::pair<std::string, std::int64_t>>& values) = 0;
    virtual std::vector<std::pair<std::string, std::int64_t>> statistics(std::int64_t id) = 0;
    // Keeps the highest value a re-simulated recording of the account reached on a board; the
    // board's entry is shown verified while its value is no more than that. Rides a scripted plan
    // drove are kept apart: they mark an entry as the autopilot's, never as verified.
    virtual void markVerified(std::int64_t id, const std::string& statistic, std::int64_t value,
                              bool autopilot = false) = 0;
    // Highest first; equal values in the order they were reached.
    virtual BoardPage readBoard(const std::string& statistic, int start, int max) = 0;
    virtual void addEvents(std::optional<std::int64_t> account, const std::vector<Event>& events) = 0;
    virtual std::int64_t eventCount() = 0;
    virtual std::int64_t accountCount() = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file path.
bool isPostgresUrl(const std::string& where);
std::unique_ptr<Database> openSqlite(const std::string& file);
std::unique_ptr<Database> openPostgres(const std::string& url, int connections = 16);
std::unique_ptr<Database> openDatabase(const std::string& where);

} // namespace server
