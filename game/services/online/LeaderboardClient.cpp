/*
 * Speaks the leaderboard protocol as JSON over HTTP, first in blocking calls and then in the same
 * calls queued to one worker thread. Requests go through LeaderboardClient::call, which turns
 * transport failures, refusals and unreadable bodies into a BackendError, so its callers only pick
 * fields out of a JSON object. AsyncLeaderboard wraps a request in a job; the worker runs jobs in
 * the order submitted and queues a closure for each, which poll() runs on its caller's thread. One
 * mutex guards jobs_, answers_, outstanding_ and stop_, while client_ needs none because only the
 * worker uses it.
 */
#include "game/services/online/LeaderboardClient.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace net {

using nlohmann::json;

// An IPv6 host holds colons itself, so it gets its brackets back: host a::b with port 443 ends in
// [a::b]:443. The port is written even when it is the default, so an address given with or without
// it yields one string, the key its account is kept under.
std::string ServerAddress::url() const {
    bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

namespace {

// "host", "host:port", "[v6]" or "[v6]:port" into its host and the port's text; false with the
// reason.
bool splitHostPort(const std::string& url, const std::string& rest, std::string& host, std::string& portText,
                   std::string& error) {
    if (!rest.empty() && rest.front() == '[') {
        std::size_t close = rest.find(']');
        if (close == std::string::npos) {
            error = "server address '" + url + "' has an unclosed [";
            return false;
        }
        // In [a::b]:80 the closing bracket is at index 5, so the host is the 4 characters from
        // index 1 and the port text starts at index 7. With nothing after the bracket portText
        // stays empty and the scheme's port stands.
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':') {
                error = "server address '" + url + "' is not of the form http://host[:port]";
                return false;
            }
            portText = rest.substr(close + 2);
        }
        return true;
    }
    // Splits at the first colon, so an IPv6 address without brackets is refused: a::b gives host a
    // and port text ":b", which portNumber turns into 0.
    std::size_t colon = rest.find(':');
    host = rest.substr(0, colon);
    if (colon != std::string::npos) portText = rest.substr(colon + 1);
    // "host:" promises a port and gives none, which the port's check refuses.
    if (colon != std::string::npos && portText.empty()) portText = "x";
    return true;
}

// The port's digits as a number from 1 to 65535; 0 when they are not one.
int portNumber(const std::string& text) {
    int port = 0;
    for (char c : text) {
        // The range test comes before each multiplication, so port never passes 655359 and cannot
        // overflow, however many digits follow. 65536 gets through the loop and is refused at the
        // end; a sixth digit after it is refused here.
        if (c < '0' || c > '9' || port > 65535) return 0;
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535 ? port : 0;
}

} // namespace

std::optional<ServerAddress> parseServerUrl(const std::string& url, std::string& error) {
    ServerAddress a;
    std::string rest;
    if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
        a.port = protocol::DefaultPort;
    } else if (url.rfind("https://", 0) == 0) {
        a.scheme = "https";
        rest = url.substr(8);
        a.port = 443;
    } else {
        error = "server address '" + url + "' does not start with http:// or https://";
        return std::nullopt;
    }
    // Drops one slash only; a second one, or a path, is refused by the loop below.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    // The cast matters where char is signed: bytes above 127 would be negative there and count as
    // control characters.
    for (char c : rest)
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') {
            error = "server address '" + url + "' is not of the form http://host[:port]";
            return std::nullopt;
        }
    std::string portText;
    if (!splitHostPort(url, rest, a.host, portText, error)) return std::nullopt;
    if (a.host.empty()) {
        error = "server address '" + url + "' names no host";
        return std::nullopt;
    }
    // An empty port text keeps the default set with the scheme. 0 can mark a failure because it is
    // outside the accepted range.
    if (!portText.empty()) {
        a.port = portNumber(portText);
        if (a.port == 0) {
            error = "server address '" + url + "' has no port from 1 to 65535";
            return std::nullopt;
        }
    }
    return a;
}

