/*
 * Reports garage actions to the analytics service as named events. An operation is called directly
 * or by name through the message table, and each ends in sendEvent(). Thirteen go through plain()
 * and carry no progress values; the other four read theirs from the store as they send. The class
 * keeps no state, so the operations may come in any order and as often as wanted.
 */
#include "game/services/eventtracker.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/Services.hpp"
#include "engine/store/Store.hpp"

namespace game {

using namespace engine;

namespace {

// The one way out to the service. Without services or analytics the event is dropped and not kept
// for later, so callers need no check of their own.
void sendEvent(const Component& c, const std::string& name, const EventParameters& params) {
    if (Services* s = c.context().services; s && s->analytics) s->analytics->send(name, params);
}

} // namespace

// The value is written as std::string() so that the parameter is a text, where the operations with
// progress values send whole numbers.
void eventtracker::plain(const std::string& name) { sendEvent(*this, name, {{name, std::string()}}); }

// The text passed here is what the service receives. It is separate from the message name in the
// table below, so renaming one leaves the other as it was.
void eventtracker::rankinglistaan() { plain("rankinglistaan"); }
void eventtracker::rankinglistaan2() { plain("rankinglistaan2"); }
void eventtracker::avaapartsmenun() { plain("avaapartsmenun"); }
void eventtracker::avaapaintmenun() { plain("avaapaintmenun"); }
void eventtracker::avaatriplan() { plain("avaatriplan"); }
void eventtracker::ostaapartsin() { plain("ostaapartsin"); }
void eventtracker::ostaapaintin() { plain("ostaapaintin"); }
void eventtracker::shadows() { plain("shadows"); }
void eventtracker::invitee() { plain("invitee"); }
void eventtracker::faceleaderiin() { plain("faceleaderiin"); }
void eventtracker::experttiin() { plain("experttiin"); }
void eventtracker::sharee() { plain("sharee"); }
void eventtracker::restart() { plain("restart"); }

// The parameter names differ from the store keys: "coinssei" carries "coins" and "bike" carries
// "mopo". The braces widen each int to the 64-bit type the parameters take.
void eventtracker::bikesiin() {
    sendEvent(*this, "bikesiin",
              {{"coinssei", std::int64_t{prefs().getInt("coins")}}, {"bike", std::int64_t{prefs().getInt("mopo")}}});
}
// Reads "maa", the key the test ride offer in RewardedVideoButton sets to 6 before its level
// loads.
void eventtracker::tracks() { sendEvent(*this, "tracks", {{"track", std::int64_t{prefs().getInt("maa")}}}); }
// Sends the whole balance at this moment, not the amount of a reward, so the figure depends on
// whether the call comes before or after a payment.
void eventtracker::doublecoins() {
    sendEvent(*this, "doublecoins", {{"coins", std::int64_t{prefs().getInt("coins")}}});
}
// The day figure is only read here, so sending the event twice reports the same day twice.
void eventtracker::playday() { sendEvent(*this, "playday", {{"dayis", std::int64_t{prefs().getInt("howmanyday")}}}); }

// An operation missing from this table can still be called directly but not by name. A new one
// therefore needs its line here as well as its declaration.
const MessageTable* eventtracker::messages() const {
    static const MessageTable t = Messages<eventtracker>()
                                      .on("rankinglistaan", &eventtracker::rankinglistaan)
                                      .on("rankinglistaan2", &eventtracker::rankinglistaan2)
                                      .on("avaapartsmenun", &eventtracker::avaapartsmenun)
                                      .on("avaapaintmenun", &eventtracker::avaapaintmenun)
                                      .on("avaatriplan", &eventtracker::avaatriplan)
                                      .on("ostaapartsin", &eventtracker::ostaapartsin)
                                      .on("ostaapaintin", &eventtracker::ostaapaintin)
                                      .on("shadows", &eventtracker::shadows)
                                      .on("invitee", &eventtracker::invitee)
                                      .on("faceleaderiin", &eventtracker::faceleaderiin)
                                      .on("experttiin", &eventtracker::experttiin)
                                      .on("sharee", &eventtracker::sharee)
                                      .on("restart", &eventtracker::restart)
                                      .on("bikesiin", &eventtracker::bikesiin)
                                      .on("tracks", &eventtracker::tracks)
                                      .on("doublecoins", &eventtracker::doublecoins)
                                      .on("playday", &eventtracker::playday)
                                      .table;
    return &t;
}

} // namespace game
