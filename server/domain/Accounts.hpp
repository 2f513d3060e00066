#pragma once
// Accounts: an id and a secret the player's game keeps, and a display name. The server keeps only
// the secret's hash; a call proves its account by the secret, checked in constant time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/Database.hpp"

namespace server {

class Limits;

// An account just made, with the one copy of its secret the player will ever get.
struct NewAccount {
    std::int64_t id = 0;
    std::string name;
    std::string secret;
};

class Accounts {
public:
    Accounts(Database& db, Limits& limits, std::string title) : db_(db), limits_(limits), title_(std::move(title)) {}

    // The game signs in naming its title; another title's game is not served here.
    void checkTitle(std::string_view title) const;
    // The account an Authorization header's value proves; nullopt when the call sent none.
    AccountRecord prove(std::optional<std::string_view> authorization);
    // A new account for `name`, counted against the address it was asked from.
    NewAccount create(const std::string& name, const std::string& address);
    // The account's new display name, once it is stored; costs one update.
    void rename(const AccountRecord& account, const std::string& name);
    std::vector<std::pair<std::string, std::int64_t>> statistics(const AccountRecord& account);

private:
    Database& db_;
    Limits& limits_;
    std::string title_;
};

// Refuses a display name nobody should go by (see nameProblem), as a bad_name.
void checkName(const std::string& name);

} // namespace server