// -- the HTTP connection ---------------------------------------------------------------------

struct LeaderboardClient::Http {
    std::unique_ptr<httplib::Client> client;
};

struct LeaderboardClient::Reply {
    bool ok = false;
    json body;
    BackendError error;
};

namespace {

// A status other than 200, with the server's own code and text when it gave them.
BackendError refusal(const httplib::Response& res, const json& parsed, const std::string& url) {
    BackendError e;
    e.status = res.status;
    // When the body was not JSON, parsed is a discarded value; is_object() is then false and the
    // general text with the status is used.
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_string()) {
        e.code = parsed["error"].get<std::string>();
        if (parsed.contains("message") && parsed["message"].is_string())
            e.message = parsed["message"].get<std::string>();
    } else {
        e.code = "error";
        e.message = "the server at " + url + " answered with status " + std::to_string(res.status);
    }
    if (res.has_header("Retry-After")) {
        // Retry-After may also hold a date, on which stoi throws; retryAfter then keeps its
        // default.
        try {
            e.retryAfter = std::stoi(res.get_header_value("Retry-After"));
        } catch (...) {}
    }
    return e;
}

} // namespace

LeaderboardClient::LeaderboardClient(ServerAddress server, std::string title, std::shared_ptr<AccountKeeper> accounts)
    : server_(std::move(server)), title_(std::move(title)), accounts_(std::move(accounts)),
      http_(std::make_unique<Http>()) {
    // Without a keeper the accounts live in memory only, and the methods below can use accounts_
    // without a null test.
    if (!accounts_) accounts_ = std::make_shared<AccountKeeper>();
    http_->client = std::make_unique<httplib::Client>(server_.url());
    // A board that cannot be had within a few seconds is shown as unavailable rather than
    // keeping the player waiting.
    http_->client->set_connection_timeout(3, 0);
    // postVerified puts this value back after its longer wait, so a change here has to be made
    // there too.
    http_->client->set_read_timeout(6, 0);
    http_->client->set_write_timeout(6, 0);
    http_->client->set_keep_alive(true);
    http_->client->set_tcp_nodelay(true);
}

// Http is defined only in this file and unique_ptr needs the full type to delete it, so the
// destructor cannot be defaulted in the header.
LeaderboardClient::~LeaderboardClient() = default;

LeaderboardClient::Reply LeaderboardClient::call(const std::string& method, const std::string& path,
                                                 const std::string& body, bool withAccount, const char* contentType) {
    Reply r;
    httplib::Headers headers;
    if (withAccount) {
        // Status 0 marks a failure that came before any HTTP answer: here nothing is sent at all,
        // and below the server could not be reached.
        auto creds = accounts_->get(server_.url());
        if (!creds) {
            r.error = {0, "not_signed_in", "no account on " + server_.url() + " yet; sign in first"};
            return r;
        }
        headers.emplace("Authorization", protocol::authorization(*creds));
    }
    // Any method other than GET goes out as a POST; a GET ignores body and contentType.
    httplib::Result res =
        method == "GET" ? http_->client->Get(path, headers) : http_->client->Post(path, headers, body, contentType);
    if (!res) {
        r.error = {0, "unreachable",
                   "cannot reach the leaderboard server at " + server_.url() + " (" + httplib::to_string(res.error()) +
                       ")"};
        return r;
    }
    // Parsed before the status is tested, since a refusal carries its code in the body as well.
    // The false argument makes bad JSON a discarded value instead of an exception.
    json parsed = json::parse(res->body, nullptr, false);
    // Only 200 is a success; a 204, for example, comes back as an error.
    if (res->status != 200) {
        r.error = refusal(*res, parsed, server_.url());
        return r;
    }
    if (!parsed.is_object()) {
        r.error = {res->status, "bad_answer", "the server at " + server_.url() + " did not answer in JSON"};
        return r;
    }
    r.ok = true;
    r.body = std::move(parsed);
    return r;
}

