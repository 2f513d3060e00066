#pragma once
// The `--report` line: one JSON object that the ride, its mode, its replay and the screen each add
// their fields to, printed as one line at the end. The names and values are a contract for the
// tests and tools that read it: add fields, never rename or drop one.
#include <string>

#include <nlohmann/json.hpp>

namespace wheelie {

class RideReport {
public:
    // `v` to 1/scale (10: tenths); a figure that is not finite (a store holding NaN) stays as it
    // is and comes out as null, never as a bare nan that no reader takes.
    static double rounded(double v, double scale);
    // Text as a JSON string even when it is not UTF-8 (a byte that is not becomes U+FFFD).
    static nlohmann::ordered_json text(const std::string& s);

    // Sets `key`; a key already there keeps its place and takes the new value.
    template <class T>
    void set(const std::string& key, T&& value) {
        line_[key] = std::forward<T>(value);
    }
    // Every field of `object`, in its order.
    template <class Json>
    void merge(const Json& object) {
        for (auto& [k, v] : object.items()) line_[k] = v;
    }

    const nlohmann::ordered_json& json() const { return line_; }
    std::string line() const { return line_.dump(); }

private:
    nlohmann::ordered_json line_ = nlohmann::ordered_json::object();
};

} // namespace wheelie
