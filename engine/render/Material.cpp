/*
 * Guesses from a material's name how its surface takes light, and picks out tyres. Material's
 * named constructor runs both lookups once, so renaming a material afterwards changes neither its
 * surface nor its contact shadow. Both search a lower-cased copy of the name for substrings:
 * "Front_Tyre" counts as a tyre.
 */
#include "engine/render/Material.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct Kind {
    // Must be lower case: it is sought in a lower-cased name, so a capital here would never match.
    const char* word;
    // Roughness first, then metallic, the order in which Surface declares them.
    Surface surface;
};

// First word found wins, so the narrower words come before the wider ones ("helmetvisor" is a
// visor, not a helmet's paint).
constexpr Kind kKinds[] = {
    {"visor", {0.05f, 0.0f}},  {"glass", {0.05f, 0.0f}},  {"screen", {0.1f, 0.0f}},    {"water", {0.1f, 0.0f}},
    {"chrome", {0.15f, 1.0f}}, {"exhaust", {0.2f, 1.0f}}, {"gold", {0.2f, 1.0f}},      {"titanium", {0.25f, 1.0f}},
    {"steel", {0.3f, 1.0f}},   {"disk", {0.3f, 1.0f}},    {"disc", {0.3f, 1.0f}},      {"metal", {0.35f, 1.0f}},
    {"rim", {0.3f, 0.5f}},     {"carbon", {0.35f, 0.0f}}, {"paint", {0.25f, 0.0f}},    {"chassis", {0.25f, 0.0f}},
    {"helmet", {0.25f, 0.0f}}, {"shell", {0.25f, 0.0f}},  {"frame", {0.3f, 0.0f}},     {"fairing", {0.25f, 0.0f}},
    {"tank", {0.25f, 0.0f}},   {"tyre", {0.9f, 0.0f}},    {"tire", {0.9f, 0.0f}},      {"rubber", {0.9f, 0.0f}},
    {"grip", {0.9f, 0.0f}},    {"suit", {0.6f, 0.0f}},    {"skin", {0.6f, 0.0f}},      {"shoe", {0.6f, 0.0f}},
    {"boot", {0.6f, 0.0f}},    {"glove", {0.6f, 0.0f}},   {"seat", {0.6f, 0.0f}},      {"asphalt", {0.85f, 0.0f}},
    {"road", {0.85f, 0.0f}},   {"track", {0.85f, 0.0f}},  {"concrete", {0.85f, 0.0f}}, {"stone", {0.85f, 0.0f}},
    {"rock", {0.85f, 0.0f}},   {"brick", {0.85f, 0.0f}},  {"wall", {0.85f, 0.0f}},     {"building", {0.8f, 0.0f}},
    {"roof", {0.8f, 0.0f}},    {"grass", {0.95f, 0.0f}},  {"turf", {0.95f, 0.0f}},     {"land", {0.95f, 0.0f}},
    {"ground", {0.95f, 0.0f}}, {"dirt", {0.95f, 0.0f}},   {"soil", {0.95f, 0.0f}},     {"leaves", {0.95f, 0.0f}},
    {"crown", {0.95f, 0.0f}},  {"hill", {0.95f, 0.0f}},   {"trunk", {0.9f, 0.0f}},     {"log", {0.9f, 0.0f}},
};

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

bool isTyreName(std::string_view name) {
    const std::string lower = lowerCase(name);
    return lower.find("tyre") != std::string::npos || lower.find("tire") != std::string::npos;
}

Surface surfaceForName(std::string_view name) {
    const std::string lower = lowerCase(name);
    // Table order decides, not position in the name: "RimChrome" gets chrome's {0.15, 1.0}, since
    // "chrome" is listed before "rim".
    for (const Kind& k : kKinds)
        if (lower.find(k.word) != std::string::npos) return k.surface;
    // An unknown or empty name gets Surface's defaults, roughness 0.7 and no metal.
    return {};
}

} // namespace engine
