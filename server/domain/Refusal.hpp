#pragma once
// What the leaderboard's domain says when it will not do what it was asked: a kind the routes
// turn into a status, a code for programs and a sentence for people. Thrown, so a check deep in a
// call ends the call with its own reason.
#include <string>

namespace server {

struct Refusal {
    enum class Kind {
        Invalid,     // the request says something the boards cannot take
        Unproven,    // no credentials, or ones that prove nothing
        Forbidden,   // proven, but not allowed to do this
        Unknown,     // no such account or board
        TooLarge,    // more than a call takes
        Unverified,  // the recording does not show what the post claims
        Limited,     // too many of these just now; retryAfter says when
        Broken,      // the server failed at its own part
        Unsupported, // this server does not do this
        Unavailable, // the server cannot do this just now
    };
    Kind kind;
    std::string code;
    std::string message;
    int retryAfter = 0; // whole seconds; 0 when trying again at once is fine
};

} // namespace server
