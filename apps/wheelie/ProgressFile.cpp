#include "apps/wheelie/ProgressFile.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace wheelie {

namespace {

using Json = nlohmann::ordered_json;
using engine::StoreEntry;
using engine::ValueKind;

constexpr const char* FormatName = "wheelie-progress";
constexpr int FormatVersion = 1;

// The double nearest the float's shortest digits, so the file shows 0.3683 and not
// 0.36829999089241028.
double shortestAsDouble(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// Back from that double. A cast alone rounds twice (digits to double, double to float) and
// can land one step off; the float whose own shortest digits give this double is the one.
float floatFromDouble(double d) {
    float f = static_cast<float>(d);
    for (float candidate : {f, std::nextafter(f, -INFINITY), std::nextafter(f, INFINITY)})
        if (std::isfinite(candidate) && shortestAsDouble(candidate) == d) return candidate;
    return f;
}

Json floatValue(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return shortestAsDouble(f);
}

// Drops the library's "[json.exception.parse_error.101] " prefix: the player needs the rest.
std::string plainMessage(const std::exception& e) {
    std::string m = e.what();
    if (m.rfind("[json.exception.", 0) == 0) {
        size_t close = m.find("] ");
        if (close != std::string::npos) m.erase(0, close + 2);
    }
    return m;
}

bool readEntry(const std::string& key, const Json& v, StoreEntry& e, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "key \"" + key + "\": " + why;
        return false;
    };
    if (!v.is_object() || v.size() != 1)
        return fail("needs exactly one of {\"int\": ...}, {\"float\": ...} or {\"string\": ...}");
    const std::string& kind = v.begin().key();
    const Json& x = v.begin().value();
    e.key = key;
    if (kind == "int") {
        if (!x.is_number_integer()) return fail("an int must be a whole number, not " + x.dump());
        bool fits = x.is_number_unsigned() ? x.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                           : x.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                 x.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return fail(x.dump() + " does not fit in a 32-bit int");
        e.kind = ValueKind::Int;
        e.i = static_cast<int>(x.get<std::int64_t>());
    } else if (kind == "float") {
        e.kind = ValueKind::Float;
        if (x.is_string()) {
            const std::string& s = x.get_ref<const std::string&>();
            if (s == "NaN") e.f = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity") e.f = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity") e.f = -std::numeric_limits<float>::infinity();
            else return fail("a float must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not " + x.dump());
        } else if (x.is_number()) {
            e.f = floatFromDouble(x.get<double>());
            if (std::isinf(e.f)) return fail(x.dump() + " is too large for a float");
        } else return fail("a float must be a number, not " + x.dump());
    } else if (kind == "string") {
        if (!x.is_string()) return fail("a string must be text in quotes, not " + x.dump());
        e.kind = ValueKind::String;
        e.s = x.get<std::string>();
    } else {
        return fail("unknown kind \"" + kind + "\" (int, float or string)");
    }
    return true;
}

} // namespace

bool progressToJson(const std::vector<StoreEntry>& entries, std::string& json, std::string& error) {
    // One key a line, so a player can read the file and a diff shows what a ride changed.
    std::string out = std::string("{\n  \"format\": \"") + FormatName + "\",\n  \"version\": " +
                      std::to_string(FormatVersion) + ",\n  \"keys\": {";
    try {
        for (size_t n = 0; n < entries.size(); ++n) {
            const StoreEntry& e = entries[n];
            Json v;
            switch (e.kind) {
            case ValueKind::Int: v["int"] = e.i; break;
            case ValueKind::Float: v["float"] = floatValue(e.f); break;
            case ValueKind::String: v["string"] = e.s; break;
            }
            out += n == 0 ? "\n    " : ",\n    ";
            out += Json(e.key).dump() + ": " + v.dump();
        }
    } catch (const Json::type_error& e) {
        error = "the store holds text that is not UTF-8 (" + plainMessage(e) + ")";
        return false;
    }
    out += entries.empty() ? "}\n}\n" : "\n  }\n}\n";
    json = std::move(out);
    return true;
}

bool progressFromJson(const std::string& text, std::vector<StoreEntry>& entries, std::string& error) {
    // The parser keeps the last of two equal names without a word; a progress file with a key
    // twice is ambiguous, so it is refused.
    std::vector<std::set<std::string>> names;
    std::string repeated;
    Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) names.emplace_back();
        else if (event == Json::parse_event_t::object_end) names.pop_back();
        else if (event == Json::parse_event_t::key && !names.empty() &&
                 !names.back().insert(parsed.get<std::string>()).second && repeated.empty())
            repeated = parsed.get<std::string>();
        return true;
    };
    Json doc;
    try {
        doc = Json::parse(text, watch);
    } catch (const Json::exception& e) {
        error = "not valid JSON: " + plainMessage(e);
        return false;
    }
    if (!repeated.empty()) {
        error = "\"" + repeated + "\" appears twice";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a progress file (expected an object with \"format\", \"version\" and \"keys\")";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "format" && it.key() != "version" && it.key() != "keys") {
            error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    }
    if (!doc.contains("format") || doc["format"] != FormatName) {
        error = std::string("not a progress file (\"format\" must be \"") + FormatName + "\")";
        return false;
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != FormatVersion) {
        error = "progress file version " + (doc.contains("version") ? doc["version"].dump() : std::string("missing")) +
                " is not one this version reads (" + std::to_string(FormatVersion) + ")";
        return false;
    }
    if (!doc.contains("keys") || !doc["keys"].is_object()) {
        error = "\"keys\" must be an object of keys and their values";
        return false;
    }
    std::vector<StoreEntry> read;
    read.reserve(doc["keys"].size());
    for (auto it = doc["keys"].begin(); it != doc["keys"].end(); ++it) {
        StoreEntry e;
        if (!readEntry(it.key(), it.value(), e, error)) return false;
        read.push_back(std::move(e));
    }
    entries = std::move(read);
    return true;
}

} // namespace wheelie
