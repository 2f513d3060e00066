/*
 * Turns each event into one line of JSON, appends it to the local file and, while sharing is on,
 * queues it for the server. update(), flush() and shutdown() all send through sendBatch(), which
 * has one batch on its way at a time, guarded by inFlight_. Events stay at the front of the queue
 * until the answer arrives, so a failed batch needs no putting back. keepQueueIn() and shutdown()
 * carry the queue from one run to the next.
 */
#include "engine/services/Analytics.hpp"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/net/LeaderboardBackend.hpp"

namespace engine {

using nlohmann::json;

Analytics::Analytics(std::string file, Log& log, Clock clock)
    : file_(std::move(file)), log_(log), clock_(std::move(clock)) {}

void Analytics::send(const std::string& name, const EventParameters& parameters) {
    std::time_t t = std::chrono::system_clock::to_time_t(clock_());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    json params = json::object();
    for (auto& [k, v] : parameters) {
        if (std::holds_alternative<std::int64_t>(v)) params[k] = std::get<std::int64_t>(v);
        else params[k] = std::get<std::string>(v);
    }
    // dump() escapes line breaks inside strings, so one event is one line; keepQueueIn() relies on
    // that when it reads the queue back.
    const std::string line = json{{"time", stamp}, {"name", name}, {"parameters", params}}.dump();

    if (!file_.empty() && !fileFailed_) {
        std::error_code ec;
        std::filesystem::path p(file_);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream out(file_, std::ios::app | std::ios::binary);
        out << line << '\n';
        out.flush();
        // The flush above brings a write error out now. The first one turns the file off for the
        // life of this object, while queueing for the server goes on.
        if (!out) {
            fileFailed_ = true;
            log_.error("Usage events cannot be written to " + file_ + "; they are not kept from now on");
        }
    }
    if (sharing_) {
        queue_.push_back(line);
        while (queue_.size() > maxQueued) queue_.pop_front();
    }
}

void Analytics::setSharing(bool on) {
    sharing_ = on;
    if (!on) {
        queue_.clear();
        flushWanted_ = false;
    }
}

void Analytics::update() {
    if (!sharing_ || !backend_ || inFlight_ || queue_.empty()) return;
    auto now = clock_();
    // After a failed try the server gets a whole interval before the next one.
    if (lastFailed_ && now - lastTry_ < interval) return;
    // lastTry_ starts at the clock's epoch, so with a real clock the first event goes out at the
    // next update instead of waiting a whole interval.
    if (queue_.size() >= batchSize || flushWanted_ || now - lastTry_ >= interval) sendBatch();
}

void Analytics::flush() {
    if (!sharing_ || queue_.empty()) return;
    // Stays set until a good answer empties the queue, so update() goes on without waiting for the
    // interval: with a batch size of 20, 50 events leave as 20, 20 and 10.
    flushWanted_ = true;
    if (backend_ && !inFlight_) sendBatch();
}

void Analytics::keepQueueIn(std::string file) {
    queueFile_ = std::move(file);
    if (queueFile_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(queueFile_, ec)) return;
    if (sharing_) {
        std::ifstream in(queueFile_, std::ios::binary);
        std::deque<std::string> kept;
        // sendBatch() parses queued lines with no handler around it, and a malformed one would
        // throw there, so each is checked on the way in.
        for (std::string line; std::getline(in, line);) {
            // A line cut short by a crash is dropped; the rest still goes.
            if (line.empty() || !json::accept(line)) continue;
            kept.push_back(line);
        }
        // Kept events are older than anything queued since.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) queue_.push_front(*it);
        while (queue_.size() > maxQueued) queue_.pop_front();
    }
    // Removed even after reading, or the same events would be loaded again at the next start;
    // shutdown() writes the file anew if anything is left.
    std::filesystem::remove(queueFile_, ec);
}

void Analytics::shutdown(std::chrono::milliseconds wait) {
    if (!sharing_) return;
    // Measured on the steady clock, not clock_, so a change of the system time or a test's clock
    // cannot stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool failed = false;
    // Each turn either sends a batch or polls for the answer to the last one. A failure seen after
    // a poll ends the loop early, leaving the rest for the queue file.
    while (backend_ && !queue_.empty() && !failed && std::chrono::steady_clock::now() < deadline) {
        if (!inFlight_) {
            sendBatch();
            continue;
        }
        backend_->poll();
        if (!inFlight_) failed = lastFailed_;
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A batch still on its way is kept too: it leaves the queue only once the server took it.
    if (backend_ && inFlight_) { backend_->poll(); }
    backend_ = nullptr;
    if (queue_.empty() || queueFile_.empty()) return;
    std::error_code ec;
    std::filesystem::path p(queueFile_);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(queueFile_, std::ios::trunc | std::ios::binary);
    for (const std::string& line : queue_) out << line << '\n';
    out.flush();
    if (!out) log_.error("Usage events waiting to be sent could not be kept in " + queueFile_);
}

void Analytics::sendBatch() {
    lastTry_ = clock_();
    const std::size_t n = std::min(queue_.size(), batchSize);
    json batch = json::array();
    for (std::size_t i = 0; i < n; ++i) batch.push_back(json::parse(queue_[i]));
    // Set before the call: if the backend answered inside sendEvents(), setting it afterwards
    // would leave it true and block every later batch.
    inFlight_ = true;
    backend_->sendEvents(batch.dump(), [this, n](const net::Answer<net::Done>& a) {
        inFlight_ = false;
        lastFailed_ = !a.ok;
        if (a.ok) {
            // Only what was sent leaves the queue: events added meanwhile wait for the next batch.
            for (std::size_t i = 0; i < n && !queue_.empty(); ++i) queue_.pop_front();
            if (queue_.empty()) flushWanted_ = false;
        } else {
            log_.warningOnce("analytics-send",
                             "Usage events could not be sent; they wait for the next try: " + a.error.report());
        }
    });
}

} // namespace engine
