#include "apps/wheelie/RideReport.hpp"

#include <cmath>
#include <cstdio>

namespace wheelie {

double RideReport::rounded(double v, double scale) { return std::isfinite(v) ? std::round(v * scale) / scale : v; }

nlohmann::ordered_json RideReport::text(const std::string& s) {
    return nlohmann::ordered_json::parse(
        nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void RideReport::addPairs(const std::string& pairs) {
    if (pairs.size() < 2) return;
    std::string text = pairs;
    text[0] = '{';
    text += '}';
    auto more = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!more.is_object()) {
        std::fprintf(stderr, "wheelie: report fields that are not JSON were left out: %s\n", pairs.c_str());
        return;
    }
    merge(more);
}

} // namespace wheelie
