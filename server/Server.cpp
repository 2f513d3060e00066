#include "server/Server.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "server/GateStream.hpp"
#include "server/HttpGate.hpp"
#include "server/Secrets.hpp"

namespace server {

// The library's routing and request reading, over requests the gate has read in whole.
class RoutedServer : public httplib::Server {
public:
    bool serve(httplib::Stream& stream, bool lastOnConnection, bool& closed) {
        return process_request(stream, lastOnConnection, closed, [](httplib::Request&) {});
    }
};

namespace protocol = net::protocol;
using nlohmann::json;

namespace {

// A refusal the client is told about: status, a code for programs and a sentence for people.
struct Refusal {
    int status;
    std::string code;
    std::string message;
    int retryAfter = 0;
};

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, const Refusal& r) {
    if (r.retryAfter > 0) res.set_header("Retry-After", std::to_string(r.retryAfter));
    answer(res, r.status, json{{"error", r.code}, {"message", r.message}});
}

json parseBody(const httplib::Request& req) {
    if (req.body.size() > protocol::MaxBodyBytes)
        throw Refusal{413, "body_too_large",
                      "request body is over " + std::to_string(protocol::MaxBodyBytes) + " bytes"};
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw Refusal{400, "bad_json", "request body is not a JSON object"};
    return body;
}

std::string stringField(const json& body, const char* field) {
    auto it = body.find(field);
    if (it == body.end() || !it->is_string())
        throw Refusal{400, "bad_request", std::string("'") + field + "' must be a string"};
    return it->get<std::string>();
}

std::string checkedName(const json& body) {
    std::string name = stringField(body, "name");
    if (std::string why = protocol::nameProblem(name); !why.empty()) throw Refusal{400, "bad_name", why};
    return name;
}

int intQuery(const httplib::Request& req, const char* key, int fallback, int min, int max) {
    if (!req.has_param(key)) return fallback;
    const std::string v = req.get_param_value(key);
    int out = 0;
    std::size_t used = 0;
    try {
        out = std::stoi(v, &used);
    } catch (...) { used = 0; }
    if (used == 0 || used != v.size() || out < min || out > max)
        throw Refusal{400, "bad_request",
                      std::string("'") + key + "' must be a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max)};
    return out;
}

// One update taken from an account's budget, handed back when the server, not the caller, is
// why it was not served.
struct Charge {
    RateLimiter* limiter;
    std::string key;
    RateLimiter::Clock::time_point at;
    void refund() {
        if (limiter) limiter->giveBack(key, at);
        limiter = nullptr;
    }
    template <class Fn>
    void storeCall(Fn fn) {
        try {
            fn();
        } catch (const DatabaseError&) {
            refund();
            throw;
        }
    }
};

} // namespace

LeaderboardServer::LeaderboardServer(ServerConfig config, std::unique_ptr<Database> db)
    : config_(std::move(config)), db_(std::move(db)), http_(std::make_unique<RoutedServer>()),
      updates_(config_.updateLimit, std::chrono::seconds(config_.updateWindowSeconds)),
      signups_(config_.signupLimit, std::chrono::seconds(config_.updateWindowSeconds)),
      events_(config_.eventBatchLimit, std::chrono::seconds(config_.updateWindowSeconds)),
      verifier_(std::make_unique<Verifier>(config_.verify)) {
    routes();
    GateConfig gate;
    gate.workers = config_.threads < 1 ? 1 : config_.threads;
    gate.connectionsPerAddress = config_.connectionsPerAddress;
    gate.requestSeconds = config_.requestSeconds;
    gate.bodyLimit = [this](const std::string& path) { return bodyLimit(path); };
    gate_ = std::make_unique<HttpGate>(
        gate, [this](GateStream& stream, bool last, bool& closed) { return http_->serve(stream, last, closed); });
}

LeaderboardServer::~LeaderboardServer() { stop(); }

void LeaderboardServer::routes() {
    httplib::Server& s = *http_;
    // The gate refuses a body over its call's limit before reading it; this is the library's
    // own check behind it. A ride recording is the one body larger than a JSON call's.
    s.set_payload_max_length(std::max(protocol::MaxBodyBytes, config_.verify.maxBytes));
    s.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Only the library's own refusals arrive here without a body (413, 404 for unknown paths).
        if (!res.body.empty()) return;
        if (res.status == 413 &&
            req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
            // The library holds form bodies to a limit of its own; nothing here takes a form.
            refuse(res, {413, "body_too_large",
                         "a form-encoded body is taken up to " +
                             std::to_string(CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH) +
                             " bytes; send the recording as application/octet-stream"});
        else if (res.status == 413)
            refuse(res,
                   {413, "body_too_large", "request body is over " + std::to_string(bodyLimit(req.path)) + " bytes"});
        else if (res.status == 404) refuse(res, {404, "not_found", "no such operation"});
        else refuse(res, {res.status, "error", "the request could not be served"});
    });