namespace {

// The answer's fields, read without throwing: a missing or odd field is a bad answer.
template <class T>
bool field(const json& body, const char* name, T& out) {
    // out is assigned only after the conversion has worked, so a caller that ignores the result
    // keeps the value it had before.
    auto it = body.find(name);
    if (it == body.end()) return false;
    try {
        out = it->get<T>();
        return true;
    } catch (const json::exception&) { return false; }
}

template <class T>
Answer<T> badAnswer(const ServerAddress& s, const char* what) {
    Answer<T> a;
    // The status is 200 because call() has already accepted the answer when a field proves
    // unreadable.
    a.error = {200, "bad_answer",
               std::string("the server at ") + s.url() + " sent a " + what + " the game cannot read"};
    return a;
}

} // namespace

Answer<SignIn> LeaderboardClient::signIn(const std::string& name) {
    const std::string url = server_.url();
    // With a kept account the Authorization header says who the player is, so the name is not
    // sent.
    if (accounts_->get(url)) {
        Reply r = call("POST", "/v1/signin", json{{"title", title_}}.dump(), true);
        if (r.ok) {
            Answer<SignIn> a;
            if (!field(r.body, "account", a.value.account) || !field(r.body, "name", a.value.name))
                return badAnswer<SignIn>(server_, "sign-in answer");
            a.ok = true;
            return a;
        }
        // A server whose store was started afresh no longer knows the account; any other
        // refusal (a wrong secret above all) must not quietly give the player a new one.
        if (r.error.code != "unknown_account") return {false, {}, r.error};
        // Forgotten before the new request: should that one fail, the next sign-in goes straight
        // to making an account.
        accounts_->forget(url);
    }
    Reply r = call("POST", "/v1/signin", json{{"title", title_}, {"name", name}}.dump(), false);
    if (!r.ok) return {false, {}, r.error};
    Answer<SignIn> a;
    protocol::Credentials creds;
    // A malformed secret is refused now because AccountKeeper skips such entries when it loads the
    // file, and the account would be gone at the next start.
    if (!field(r.body, "account", creds.account) || !field(r.body, "secret", creds.secret) ||
        !protocol::wellFormedSecret(creds.secret) || !field(r.body, "name", a.value.name))
        return badAnswer<SignIn>(server_, "sign-in answer");
    std::string why;
    // put() changes its list before it writes the file, so after this error another signIn in the
    // same run finds the account and does not make a second one.
    if (!accounts_->put(url, creds, why)) {
        a.error = {0, "profile", "the new account could not be kept in the profile: " + why};
        return a;
    }
    a.value.account = creds.account;
    a.value.created = true;
    a.ok = true;
    return a;
}

// Sends all values in one request. Like setDisplayName it needs a kept account: without one call()
// answers not_signed_in and nothing leaves the machine.
Answer<Done> LeaderboardClient::updateStatistics(const std::vector<std::pair<std::string, std::int64_t>>& values) {
    json list = json::array();
    for (auto& [name, value] : values) list.push_back(json{{"name", name}, {"value", value}});
    Reply r = call("POST", "/v1/stats", json{{"statistics", list}}.dump(), true);
    return {r.ok, {}, r.error};
}

Answer<Done> LeaderboardClient::setDisplayName(const std::string& name) {
    Reply r = call("POST", "/v1/name", json{{"name", name}}.dump(), true);
    return {r.ok, {}, r.error};
}

