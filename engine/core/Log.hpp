#pragma once
// A log with three levels. Each world owns one; tests capture what it wrote.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);
    // Writes only the first time `key` is seen, for faults that would repeat every frame.
    void warningOnce(std::string_view key, std::string_view text);
    void errorOnce(std::string_view key, std::string_view text);

    // Echo to stderr (on by default for warnings and errors; info only when verbose).
    void setEcho(bool warnings, bool info = false) {
        echoWarnings_ = warnings;
        echoInfo_ = info;
    }
    void setCapture(bool on) { capture_ = on; }
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(std::string_view fragment) const;
    int count(LogLevel level) const;
    void clear() { entries_.clear(); }
    void addSink(std::function<void(const LogEntry&)> sink) { sinks_.push_back(std::move(sink)); }

private:
    bool echoWarnings_ = true, echoInfo_ = false, capture_ = true;
    std::vector<LogEntry> entries_;
    std::set<std::string, std::less<>> once_;
    std::vector<std::function<void(const LogEntry&)>> sinks_;
};

const char* toString(LogLevel level);

} // namespace engine