    // Every handler runs inside this: refusals become their answers, a broken store a 503.
    auto guarded = [this](auto fn) {
        return [this, fn](const httplib::Request& req, httplib::Response& res) {
            try {
                fn(req, res);
            } catch (const Refusal& r) { refuse(res, r); } catch (const DatabaseError& e) {
                config_.log(std::string("store error on ") + req.method + " " + req.path + ": " + e.what());
                refuse(res, {503, "storage_unavailable", "the leaderboard store is not available; try again later"});
            } catch (const std::exception& e) {
                config_.log(std::string("error on ") + req.method + " " + req.path + ": " + e.what());
                refuse(res, {500, "internal", "the server could not answer this request"});
            }
        };
    };

    // The account a call proves with its secret.
    auto authenticate = [this](const httplib::Request& req) -> AccountRecord {
        if (!req.has_header("Authorization"))
            throw Refusal{401, "no_credentials", "this call needs the account's credentials"};
        auto creds = protocol::parseAuthorization(req.get_header_value("Authorization"));
        if (!creds) throw Refusal{401, "bad_credentials", "the credentials are malformed"};
        auto account = db_->findAccount(creds->account);
        if (!account)
            throw Refusal{404, "unknown_account", "no account " + std::to_string(creds->account) + " on this server"};
        if (!sameHash(account->secretHash, hashSecret(creds->secret)))
            throw Refusal{401, "wrong_secret", "the secret does not prove account " + std::to_string(creds->account)};
        return *account;
    };
    auto limitUpdates = [this](const AccountRecord& a) {
        Charge c{&updates_, "account:" + std::to_string(a.id), RateLimiter::Clock::now()};
        if (int wait = updates_.take(c.key, c.at); wait > 0)
            throw Refusal{429, "too_many_updates",
                          "more than " + std::to_string(config_.updateLimit) + " updates in " +
                              std::to_string(config_.updateWindowSeconds) + " s; try again in " + std::to_string(wait) +
                              " s",
                          wait};
        return c;
    };

    s.Get("/v1/health", guarded([](const httplib::Request&, httplib::Response& res) {
              answer(res, 200, json{{"ok", true}});
          }));

    s.Post("/v1/signin", guarded([this, authenticate](const httplib::Request& req, httplib::Response& res) {
               json body = parseBody(req);
               if (stringField(body, "title") != config_.title)
                   throw Refusal{400, "unknown_title", "this server does not serve that title"};
               if (req.has_header("Authorization")) {
                   AccountRecord a = authenticate(req);
                   answer(res, 200, json{{"account", a.id}, {"name", a.name}, {"created", false}});
                   return;
               }
               std::string name = checkedName(body);
               if (int wait = signups_.take("address:" + req.remote_addr); wait > 0)
                   throw Refusal{429, "too_many_accounts",
                                 "too many new accounts from this address; try again in " + std::to_string(wait) + " s",
                                 wait};
               std::string secret = newSecret();
               std::int64_t id = db_->createAccount(name, hashSecret(secret));
               answer(res, 200, json{{"account", id}, {"secret", secret}, {"name", name}, {"created", true}});
           }));