Answer<Done> LeaderboardClient::postVerified(const std::string& statistic, std::int64_t value,
                                             const std::string& recording) {
    if (statistic != "wheelie" && statistic != "distance")
        return {false, {}, {0, "not_verifiable", "only wheelie and distance records are verified from a recording"}};
    // The server re-simulates the ride before it answers: give it the time it allows for that.
    http_->client->set_read_timeout(40, 0);
    // The body is the raw recording, so the value travels in the query: a wheelie of 120 goes to
    // /v1/records/wheelie?value=120.
    Reply r = call("POST", "/v1/records/" + statistic + "?value=" + std::to_string(value), recording, true,
                   "application/octet-stream");
    // The HTTP client is shared by all calls; left at 40 seconds, a silent server would hold up
    // the later ones that long.
    http_->client->set_read_timeout(6, 0);
    return {r.ok, {}, r.error};
}

Answer<Board> LeaderboardClient::readBoard(const std::string& statistic, int start, int max) {
    Answer<Board> a;
    // The statistic goes into the path: only the names the protocol knows are sent at all.
    if (!protocol::findBoard(statistic)) {
        a.error = {0, "unknown_board", "no board named '" + statistic + "'"};
        return a;
    }
    // Reading a board takes no account, so it works before any sign-in.
    Reply r = call("GET", "/v1/boards/" + statistic + "?start=" + std::to_string(start) + "&max=" + std::to_string(max),
                   "", false);
    if (!r.ok) {
        a.error = r.error;
        return a;
    }
    json entries;
    if (!field(r.body, "version", a.value.version) || !field(r.body, "entries", entries) || !entries.is_array())
        return badAnswer<Board>(server_, "board");
    a.value.statistic = statistic;
    for (const json& e : entries) {
        BoardRow row;
        // One row without a position, name or value refuses the whole board, so a caller never
        // gets a list with gaps.
        if (!e.is_object() || !field(e, "position", row.position) || !field(e, "name", row.name) ||
            !field(e, "value", row.value))
            return badAnswer<Board>(server_, "board");
        // These four may be missing: the results are ignored and the row keeps its defaults.
        field(e, "account", row.account);
        field(e, "verified", row.verified);
        field(e, "autopilot", row.autopilot);
        field(e, "tag", row.tag);
        a.value.entries.push_back(std::move(row));
    }
    a.ok = true;
    return a;
}

Answer<AccountInfo> LeaderboardClient::account() {
    Answer<AccountInfo> a;
    Reply r = call("GET", "/v1/account", "", true);
    if (!r.ok) {
        a.error = r.error;
        return a;
    }
    json stats;
    if (!field(r.body, "account", a.value.account) || !field(r.body, "name", a.value.name) ||
        !field(r.body, "updates", a.value.updates) || !field(r.body, "statistics", stats) || !stats.is_object())
        return badAnswer<AccountInfo>(server_, "account");
    // A statistic that is not an integer is passed over, where an unreadable board row fails the
    // answer.
    for (auto& [k, v] : stats.items())
        if (v.is_number_integer()) a.value.statistics.emplace_back(k, v.get<std::int64_t>());
    a.ok = true;
    return a;
}

Answer<Done> LeaderboardClient::sendEvents(const std::string& eventsJson) {
    // The list is parsed and written again inside an object, so text that is not a JSON array is
    // refused without a request.
    json events = json::parse(eventsJson, nullptr, false);
    if (!events.is_array()) return {false, {}, {0, "bad_events", "the events to send are not a JSON list"}};
    // Events may go without an account, but asking call() for credentials that are not there would
    // stop them before sending.
    bool signedIn = accounts_->get(server_.url()).has_value();
    Reply r = call("POST", "/v1/events", json{{"events", events}}.dump(), signedIn);
    return {r.ok, {}, r.error};
}

// -- the worker ------------------------------------------------------------------------------

AsyncLeaderboard::AsyncLeaderboard(ServerAddress server, std::string title, std::shared_ptr<AccountKeeper> accounts)
    : client_(std::move(server), std::move(title), std::move(accounts)), worker_([this] { work(); }) {}

