#include "apps/wheelie/ProgressFile.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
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

// A bad value is named in a refusal, but only as far as a player can read it: a whole value
// may be megabytes, or nested deep enough that writing it out would run off the stack.
std::string shortText(const Json& x) {
    if (x.is_object()) return "an object";
    if (x.is_array()) return "an array";
    if (x.is_binary()) return "binary data";
    std::string text = x.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr size_t Most = 40;
    if (text.size() > Most) text = text.substr(0, Most) + "...";
    return text;
}

std::string shapeError(const std::string& key) {
    return "key \"" + key + "\": needs exactly one of {\"int\": ...}, {\"float\": ...} or {\"string\": ...}";
}

// A key's value {kind: x}, taken apart.
bool readValue(std::string key, const std::string& kind, Json& x, StoreEntry& e, std::string& error) {
    e.key = std::move(key);
    auto fail = [&](const std::string& why) {
        error = "key \"" + e.key + "\": " + why;
        return false;
    };
    if (kind == "int") {
        if (!x.is_number_integer()) return fail("an int must be a whole number, not " + shortText(x));
        bool fits = x.is_number_unsigned() ? x.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                           : x.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                 x.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return fail(shortText(x) + " does not fit in a 32-bit int");
        e.kind = ValueKind::Int;
        e.i = static_cast<int>(x.get<std::int64_t>());
    } else if (kind == "float") {
        e.kind = ValueKind::Float;
        if (x.is_string()) {
            const std::string& s = x.get_ref<const std::string&>();
            if (s == "NaN") e.f = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity") e.f = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity") e.f = -std::numeric_limits<float>::infinity();
            else return fail("a float must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not " + shortText(x));
        } else if (x.is_number()) {
            e.f = floatFromDouble(x.get<double>());
            if (std::isinf(e.f)) return fail(shortText(x) + " is too large for a float");
        } else return fail("a float must be a number, not " + shortText(x));
    } else if (kind == "string") {
        if (!x.is_string()) return fail("a string must be text in quotes, not " + shortText(x));
        e.kind = ValueKind::String;
        e.s = std::move(x.get_ref<std::string&>());
    } else {
        return fail("unknown kind \"" + kind + "\" (int, float or string)");
    }
    return true;
}

} // namespace

