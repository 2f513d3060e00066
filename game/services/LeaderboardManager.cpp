/*
 * Signs in to the leaderboard service under the stored player name and, on success, keeps the
 * account's name and brings the shop menu to the origin. The answer arrives through a callback, so
 * kirjaaennenostoo returns without a result of its own. When the service is absent or refuses, the
 * failure is logged and the menu stays where it was.
 */
#include "game/services/LeaderboardManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/net/LeaderboardBackend.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

void LeaderboardManager::kirjaaennenostoo() {
    Services* s = context().services;
    if (!s || !s->leaderboard) {
        log().info("Authentication failed");
        return;
    }
    s->leaderboard->setTitleId(s->settings.leaderboardTitle);
    // The callback may outlive this component; the Ref lets it notice and return before touching
    // any member.
    Ref<LeaderboardManager> self(this);
    s->leaderboard->signIn(prefs().getString("myname"), [self](const net::Answer<net::SignIn>& a) {
        if (!self) return;
        if (!a.ok) {
            self->log().info("Authentication failed");
            return;
        }
        const std::string id = std::to_string(a.value.account);
        self->log().info("Authentication successful" + a.value.name + id);
        // Holds the name followed by the account number, not a mail address: "Ann" with account 42
        // gives "Ann42".
        self->email = a.value.name + id;
        self->myname = a.value.name;
        if (SceneObject* shop = self->scene().findAny("shopmenu")) shop->transform().setLocalPosition({0, 0, 0});
    });
}

const MessageTable* LeaderboardManager::messages() const {
    static const MessageTable t = [] {
        Messages<LeaderboardManager> m;
        m.on("kirjaaennenostoo", &LeaderboardManager::kirjaaennenostoo);
        // These names are bound to an empty method, so a scene object that sends them still finds
        // a handler.
        for (const char* name :
             {"addscoretolongesttail", "addscoretofastest", "addscoretotimeattack1", "addscoretotimeattack2",
              "addscoretotimeattack3", "addscoretotimeattack4", "addscoretodriftmeter", "addscoretohyppy",
              "addscoretodrift", "addscoretolava", "addscoretochallenge", "addscoretofly", "addscoretolongestwheelie",
              "addscoretolongestendo", "totalwheelies", "ShowLeaderboard", "kirjaudu"})
            m.on(name, &LeaderboardManager::noAction);
        return m.table;
    }();
    return &t;
}

} // namespace game
