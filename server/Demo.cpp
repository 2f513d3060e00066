// Rival players so a fresh server's boards are not empty at a first look.
#include <random>

#include "server/Secrets.hpp"
#include "server/Server.hpp"

namespace server {

int seedDemo(Database& db, unsigned seed) {
    if (db.accountCount() > 0) return 0;
    static const char* first[] = {"Zodi",  "Rudaze", "Mako", "Tiki", "Vroom", "Kaasu",
                                  "Nitro", "Pyry",   "Sisu", "Jalo", "Rally", "Moto"};
    static const char* last[] = {"rider", "wheels", "pro", "kid", "ace", "fox", "storm", "jet"};
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int made = 0;
    for (int i = 0; i < 36; ++i) {
        std::string name = std::string(first[pick(12)]) + last[pick(8)] + std::to_string(i + 1);
        // Nobody signs in as a demo player: its secret is thrown away at once.
        std::int64_t id = db.createAccount(name, hashSecret(newSecret()));
        std::vector<std::pair<std::string, std::int64_t>> values = {
            {"wheelie", 150 + pick(4800)},
            {"distance", 300 + pick(9000)},
            {"rating", 2 + pick(1500)},
            {"combo", 2 + pick(40)},
        };
        // Not everyone has played every mode.
        if (pick(4) == 0) values.erase(values.begin() + 1);
        db.updateStatistics(id, values);
        ++made;
    }
    return made;
}

} // namespace server
