/*
 * Each entry goes first to stderr, if its level is echoed, then to the sinks in the order added,
 * and last into the history, which contains and count search.
 */
#include "engine/core/Log.hpp"

#include <cstdio>

namespace engine {

const char* toString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view text) {
    LogEntry e{level, std::string(text)};
    if ((level == LogLevel::Info && echoInfo_) || (level != LogLevel::Info && echoWarnings_))
        std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()), text.data());
    for (auto& s : sinks_) s(e);
    // Keep a bounded history so a long headless run cannot grow without end.
    if (capture_) {
        // Dropping the older half in one go keeps the costly shift of the vector rare; contains
        // and count no longer see those entries.
        if (entries_.size() >= 10000) entries_.erase(entries_.begin(), entries_.begin() + 5000);
        entries_.push_back(std::move(e));
    }
}

void Log::warningOnce(std::string_view key, std::string_view text) {
    // Both Once methods share one key set, so a key used for a warning also silences a later
    // errorOnce.
    if (once_.insert(std::string(key)).second) warning(text);
}

void Log::errorOnce(std::string_view key, std::string_view text) {
    if (once_.insert(std::string(key)).second) error(text);
}

bool Log::contains(std::string_view fragment) const {
    for (auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::count(LogLevel level) const {
    int n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

} // namespace engine
