/*
 * Opens a leaderboard and fills its rows through a chain of asynchronous steps: sign in, post the
 * player's record, set the name, wait, read the board, show it. Each step starts the next from its
 * reply, and a failed reply ends the chain in unavailable(). opening_ numbers the openings, and a
 * reply is dropped when the number it was sent under is no longer the current one.
 */
#include "game/services/rankingoma.hpp"

#include "engine/core/Log.hpp"
#include "engine/net/LeaderboardBackend.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Time.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/BoardRules.hpp"

namespace game {

using namespace engine;

namespace {

void setText(SceneObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<Text>()) t->text = text;
}

// Gives null for a null parent or an index past the last child, so a missing row or label ends in
// setText doing nothing.
Transform* child(Transform* t, int i) { return t && i < t->childCount() ? t->getChild(i) : nullptr; }

void setChildText(Transform* row, int i, const std::string& text) {
    if (Transform* c = child(row, i)) setText(&c->object(), text);
}

} // namespace

net::LeaderboardBackend* rankingoma::backend() const {
    Services* s = context().services;
    return s ? s->leaderboard : nullptr;
}

void rankingoma::gotoleadernow(int taulu) {
    // Set before the chain starts, because the later steps look up their rule from tauluon.
    tauluon = taulu;
    if (SceneObject* view = scene().findAny("Viewportranking"))
        if (Transform* list = child(&view->transform(), 0)) list->object().setActive(true);
    loginfabiinjalatausldeader();
}

void rankingoma::loginfabiinjalatausldeader() {
    // Outdates replies still on their way: when this goes from 4 to 5, a sign-in reply carrying 4
    // stops at its first test.
    const std::uint64_t opening = ++opening_;
    if (SceneObject* canvas = scene().find("Canvas"); canvas && !loading.empty()) {
        if (SceneObject* o =
                scene().instantiate(loading, canvas->transform().position(), canvas->transform().rotation())) {
            o->transform().setParent(&canvas->transform(), false);
            o->transform().setLocalPosition({0, 0, 0});
            // showBoard and unavailable find the object by this tag to remove it.
            o->tag = "loading";
        }
    }
    email = prefs().getString("myname");
    net::LeaderboardBackend* b = backend();
    if (!b) {
        log().warningOnce("rankingoma-nobackend", "No leaderboard service in this world");
        unavailable();
        return;
    }
    // The title comes before signIn because the sign-in request carries it. A backend was found
    // through context().services, so that pointer is not null here.
    b->setTitleId(context().services->settings.leaderboardTitle);
    Ref<rankingoma> self(this);
    b->signIn(email, [self, opening](const net::Answer<net::SignIn>& a) {
        // The component may be gone when the reply comes, so self is tested before any member is
        // read.
        if (!self || self->opening_ != opening) return;
        if (!a.ok) {
            self->log().warning("Something went wrong with your first API call.  :(");
            self->log().error("Here's some debug information:");
            self->log().error(a.error.report());
            self->unavailable();
            return;
        }
        self->log().info("Congratulations, you made your first successful API call!");
        self->savetaleaderboard();
    });
}

void rankingoma::savetaleaderboard() {
    const BoardRule* rule = boardRule(tauluon);
    if (!rule) return;
    // The rating board's figures come from the room server's own ranking; the name still goes.
    if (!clientPosts(*rule)) return paivitanimi();
    std::optional<std::int64_t> value = recordToPost(*rule, prefs());
    // With no record to post the name and the two-second wait are skipped, and the board is read
    // at once.
    if (!value) {
        lataaleaderboard();
        return;
    }
    net::LeaderboardBackend* b = backend();
    if (!b) return unavailable();
    // Takes the current number without raising it, since this step still belongs to the same
    // opening.
    const std::uint64_t opening = opening_;
    Ref<rankingoma> self(this);
    b->updateStatistics({{std::string(rule->statistic), *value}}, [self, opening](const net::Answer<net::Done>& a) {
        if (!self || self->opening_ != opening) return;
        if (!a.ok) {
            self->log().error(a.error.report());
            self->unavailable();
            return;
        }
        self->log().info("User statistics updated");
        self->paivitanimi();
    });
}