bool progressToJson(const std::vector<StoreEntry>& entries, std::string& json, std::string& error) {
    // One key a line, so a player can read the file and a diff shows what a ride changed.
    std::string out = std::string("{\n  \"format\": \"") + FormatName +
                      "\",\n  \"version\": " + std::to_string(FormatVersion) + ",\n  \"keys\": {";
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

namespace {

// Reads a progress file as a stream of events: each key's value is checked and kept the moment
// it ends, so a file of a million keys costs one pass and no document in memory. The top-level
// fields and each key's small value are built as JSON values to check them as a whole.
class ProgressReader final : public nlohmann::json_sax<Json> {
public:
    explicit ProgressReader(std::vector<StoreEntry>& entries) : entries_(entries) {}

    Json top = Json::object();           // "format", "version" and any other field, but not the keys
    bool keysSeen = false;               // "keys" was an object (its contents are in the entries)
    std::optional<std::string> repeated; // the first name that appears twice in one object ("" too)
    std::string entryError;              // the first key whose value is not a good value
    std::string syntaxError;
    bool notAnObject = false;
    bool tooDeep = false;
    static constexpr int MaxDepth = 32;

    bool null() override { return value(nullptr); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    // Names and strings are copied, not moved: moving would take the parser's own buffer,
    // which it would then grow again for every token.
    bool string(string_t& v) override { return value(v); }
    bool binary(binary_t& v) override { return value(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        if (depth_ == 1) {
            noteName(topNames_, name);
            field_ = name;
        } else if (depth_ == 2 && inKeys_) {
            // Repeated keys are found once all are read, by sorting them.
            key_ = name;
        } else if (depth_ == 3 && slot_.open && building_.empty()) {
            if (++slot_.members == 1) {
                slot_.kind = name;
            } else {
                if (slot_.members == 2) slot_.names.insert(slot_.kind);
                noteName(slot_.names, name);
            }
        } else {
            noteName(building_.back().names, name);
            building_.back().pendingKey = std::move(name);
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        syntaxError = "not valid JSON: " + plainMessage(e);
        return false;
    }

private:
    // A value being built below the level the reader follows itself.
    struct Building {
        Json value;
        std::string pendingKey;
        std::set<std::string> names;
    };

    // The value object of one key, {kind: x}, read without building it: the common case of a
    // million keys must not cost a JSON object each.
    struct Slot {
        bool open = false;
        int members = 0;
        std::string kind;
        Json value;
        std::set<std::string> names; // only once a second member shows up
    };

    void noteName(std::set<std::string>& names, const std::string& name) {
        if (!names.insert(name).second && !repeated) repeated = name;
    }

    bool open(Json container) {
        // A progress file is three levels deep; anything far deeper is not one, and building it
        // would cost a stack frame a level.
        if (depth_ >= MaxDepth) {
            tooDeep = true;
            return false;
        }
        if (depth_ == 0) {
            ++depth_;
            if (!container.is_object()) {
                notAnObject = true;
                return false; // nothing in it can be a progress file
            }
            return true;
        }
        if (depth_ == 1 && building_.empty() && field_ == "keys" && container.is_object()) {
            ++depth_;
            inKeys_ = true;
            keysSeen = true;
            return true;
        }
        if (depth_ == 2 && inKeys_ && building_.empty() && container.is_object()) {
            ++depth_;
            slot_.open = true;
            slot_.members = 0;
            slot_.names.clear();
            return true;
        }
        ++depth_;
        building_.push_back({std::move(container), {}, {}});
        return true;
    }

    bool close() {
        --depth_;
        if (!building_.empty()) {
            Json done = std::move(building_.back().value);
            building_.pop_back();
            return value(std::move(done));
        }
        if (depth_ == 2 && slot_.open) {
            slot_.open = false;
            StoreEntry e;
            std::string error;
            if (slot_.members != 1) error = shapeError(key_);
            if (error.empty() && readValue(std::move(key_), slot_.kind, slot_.value, e, error))
                entries_.push_back(std::move(e));
            else if (entryError.empty()) entryError = error;
            return true;
        }
        if (depth_ == 1 && inKeys_) inKeys_ = false;
        return true;
    }

    // A finished value: into the container being built, or to the level it belongs to.
    bool value(Json v) {
        if (!building_.empty()) {
            Building& b = building_.back();
            if (b.value.is_object()) b.value[b.pendingKey] = std::move(v);
            else b.value.push_back(std::move(v));
            return true;
        }
        if (depth_ == 0) {
            notAnObject = true;
            return false;
        }
        if (depth_ == 1) {
            top[field_] = std::move(v);
            return true;
        }
        if (depth_ == 3 && slot_.open) {
            if (slot_.members == 1) slot_.value = std::move(v);
            return true;
        }
        // A bare value where {kind: x} belongs.
        if (depth_ == 2 && inKeys_ && entryError.empty()) entryError = shapeError(key_);
        return true;
    }

    std::vector<StoreEntry>& entries_;
    int depth_ = 0;
    bool inKeys_ = false;
    std::string field_, key_;
    std::set<std::string> topNames_;
    Slot slot_;
    std::vector<Building> building_;
};

} // namespace

bool progressFromJson(const std::string& text, std::vector<StoreEntry>& entries, std::string& error) {
    std::vector<StoreEntry> read;
    read.reserve(text.size() / 48); // about the shortest line of a key and its value
    ProgressReader reader(read);
    const bool parsed = Json::sax_parse(text, &reader);
    if (reader.notAnObject) {
        error = "not a progress file (expected an object with \"format\", \"version\" and \"keys\")";
        return false;
    }
    if (reader.tooDeep) {
        error = "not a progress file (values nested more than " + std::to_string(ProgressReader::MaxDepth) + " deep)";
        return false;
    }
    if (!parsed) {
        error = reader.syntaxError.empty() ? std::string("not valid JSON") : reader.syntaxError;
        return false;
    }
    // The parser itself would keep the last of two equal names without a word; a progress file
    // with a name twice is ambiguous, so it is refused. The keys come back in key order, which
    // also finds a repeated one without a table of names.
    auto byKey = [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; };
    if (!std::is_sorted(read.begin(), read.end(), byKey)) {
        // Sorted as indices, then moved into place once: an entry is far larger than an index.
        std::vector<std::uint32_t> order(read.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return read[a].key < read[b].key; });
        std::vector<StoreEntry> sorted;
        sorted.reserve(read.size());
        for (std::uint32_t i : order) sorted.push_back(std::move(read[i]));
        read = std::move(sorted);
    }
    auto twice = std::adjacent_find(read.begin(), read.end(),
                                    [](const StoreEntry& a, const StoreEntry& b) { return a.key == b.key; });
    if (twice != read.end() && !reader.repeated) reader.repeated = twice->key;
    if (reader.repeated) {
        error = "\"" + *reader.repeated + "\" appears twice";
        return false;
    }
    const Json& doc = reader.top;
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
        error = "progress file version " +
                (doc.contains("version") ? shortText(doc["version"]) : std::string("missing")) +
                " is not one this version reads (" + std::to_string(FormatVersion) + ")";
        return false;
    }
    if (!reader.keysSeen || doc.contains("keys")) {
        error = "\"keys\" must be an object of keys and their values";
        return false;
    }
    if (!reader.entryError.empty()) {
        error = reader.entryError;
        return false;
    }
    entries = std::move(read);
    return true;
}

} // namespace wheelie