// Jobs still queued are dropped and their callbacks never run, nor do those of answers not yet
// polled. A call already under way is finished first, so join() can block for as long as it takes.
AsyncLeaderboard::~AsyncLeaderboard() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void AsyncLeaderboard::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Counted at submission, so pending() covers calls that are queued, running, or answered
        // and not yet handed over.
        ++outstanding_;
    }
    wake_.notify_one();
}

void AsyncLeaderboard::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock: a request can take seconds, and submit() or poll() would hold up
        // the game's thread for all of it.
        std::function<void()> deliver = job(client_);
        {
            std::lock_guard lock(mutex_);
            // An empty closure is queued too, because poll() lowers outstanding_ by the number of
            // answers it takes.
            answers_.push_back(std::move(deliver));
        }
        idle_.notify_all();
    }
}

void AsyncLeaderboard::poll() {
    // Called every frame: nothing is allocated when there is nothing to hand over.
    {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return;
        // The swap keeps the lock short and lets the callbacks run without it; they may submit
        // further calls, which would deadlock if mutex_ were still held. With 5 outstanding and 3
        // answered, pending() gives 2 while they run.
        delivering_.swap(answers_);
        outstanding_ -= static_cast<int>(delivering_.size());
    }
    for (auto& deliver : delivering_)
        if (deliver) deliver();
    delivering_.clear();
}

int AsyncLeaderboard::pending() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

// An empty jobs_ is not enough, since a running job is in neither queue: with one job taken there
// are 0 answers against 1 outstanding, and the wait goes on. Returns false when the time runs out
// first.
bool AsyncLeaderboard::waitIdle(double seconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [&] { return jobs_.empty() && static_cast<int>(answers_.size()) == outstanding_; });
}

// Goes through the queue so that the title changes on the worker and in order: calls submitted
// earlier still use the old one. There is no answer to report, so the closure is empty.
void AsyncLeaderboard::setTitleId(const std::string& title) {
    submit([title](LeaderboardClient& c) -> std::function<void()> {
        c.setTitle(title);
        return {};
    });
}

// Arguments are captured by value because the job outlives this call. The outer lambda runs on the
// worker, the inner one in poll() with its own copy of the answer; the methods below follow the
// same pattern.
void AsyncLeaderboard::signIn(const std::string& name, std::function<void(const Answer<SignIn>&)> done) {
    submit([name, done](LeaderboardClient& c) -> std::function<void()> {
        auto a = c.signIn(name);
        return [a, done] {
            if (done) done(a);
        };
    });
}

void AsyncLeaderboard::updateStatistics(std::vector<std::pair<std::string, std::int64_t>> values,
                                        std::function<void(const Answer<Done>&)> done) {
    submit([values, done](LeaderboardClient& c) -> std::function<void()> {
        auto a = c.updateStatistics(values);
        return [a, done] {
            if (done) done(a);
        };
    });
}

void AsyncLeaderboard::setDisplayName(const std::string& name, std::function<void(const Answer<Done>&)> done) {
    submit([name, done](LeaderboardClient& c) -> std::function<void()> {
        auto a = c.setDisplayName(name);
        return [a, done] {
            if (done) done(a);
        };
    });
}

void AsyncLeaderboard::readBoard(const std::string& statistic, int start, int max,
                                 std::function<void(const Answer<Board>&)> done) {
    submit([statistic, start, max, done](LeaderboardClient& c) -> std::function<void()> {
        auto a = c.readBoard(statistic, start, max);
        return [a, done] {
            if (done) done(a);
        };
    });
}

// The list is checked on the worker, so even bad_events arrives through done at a later poll().
void AsyncLeaderboard::sendEvents(const std::string& eventsJson, std::function<void(const Answer<Done>&)> done) {
    submit([eventsJson, done](LeaderboardClient& c) -> std::function<void()> {
        auto a = c.sendEvents(eventsJson);
        return [a, done] {
            if (done) done(a);
        };
    });
}

} // namespace net
