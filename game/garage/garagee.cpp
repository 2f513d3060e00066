/*
 * Runs the garage's first-visit set-up, its guarded progress reset, the quit request and the
 * loading indicator. The reset takes two messages: deletee only brings up the dialog, and
 * deleteconfirmed or deletecancelled puts it away again. Confirming empties the store and loads
 * scene 0.
 */
#include "game/garage/garagee.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Time.hpp"
#include "engine/store/Store.hpp"
#include "game/garage/GarageUi.hpp"
#include "game/progress/FirstRunSetup.hpp"

namespace game {

using namespace engine;
using namespace garageui;

void garagee::start() {
    std::string name;
    // The name label is written only when the set-up reports that it ran; otherwise this method
    // leaves it alone.
    if (runFirstRunSetup(prefs(), &name)) setText(scene(), "nametext", name);
    // The key's absence marks the first visit. It is stored at once, so the online button is
    // locked for this visit and left untouched on the next.
    if (!prefs().hasKey("garraa")) {
        prefs().setInt("garraa", 1);
        setClickable(scene(), "seriesbuttononline", false);
        setText(scene(), "onlinetext", "Online\nLocked");
        setText(scene(), "onlinenote", "Online races open from your next visit to the garage: ride first.");
    }
}

void garagee::deletee() {
    // One click must not wipe a player's progress: the dialog asks first.
    setText(scene(), "deletequestion", "Delete all progress?");
    moveLocal(scene(), "deletedialog", {0, 0, 0});
    sound(scene(), "soitabuttonpush");
}

void garagee::deleteconfirmed() {
    // This removes "garraa" too, so the online lock comes back for one visit after a reset.
    prefs().deleteAll();
    moveLocal(scene(), "deletedialog", kH0);
    // A fresh garage: the first-run set-up runs again as it loads.
    time().timeScale = 1;
    scenes().loadScene(0);
}

void garagee::deletecancelled() {
    moveLocal(scene(), "deletedialog", kH0);
    sound(scene(), "soitabuttonpush");
}

void garagee::quitgame() { scenes().requestQuit(); }

const MessageTable* garagee::messages() const {
    static const MessageTable t = Messages<garagee>()
                                      .on("deletee", &garagee::deletee)
                                      .on("deleteconfirmed", &garagee::deleteconfirmed)
                                      .on("deletecancelled", &garagee::deletecancelled)
                                      .on("quitgame", &garagee::quitgame)
                                      .table;
    return &t;
}

void GarageLoading::makeloading() {
    SceneObject* canvas = scene().find("Canvas");
    if (!canvas || loadingicon.empty()) return;
    if (SceneObject* o =
            scene().instantiate(loadingicon, canvas->transform().position(), canvas->transform().rotation())) {
        // Parenting comes first because the local position is measured from the parent: zero then
        // puts the indicator at the canvas's origin.
        o->transform().setParent(&canvas->transform(), false);
        o->transform().setLocalPosition({0, 0, 0});
    }
}

const MessageTable* GarageLoading::messages() const {
    static const MessageTable t = Messages<GarageLoading>().on("makeloading", &GarageLoading::makeloading).table;
    return &t;
}

} // namespace game
