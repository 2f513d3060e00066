/*
 * Turns a failed backend call into text.
 */
#include "engine/net/LeaderboardBackend.hpp"

namespace net {

std::string BackendError::report() const {
    // Without an HTTP status, retryAfter is left out and an empty code reads "error".
    if (status == 0) return (code.empty() ? std::string("error") : code) + ": " + message;
    std::string line = "HTTP " + std::to_string(status) + " " + code + ": " + message;
    if (retryAfter > 0) line += " (retry after " + std::to_string(retryAfter) + " s)";
    return line;
}

} // namespace net
