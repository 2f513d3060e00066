/*
 * Makes figures and text fit to go into the report's one JSON line.
 */
#include "apps/wheelie/RideReport.hpp"

#include <cmath>

namespace wheelie {

double RideReport::rounded(double v, double scale) { return std::isfinite(v) ? std::round(v * scale) / scale : v; }

nlohmann::ordered_json RideReport::text(const std::string& s) {
    // Dumped and parsed back, since the plain dump() in line() throws on bytes that are not UTF-8.
    return nlohmann::ordered_json::parse(
        nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace wheelie
