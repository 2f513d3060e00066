/*
 * Creates, proves and renames accounts, throwing a Refusal when a request cannot be served. A
 * call's credentials go through prove, and the record it returns is what the later calls take as
 * their account. Names are checked before Limits is asked, so a bad name uses up no allowance.
 */
#include "server/domain/Accounts.hpp"

#include "protocol/Leaderboard.hpp"
#include "server/Secrets.hpp"
#include "server/domain/Limits.hpp"
#include "server/domain/Refusal.hpp"

namespace server {

namespace protocol = net::protocol;

void checkName(const std::string& name) {
    if (std::string why = protocol::nameProblem(name); !why.empty())
        throw Refusal{Refusal::Kind::Invalid, "bad_name", why};
}

void Accounts::checkTitle(std::string_view title) const {
    if (title != title_)
        throw Refusal{Refusal::Kind::Invalid, "unknown_title", "this server does not serve that title"};
}

AccountRecord Accounts::prove(std::optional<std::string_view> authorization) {
    if (!authorization)
        throw Refusal{Refusal::Kind::Unproven, "no_credentials", "this call needs the account's credentials"};
    // Each step has its own refusal: malformed credentials and a wrong secret are Unproven, while
    // an id the database does not hold is Unknown.
    auto creds = protocol::parseAuthorization(*authorization);
    if (!creds) throw Refusal{Refusal::Kind::Unproven, "bad_credentials", "the credentials are malformed"};
    auto account = db_.findAccount(creds->account);
    if (!account)
        throw Refusal{Refusal::Kind::Unknown, "unknown_account",
                      "no account " + std::to_string(creds->account) + " on this server"};
    // The database holds only a hash, so the secret sent is hashed the same way before the two are
    // compared.
    if (!sameHash(account->secretHash, hashSecret(creds->secret)))
        throw Refusal{Refusal::Kind::Unproven, "wrong_secret",
                      "the secret does not prove account " + std::to_string(creds->account)};
    return *account;
}

NewAccount Accounts::create(const std::string& name, const std::string& address) {
    checkName(name);
    limits_.admitSignUp(address);
    // The id stays 0 until the database assigns one. The plain secret leaves only in the returned
    // value; createAccount is given its hash.
    NewAccount made{0, name, newSecret()};
    made.id = db_.createAccount(name, hashSecret(made.secret));
    return made;
}

void Accounts::rename(const AccountRecord& account, const std::string& name) {
    checkName(name);
    Charge charge = limits_.chargeUpdate(account.id);
    // A DatabaseError hands the update back and still reaches the caller.
    charge.storeCall([&] { db_.setName(account.id, name); });
}

std::vector<std::pair<std::string, std::int64_t>> Accounts::statistics(const AccountRecord& account) {
    return db_.statistics(account.id);
}

} // namespace server
