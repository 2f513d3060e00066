/*
 * Answers the leaderboard's HTTP calls with JSON. The gate reads each request in whole and hands
 * its stream to the library's router, which picks a handler; the handler checks its input, proves
 * the account where one is needed, and passes the work to the accounts, boards, records or usage
 * events. Input errors travel as thrown refusals, which one wrapper around the handlers turns into
 * statuses and error bodies. Routes are registered before the gate exists, the port is bound
 * before the loop runs, and the loop is stopped and joined before the members it uses go away.
 */
#include "server/Server.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "server/GateStream.hpp"
#include "server/HttpGate.hpp"

namespace server {

// The library's routing and request reading, over requests the gate has read in whole.
class RoutedServer : public httplib::Server {
public:
    // The library keeps process_request protected, which is why a derived class is needed to call
    // it from the gate. The empty callback is the library's hook for adjusting a request before
    // routing; there is nothing to adjust here.
    bool serve(httplib::Stream& stream, bool lastOnConnection, bool& closed) {
        return process_request(stream, lastOnConnection, closed, [](httplib::Request&) {});
    }
};

namespace protocol = net::protocol;
using nlohmann::json;

namespace {

// The switch has no default, so a compiler can warn when a new kind is added without a status.
int statusOf(Refusal::Kind kind) {
    switch (kind) {
    case Refusal::Kind::Invalid: return 400;
    case Refusal::Kind::Unproven: return 401;
    case Refusal::Kind::Forbidden: return 403;
    case Refusal::Kind::Unknown: return 404;
    case Refusal::Kind::TooLarge: return 413;
    case Refusal::Kind::Unverified: return 422;
    case Refusal::Kind::Limited: return 429;
    case Refusal::Kind::Broken: return 500;
    case Refusal::Kind::Unsupported: return 501;
    case Refusal::Kind::Unavailable: return 503;
    }
    // Reached only by a value outside the named kinds.
    return 500;
}

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& code, const std::string& message,
            int retryAfter = 0) {
    // Zero means there is no wait to tell the client, so the header is left out.
    if (retryAfter > 0) res.set_header("Retry-After", std::to_string(retryAfter));
    answer(res, status, json{{"error", code}, {"message", message}});
}

void refuse(httplib::Response& res, const Refusal& r) {
    refuse(res, statusOf(r.kind), r.code, r.message, r.retryAfter);
}

Refusal badRequest(std::string message) { return Refusal{Refusal::Kind::Invalid, "bad_request", std::move(message)}; }

// Size is checked before parsing, so an oversized body costs no parse. Lists, numbers and strings
// are valid JSON but are refused too, since the handlers look up fields by name.
json parseBody(const httplib::Request& req) {
    if (req.body.size() > protocol::MaxBodyBytes)
        throw Refusal{Refusal::Kind::TooLarge, "body_too_large",
                      "request body is over " + std::to_string(protocol::MaxBodyBytes) + " bytes"};
    // With exceptions off, bad text comes back as a discarded value, which the next check turns
    // into a refusal and so a 400; a thrown parse error would end as a 500 in guarded.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw Refusal{Refusal::Kind::Invalid, "bad_json", "request body is not a JSON object"};
    return body;
}

// A missing field, a null and a value of another type all get the same refusal.
std::string stringField(const json& body, const char* field) {
    auto it = body.find(field);
    if (it == body.end() || !it->is_string()) throw badRequest(std::string("'") + field + "' must be a string");
    return it->get<std::string>();
}

// The body's list `field` of 1 to `most` entries.
const json& listField(const json& body, const char* field, int most) {
    // The result is a reference into body, so the caller must keep body alive and unchanged while
    // it walks the list.
    auto list = body.find(field);
    if (list == body.end() || !list->is_array() || list->empty() || list->size() > static_cast<std::size_t>(most))
        throw badRequest(std::string("'") + field + "' must be a list of 1 to " + std::to_string(most) + " entries");
    return *list;
}

// No header gives nullopt, while an empty header gives an empty string. Sign-in and events rely on
// the difference: nullopt means no account was claimed, anything else must be proven.
std::optional<std::string> authorization(const httplib::Request& req) {
    if (!req.has_header("Authorization")) return std::nullopt;
    return req.get_header_value("Authorization");
}

// An absent key gives the fallback as it is, without a range check, so callers must pass one that
// lies within min and max.
int intQuery(const httplib::Request& req, const char* key, int fallback, int min, int max) {
    if (!req.has_param(key)) return fallback;
    const std::string v = req.get_param_value(key);
    int out = 0;
    std::size_t used = 0;
    try {
        out = std::stoi(v, &used);
    } catch (...) { used = 0; }
    // For "12abc" stoi returns 12 with used at 2, but the text has 5 characters, so it is refused.
    // Empty text and numbers too large for an int make stoi throw, which leaves used at 0.
    if (used == 0 || used != v.size() || out < min || out > max)
        throw badRequest(std::string("'") + key + "' must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return out;
}

// Fractions such as 1.5, and 1.0 as well, are floats to the JSON library and give the default
// PostedValue, as does a missing value.
PostedValue jsonValue(const json& entry) {
    auto v = entry.find("value");
    if (v == entry.end() || !(v->is_number_integer() || v->is_number_unsigned())) return {};
    // This must come before the signed read below: 9223372036854775808, one over INT64_MAX, would
    // otherwise wrap to a negative value.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return {PostedValue::Shape::OutOfRange, 0};
    return {PostedValue::Shape::Whole, v->get<std::int64_t>()};
}

// The whole text must be the number. A number beyond 64 bits makes stoll throw and gives the
// default PostedValue, the same as text that is no number.
PostedValue textValue(const std::string& text) {
    std::int64_t value = 0;
    std::size_t used = 0;
    try {
        value = std::stoll(text, &used);
    } catch (...) { used = 0; }
    if (used == 0 || used != text.size()) return {};
    return {PostedValue::Shape::Whole, value};
}

// Every handler runs inside this: refusals become their answers, a broken store a 503.
template <class Fn>
httplib::Server::Handler guarded(const ServerConfig& config, Fn fn) {
    // The configuration is held by reference, so it must outlive the handlers; the server passes
    // its own config_ member. fn is copied and called through a const lambda, so it must be
    // callable as const.
    return [&config, fn](const httplib::Request& req, httplib::Response& res) {
        try {
            fn(req, res);
        } catch (const Refusal& r) { refuse(res, r); } catch (const DatabaseError& e) {
            // The exception's own text goes to the log only; the client gets fixed wording.
            config.log(std::string("store error on ") + req.method + " " + req.path + ": " + e.what());
            refuse(res, 503, "storage_unavailable", "the leaderboard store is not available; try again later");
        } catch (const std::exception& e) {
            config.log(std::string("error on ") + req.method + " " + req.path + ": " + e.what());
            refuse(res, 500, "internal", "the server could not answer this request");
        }
    };
}

json boardJson(const std::string& statistic, const BoardPage& page) {
    json entries = json::array();
    for (const BoardEntry& e : page.entries)
        entries.push_back(json{{"position", e.position},
                               {"account", e.account},
                               {"name", e.name},
                               {"value", e.value},
                               {"verified", e.verified},
                               {"autopilot", e.autopilot},
                               {"tag", e.sharedName ? protocol::nameTag(e.account) : ""}});
    return json{{"statistic", statistic}, {"version", page.version}, {"entries", entries}};
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// config_, db_, limits_ and verifier_ must therefore stay declared ahead of the members built from
// them.
LeaderboardServer::LeaderboardServer(ServerConfig config, std::unique_ptr<Database> db)
    : config_(std::move(config)), db_(std::move(db)), http_(std::make_unique<RoutedServer>()),
      limits_(
          LimitsConfig{config_.updateLimit, config_.updateWindowSeconds, config_.signupLimit, config_.eventBatchLimit}),
      verifier_(std::make_unique<Verifier>(config_.verify)), accounts_(*db_, limits_, config_.title),
      boards_(*db_, limits_), records_(*db_, limits_, *verifier_), usage_(*db_, limits_) {
    routes();
    GateConfig gate;
    // Zero or a negative thread count becomes one worker.
    gate.workers = config_.threads < 1 ? 1 : config_.threads;
    gate.connectionsPerAddress = config_.connectionsPerAddress;
    gate.requestSeconds = config_.requestSeconds;
    gate.bodyLimit = [this](const std::string& path) { return bodyLimit(path); };
    gate_ = std::make_unique<HttpGate>(
        gate, [this](GateStream& stream, bool last, bool& closed) { return http_->serve(stream, last, closed); });
}

// A std::thread destroyed while still joinable ends the process, and the gate's callbacks use this
// object, so the loop must be over before any member is destroyed.
LeaderboardServer::~LeaderboardServer() { stop(); }

void LeaderboardServer::libraryErrors() {
    // The gate refuses a body over its call's limit before reading it; this is the library's
    // own check behind it. A ride recording is the one body larger than a JSON call's.
    http_->set_payload_max_length(std::max(protocol::MaxBodyBytes, config_.verify.maxBytes));
    // The library calls this for error statuses in general, including refusals a handler has
    // already written, which is why a response with a body is left alone.
    http_->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Only the library's own refusals arrive here without a body (413, 404 for unknown paths).
        if (!res.body.empty()) return;
        // The search from position 0 is a prefix test, so a content type followed by a charset
        // matches too. This case comes before the plain 413 because the limit it reports is a
        // different one.
        if (res.status == 413 &&
            req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
            // The library holds form bodies to a limit of its own; nothing here takes a form.
            refuse(res, 413, "body_too_large",
                   "a form-encoded body is taken up to " +
                       std::to_string(CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH) +
                       " bytes; send the recording as application/octet-stream");
        else if (res.status == 413)
            refuse(res, 413, "body_too_large",
                   "request body is over " + std::to_string(bodyLimit(req.path)) + " bytes");
        else if (res.status == 404) refuse(res, 404, "not_found", "no such operation");
        else refuse(res, res.status, "error", "the request could not be served");
    });
}

void LeaderboardServer::routes() {
    libraryErrors();
    // Touches no account and no store, so it still answers ok while the store is failing.
    http_->Get("/v1/health", guarded(config_, [](const httplib::Request&, httplib::Response& res) {
                   answer(res, 200, json{{"ok", true}});
               }));
    accountRoutes();
    boardRoutes();
    eventRoutes();
}

void LeaderboardServer::accountRoutes() {
    http_->Post("/v1/signin", guarded(config_, [this](const httplib::Request& req, httplib::Response& res) {
                    json body = parseBody(req);
                    accounts_.checkTitle(stringField(body, "title"));
                    // A presented secret that fails its proof throws here, so a bad sign-in never
                    // falls through to making a new account.
                    if (auto auth = authorization(req)) {
                        AccountRecord a = accounts_.prove(*auth);
                        answer(res, 200, json{{"account", a.id}, {"name", a.name}, {"created", false}});
                        return;
                    }
                    // This is the only answer that carries the secret. The server keeps just its
                    // hash, so the client must store it now.
                    NewAccount made = accounts_.create(stringField(body, "name"), req.remote_addr);
                    answer(res, 200,
                           json{{"account", made.id}, {"secret", made.secret}, {"name", made.name}, {"created", true}});
                }));

    http_->Post("/v1/name", guarded(config_, [this](const httplib::Request& req, httplib::Response& res) {
                    json body = parseBody(req);
                    AccountRecord a = accounts_.prove(authorization(req));
                    std::string name = stringField(body, "name");
                    accounts_.rename(a, name);
                    answer(res, 200, json{{"name", name}});
                }));

    http_->Get(
        "/v1/account", guarded(config_, [this](const httplib::Request& req, httplib::Response& res) {
            AccountRecord a = accounts_.prove(authorization(req));
            // Starting from an object makes an account without statistics answer {} and not null.
            json stats = json::object();
            for (auto& [name, value] : accounts_.statistics(a)) stats[name] = value;
            answer(res, 200, json{{"account", a.id}, {"name", a.name}, {"updates", a.updates}, {"statistics", stats}});
        }));
}

void LeaderboardServer::boardRoutes() {
    http_->Post("/v1/stats", guarded(config_, [this](const httplib::Request& req, httplib::Response& res) {
                    json body = parseBody(req);
                    AccountRecord a = accounts_.prove(authorization(req));
                    // All entries are checked before any is posted, so one bad entry refuses the
                    // whole update and leaves the boards untouched.
                    StatisticValues values;
                    for (const json& e : listField(body, "statistics", protocol::MaxStatisticsPerUpdate)) {
                        if (!e.is_object()) throw badRequest("each statistic must be an object");
                        values.push_back(boards_.checkedPost(stringField(e, "name"), jsonValue(e)));
                    }
                    answer(res, 200, json{{"updated", boards_.post(a, values)}});
                }));

    // The body is the recording itself; the value is the record it claims to reach.
    http_->Post(
        R"(/v1/records/([^/]+))", guarded(config_, [this](const httplib::Request& req, httplib::Response& res) {
            const std::string statistic = req.matches[1];
            // Asked before the account is proven, so a statistic that cannot be verified is
            // refused whoever sends it.
            records_.checkVerifiable(statistic);
            AccountRecord a = accounts_.prove(authorization(req));
            // Only a missing value is refused here; one that is no whole number goes on to submit
            // as the default PostedValue. The body skips parseBody, because it is not JSON and has
            // its own size limit.
            if (!req.has_param("value"))
                throw Refusal{Refusal::Kind::Invalid, "bad_value", "'value' is the record the recording reaches"};
            VerifiedRecord r = records_.submit(a, statistic, textValue(req.get_param_value("value")), req.body);
            answer(res, 200,
                   json{{"statistic", r.statistic},
                        {"value", r.value},
                        {"verified", !r.autopilot},
                        {"autopilot", r.autopilot},
                        {"reached", r.reached}});
        }));

    http_->Get(R"(/v1/boards/([^/]+))", guarded(config_, [this](const httplib::Request& req, httplib::Response& res) {
                   const std::string statistic = req.matches[1];
                   // Called for its refusal alone, with the kind that becomes a 404; the result is
                   // not used.
                   findBoard(statistic, Refusal::Kind::Unknown);
                   // Out-of-range numbers are refused, not clamped: max=0 gets a 400, while
                   // leaving max out gives the default number of rows.
                   int start = intQuery(req, "start", 0, 0, Boards::FurthestStart);
                   int max = intQuery(req, "max", Boards::DefaultRows, 1, protocol::MaxBoardRows);
                   answer(res, 200, boardJson(statistic, boards_.read(statistic, start, max)));
               }));
}

void LeaderboardServer::eventRoutes() {
    http_->Post("/v1/events", guarded(config_, [this](const httplib::Request& req, httplib::Response& res) {
                    json body = parseBody(req);
                    std::optional<std::int64_t> account;
                    // Events may come without an account, but an authorization that is sent must
                    // prove good or the whole batch is refused.
                    if (auto auth = authorization(req)) account = accounts_.prove(*auth).id;
                    std::vector<Event> events;
                    for (const json& e : listField(body, "events", protocol::MaxEventsPerBatch)) {
                        if (!e.is_object())
                            throw Refusal{Refusal::Kind::Invalid, "bad_event", "each event must be an object"};
                        std::string name = stringField(e, "name");
                        std::string time = stringField(e, "time");
                        auto p = e.find("parameters");
                        // Parameters are optional: nullptr stands for none, otherwise the pointer
                        // leads into body, which lives until the handler returns. As with
                        // statistics, nothing is recorded until the whole batch has passed.
                        events.push_back(
                            UsageEvents::checked(std::move(name), std::move(time), p == e.end() ? nullptr : &*p));
                    }
                    answer(res, 200, json{{"accepted", usage_.record(account, events, req.remote_addr)}});
                }));
}

// The gate enforces this limit and the 413 message quotes it, so the two agree. The trailing slash
// counts: "/v1/records/x" gets the recording limit, "/v1/records" the JSON one.
std::size_t LeaderboardServer::bodyLimit(const std::string& path) const {
    return path.rfind("/v1/records/", 0) == 0 ? config_.verify.maxBytes : protocol::MaxBodyBytes;
}

bool LeaderboardServer::bind(std::string& error) {
    if (!gate_->bind(config_.host, config_.port, error)) return false;
    // Read back from the gate, since a configured port of 0 conventionally leaves the choice to
    // the system.
    port_ = gate_->port();
    return true;
}

// Binding happens on the caller's thread, so a port that cannot be taken is reported here and no
// thread is started. thread_ must not already be running, as assigning over a joinable thread ends
// the process.
bool LeaderboardServer::start(std::string& error) {
    if (!bind(error)) return false;
    // A stop() before the loop runs is kept by the gate and ends the loop as it begins.
    thread_ = std::thread([this] { gate_->run(); });
    return true;
}

// Serves on the caller's thread and returns only when the gate's loop ends, so stop() has to come
// from another thread.
bool LeaderboardServer::run(std::string& error) {
    if (!bind(error)) return false;
    gate_->run();
    return true;
}

// The gate is told first, or the join would wait on a loop that nobody ends. After run(), or on a
// second call, there is no thread to join and that step is skipped. It must not be called on
// thread_ itself, which cannot join itself.
void LeaderboardServer::stop() {
    gate_->stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace server