    s.Post("/v1/stats",
           guarded([this, authenticate, limitUpdates](const httplib::Request& req, httplib::Response& res) {
               json body = parseBody(req);
               AccountRecord a = authenticate(req);
               auto list = body.find("statistics");
               if (list == body.end() || !list->is_array() || list->empty() ||
                   list->size() > static_cast<std::size_t>(protocol::MaxStatisticsPerUpdate))
                   throw Refusal{400, "bad_request",
                                 "'statistics' must be a list of 1 to " +
                                     std::to_string(protocol::MaxStatisticsPerUpdate) + " entries"};
               std::vector<std::pair<std::string, std::int64_t>> values;
               for (const json& e : *list) {
                   if (!e.is_object()) throw Refusal{400, "bad_request", "each statistic must be an object"};
                   std::string name = stringField(e, "name");
                   const protocol::Board* board = protocol::findBoard(name);
                   if (!board) throw Refusal{400, "unknown_board", "no board named '" + name.substr(0, 32) + "'"};
                   if (board->serverKept)
                       throw Refusal{
                           403, "server_kept",
                           "the '" + name +
                               "' board is kept by the race server from the races it ranks; it cannot be posted"};
                   auto v = e.find("value");
                   if (v == e.end() || !(v->is_number_integer() || v->is_number_unsigned()))
                       throw Refusal{400, "bad_value", "the value of '" + name + "' must be a whole number"};
                   if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
                       throw Refusal{400, "bad_value", "the value of '" + name + "' is out of range"};
                   std::int64_t value = v->get<std::int64_t>();
                   if (std::string why = protocol::valueProblem(*board, value); !why.empty())
                       throw Refusal{400, "bad_value", why};
                   values.emplace_back(name, value);
               }
               Charge charge = limitUpdates(a);
               charge.storeCall([&] { db_->updateStatistics(a.id, values); });
               answer(res, 200, json{{"updated", values.size()}});
           }));

    // A record with its recording: the game re-simulates the ride, and the value goes on the board
    // (marked verified) only when the ride reaches it. The body is the recording itself.
    s.Post(
        R"(/v1/records/([^/]+))",
        guarded([this, authenticate, limitUpdates](const httplib::Request& req, httplib::Response& res) {
            const std::string statistic = req.matches[1];
            const protocol::Board* board = protocol::findBoard(statistic);
            if (!board) throw Refusal{404, "unknown_board", "no board named '" + statistic.substr(0, 32) + "'"};
            if (statistic != "wheelie" && statistic != "distance")
                throw Refusal{400, "not_verifiable", "only wheelie and distance records are verified from a recording"};
            AccountRecord a = authenticate(req);
            if (!req.has_param("value")) throw Refusal{400, "bad_value", "'value' is the record the recording reaches"};
            const std::string text = req.get_param_value("value");
            std::int64_t value = 0;
            std::size_t used = 0;
            try {
                value = std::stoll(text, &used);
            } catch (...) { used = 0; }
            if (used == 0 || used != text.size())
                throw Refusal{400, "bad_value", "the value of '" + statistic + "' must be a whole number"};
            if (std::string why = protocol::valueProblem(*board, value); !why.empty())
                throw Refusal{400, "bad_value", why};
            if (!verifier_->enabled()) throw Refusal{501, "verification_off", "this server does not verify recordings"};
            if (req.body.empty()) throw Refusal{400, "no_recording", "the body must be the ride's recording"};
            if (req.body.size() > config_.verify.maxBytes)
                throw Refusal{413, "recording_too_large",
                              "the recording is over " + std::to_string(config_.verify.maxBytes) + " bytes"};
            Charge charge = limitUpdates(a);
            Verdict v = verifier_->verify(req.body, statistic, value, a.id);
            if (!v.verified) {
                const int status = v.code == "verifier_busy" ? 503 : v.code == "verifier_failed" ? 500 : 422;
                if (status != 422) charge.refund();
                throw Refusal{status, v.code, v.message, v.code == "verifier_busy" ? 5 : 0};
            }
            charge.storeCall([&] {
                db_->updateStatistics(a.id, {{statistic, value}});
                db_->markVerified(a.id, statistic, value, v.autopilot);
            });
            answer(res, 200,
                   json{{"statistic", statistic},
                        {"value", value},
                        {"verified", !v.autopilot},
                        {"autopilot", v.autopilot},
                        {"reached", v.reached}});
        }));

    s.Post("/v1/name", guarded([this, authenticate, limitUpdates](const httplib::Request& req, httplib::Response& res) {
               json body = parseBody(req);
               AccountRecord a = authenticate(req);
               std::string name = checkedName(body);
               Charge charge = limitUpdates(a);
               charge.storeCall([&] { db_->setName(a.id, name); });
               answer(res, 200, json{{"name", name}});
           }));

