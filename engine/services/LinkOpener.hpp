#pragma once
// Opening a web address in the desktop's browser. Only http and https addresses, checked first,
// and handed to the opener program as one argument of its own: no shell ever reads them.
#include <string>

namespace engine {

class Log;

// Why `url` is not opened; empty when it may be.
std::string linkProblem(const std::string& url);

// True for an address on a name kept for examples and tests (example.org and its kin, *.example,
// *.invalid, *.test): no real page is ever there, so a link to one is no link at all.
bool isPlaceholderLink(const std::string& url);

class LinkOpener {
public:
    // The program that opens a link, found on PATH when it has no "/" (tests give their own).
    explicit LinkOpener(Log& log, std::string program = "xdg-open") : log_(log), program_(std::move(program)) {}
    virtual ~LinkOpener() = default;
    // True when the opener was started. A refused address is logged once and not opened.
    virtual bool open(const std::string& url);

private:
    Log& log_;
    std::string program_;
};

} // namespace engine
