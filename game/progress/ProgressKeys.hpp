#pragma once
// The progress store's key vocabulary. Fixed keys are written inline where they are used
// ("coins", "maa", "mopo", ...); the composite keys are built here so that every Part spells
// them the same way: numbers in plain decimal digits, in the order shown.
#include <string>
#include <string_view>

namespace game::keys {

inline std::string num(int n) { return std::to_string(n); }

// N + "parts" + c, N + "chassiscolor1", N + "nitroamount", ...
inline std::string bike(int n, std::string_view text) { return num(n) + std::string(text); }
inline std::string bike(int n, std::string_view text, int m) { return num(n) + std::string(text) + num(m); }
// N + "partspaid" + c + o
inline std::string partPaid(int n, int category, int option) {
    return num(n) + "partspaid" + num(category) + num(option);
}
// "mopo" + N + "motor", "mopo" + N + "turbopaid", ...
inline std::string upgrade(int n, std::string_view text) { return "mopo" + num(n) + std::string(text); }
// "unlocked" + N, "achidone" + n, "paintmopochassis" + N, "hiddenfound" + n, ...
inline std::string suffixed(std::string_view text, int n) { return std::string(text) + num(n); }

// The rear-rim special paint gets a key of its own: "paintmoporim1" + N would spell the same
// text as the front-rim key "paintmoporim" + (N + 10), so one bike's choice would overwrite
// another's.
inline std::string rearRimPaint(int n) { return "paintmoporear" + num(n); }

} // namespace game::keys