    s.Get(
        "/v1/account", guarded([this, authenticate](const httplib::Request& req, httplib::Response& res) {
            AccountRecord a = authenticate(req);
            json stats = json::object();
            for (auto& [name, value] : db_->statistics(a.id)) stats[name] = value;
            answer(res, 200, json{{"account", a.id}, {"name", a.name}, {"updates", a.updates}, {"statistics", stats}});
        }));

    s.Get(R"(/v1/boards/([^/]+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
              std::string statistic = req.matches[1];
              if (!protocol::findBoard(statistic))
                  throw Refusal{404, "unknown_board", "no board named '" + statistic.substr(0, 32) + "'"};
              int start = intQuery(req, "start", 0, 0, 1'000'000);
              int max = intQuery(req, "max", 50, 1, protocol::MaxBoardRows);
              BoardPage page = db_->readBoard(statistic, start, max);
              json entries = json::array();
              for (const BoardEntry& e : page.entries)
                  entries.push_back(json{{"position", e.position},
                                         {"account", e.account},
                                         {"name", e.name},
                                         {"value", e.value},
                                         {"verified", e.verified},
                                         {"autopilot", e.autopilot},
                                         {"tag", e.sharedName ? protocol::nameTag(e.account) : ""}});
              answer(res, 200, json{{"statistic", statistic}, {"version", page.version}, {"entries", entries}});
          }));

    s.Post("/v1/events", guarded([this, authenticate](const httplib::Request& req, httplib::Response& res) {
               json body = parseBody(req);
               std::optional<std::int64_t> account;
               if (req.has_header("Authorization")) account = authenticate(req).id;
               auto list = body.find("events");
               if (list == body.end() || !list->is_array() || list->empty() ||
                   list->size() > static_cast<std::size_t>(protocol::MaxEventsPerBatch))
                   throw Refusal{400, "bad_request",
                                 "'events' must be a list of 1 to " + std::to_string(protocol::MaxEventsPerBatch) +
                                     " entries"};
               std::vector<Event> events;
               for (const json& e : *list) {
                   if (!e.is_object()) throw Refusal{400, "bad_event", "each event must be an object"};
                   Event ev{stringField(e, "name"), stringField(e, "time"), "{}"};
                   bool goodName = !ev.name.empty() && ev.name.size() <= protocol::MaxEventNameBytes;
                   for (char c : ev.name)
                       goodName = goodName && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
                   if (!goodName) throw Refusal{400, "bad_event", "event names are 1 to 64 of a-z, 0-9 and _"};
                   if (ev.time.size() > 40) throw Refusal{400, "bad_event", "event time is too long"};
                   if (auto p = e.find("parameters"); p != e.end()) {
                       if (!p->is_object() || p->size() > 16)
                           throw Refusal{400, "bad_event", "parameters must be an object of at most 16 values"};
                       for (auto& [k, v] : p->items())
                           if (k.size() > protocol::MaxEventNameBytes ||
                               !(v.is_string() || v.is_number_integer() || v.is_number_unsigned()))
                               throw Refusal{400, "bad_event", "parameter values are texts or whole numbers"};
                       ev.parameters = p->dump();
                   }
                   events.push_back(std::move(ev));
               }
               if (int wait = events_.take("address:" + req.remote_addr); wait > 0)
                   throw Refusal{429, "too_many_events",
                                 "too many event batches; try again in " + std::to_string(wait) + " s", wait};
               db_->addEvents(account, events);
               answer(res, 200, json{{"accepted", events.size()}});
           }));
}

std::size_t LeaderboardServer::bodyLimit(const std::string& path) const {
    return path.rfind("/v1/records/", 0) == 0 ? config_.verify.maxBytes : protocol::MaxBodyBytes;
}

bool LeaderboardServer::bind(std::string& error) {
    if (!gate_->bind(config_.host, config_.port, error)) return false;
    port_ = gate_->port();
    return true;
}

bool LeaderboardServer::start(std::string& error) {
    if (!bind(error)) return false;
    // A stop() before the loop runs is kept by the gate and ends the loop as it begins.
    thread_ = std::thread([this] { gate_->run(); });
    return true;
}

bool LeaderboardServer::run(std::string& error) {
    if (!bind(error)) return false;
    gate_->run();
    return true;
}

void LeaderboardServer::stop() {
    gate_->stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace server