void rankingoma::paivitanimi() {
    net::LeaderboardBackend* b = backend();
    if (!b) return unavailable();
    const std::uint64_t opening = opening_;
    Ref<rankingoma> self(this);
    b->setDisplayName(prefs().getString("myname"), [self, opening](const net::Answer<net::Done>& a) {
        if (!self || self->opening_ != opening) return;
        if (!a.ok) {
            self->log().error("Got error setting user data Ancestor to Rudaze");
            self->log().error(a.error.report());
            self->unavailable();
            return;
        }
        self->lataajaeka();
    });
}

void rankingoma::lataajaeka() {
    // lataaleaderboard leaves timeScale at 0, so it is set back to 1 before the timed wait begins.
    time().timeScale = 1.0f;
    startRoutine(lataaleadermyohas());
}

Routine rankingoma::lataaleadermyohas() {
    // Noted before the wait and compared after it: an opening made in those two seconds has its
    // own chain, and this one must not read the board for it.
    const std::uint64_t opening = opening_;
    co_await WaitSeconds{2.0f};
    if (opening_ == opening) lataaleaderboard();
}

void rankingoma::lataaleaderboard() {
    // showBoard uses howmanys as its row index and does not reset it, so it has to start at 0
    // here.
    howmanys = 0;
    const BoardRule* rule = boardRule(tauluon);
    net::LeaderboardBackend* b = backend();
    if (rule && b) {
        const std::uint64_t opening = opening_;
        Ref<rankingoma> self(this);
        b->readBoard(std::string(rule->statistic), 0, 50, [self, opening](const net::Answer<net::Board>& a) {
            if (!self || self->opening_ != opening) return;
            if (!a.ok) {
                self->log().error(a.error.report());
                self->unavailable();
                return;
            }
            self->showBoard(a.value);
        });
    } else if (rule) {
        unavailable();
    }
    // Set as soon as the request is made, without waiting for its answer, and also when there was
    // no rule or backend.
    time().timeScale = 0.0f;
}

void rankingoma::showBoard(const net::Board& board) {
    const BoardRule* rule = boardRule(tauluon);
    if (!rule) return;
    log().info("Leaderboard version: " + std::to_string(board.version));
    setText(scene().findAny("mydailyscore"), ownScoreLine(*rule, prefs()));
    for (SceneObject* o : scene().findAllWithTag("loading")) scene().destroy(o);
    Transform* rows = rankingcontent ? &rankingcontent->transform() : nullptr;
    // Blanks all 50 rows first; otherwise a board of 12 entries would leave rows 12 to 49 with the
    // text of the one before.
    for (int i = 0; i < 50; ++i) {
        setChildText(child(rows, i), 0, "");
        setChildText(child(rows, i), 1, "");
    }
    for (const net::BoardRow& e : board.entries) {
        log().info(std::to_string(howmanys) + ". " + e.name + " " + std::to_string(e.value) + "M.");
        // The server sends no more than asked for; a longer answer still stops at the last row.
        if (howmanys < 50) {
            // howmanys counts from 0, so the first entry is logged as 0 and shown as 1. The number
            // is the place in the answer, which was asked for from the top.
            setChildText(child(rows, howmanys), 0, std::to_string(howmanys + 1));
            // An entry that is both verified and autopilot gets only the verified mark.
            setChildText(child(rows, howmanys), 1,
                         rowText(*rule, shownName(e.name, e.tag), e.value) + (e.verified    ? verifiedMark
                                                                              : e.autopilot ? autopilotMark
                                                                                            : ""));
        }
        ++howmanys;
    }
}

// Ends the chain for every failure; it also works when no loading object was made or the score
// line is not found.
void rankingoma::unavailable() {
    for (SceneObject* o : scene().findAllWithTag("loading")) scene().destroy(o);
    setText(scene().findAny("mydailyscore"), Unavailable);
}

const MessageTable* rankingoma::messages() const {
    // Built on the first call and shared by all instances. showBoard and unavailable have no
    // entry, so they are reached from code only.
    static const MessageTable t = Messages<rankingoma>()
                                      .on("gotoleadernow", &rankingoma::gotoleadernow)
                                      .on("loginfabiinjalatausldeader", &rankingoma::loginfabiinjalatausldeader)
                                      .on("savetaleaderboard", &rankingoma::savetaleaderboard)
                                      .on("paivitanimi", &rankingoma::paivitanimi)
                                      .on("lataajaeka", &rankingoma::lataajaeka)
                                      .on("lataaleaderboard", &rankingoma::lataaleaderboard)
                                      .table;
    return &t;
}

} // namespace game
