// The account file: {"accounts": [{"server": URL, "account": ID, "secret": HEX}]}, readable by
// its owner only. It is written whole to a temporary file beside it and renamed over it, so a
// crash leaves the old file or the new one, never half of one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/services/online/LeaderboardClient.hpp"

namespace net {

using nlohmann::json;

AccountKeeper::AccountKeeper(std::string file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    struct stat st {};
    // A file others can read has given its secret away already; tighten it now and say so.
    if (::stat(file_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        ::chmod(file_.c_str(), 0600);
        loadProblem_ = file_ + " could be read by other users; it is now private to you";
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("accounts") || !doc["accounts"].is_array()) {
        loadProblem_ = file_ + " is not an account file; a new account will be made at the next sign-in";
        return;
    }
    for (const json& e : doc["accounts"]) {
        if (!e.is_object()) continue;
        auto server = e.find("server");
        auto account = e.find("account");
        auto secret = e.find("secret");
        if (server == e.end() || account == e.end() || secret == e.end() || !server->is_string() ||
            !account->is_number_integer() || !secret->is_string() ||
            !protocol::wellFormedSecret(secret->get<std::string>()))
            continue;
        accounts_.emplace_back(server->get<std::string>(),
                               protocol::Credentials{account->get<std::int64_t>(), secret->get<std::string>()});
    }
}

std::optional<protocol::Credentials> AccountKeeper::get(const std::string& serverUrl) const {
    std::lock_guard lock(mutex_);
    for (auto& [server, creds] : accounts_)
        if (server == serverUrl) return creds;
    return std::nullopt;
}

bool AccountKeeper::put(const std::string& serverUrl, const protocol::Credentials& c, std::string& error) {
    std::lock_guard lock(mutex_);
    bool found = false;
    for (auto& [server, creds] : accounts_)
        if (server == serverUrl) {
            creds = c;
            found = true;
        }
    if (!found) accounts_.emplace_back(serverUrl, c);
    return save(error);
}

void AccountKeeper::forget(const std::string& serverUrl) {
    std::lock_guard lock(mutex_);
    std::erase_if(accounts_, [&](auto& e) { return e.first == serverUrl; });
    std::string ignored;
    save(ignored);
}

bool AccountKeeper::save(std::string& error) const {
    if (file_.empty()) return true;
    json list = json::array();
    for (auto& [server, creds] : accounts_)
        list.push_back(json{{"server", server}, {"account", creds.account}, {"secret", creds.secret}});
    const std::string text = json{{"accounts", list}}.dump(2) + "\n";

    std::error_code ec;
    std::filesystem::path path(file_);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::string tmp = file_ + ".tmp";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    // The mode given to open is cut by the umask; this one is not.
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
        if (ok) saved = errno;
        ::unlink(tmp.c_str());
        error = "cannot write " + file_ + ": " + std::strerror(saved);
        return false;
    }
    return true;
}

} // namespace net
