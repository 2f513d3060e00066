/*
 * Switches either the "musat" source or the master volume, as ismusic tells, and keeps the two
 * states under separate keys. start() acts only on a stored "off"; changevoice() flips the state,
 * applies it, sets the label and saves it.
 */
#include "game/settings/mutesound.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Store.hpp"
#include "game/settings/SettingsText.hpp"

namespace game {

using namespace engine;

void mutesound::setLabel(const char* text) {
    Transform& t = object().transform();
    if (t.childCount() > 0) settingstext::set(&t.getChild(0)->object(), text);
}

void mutesound::music(bool play) {
    // Without the object or its source nothing is played or stopped, but changevoice() still
    // updates the label and the store.
    SceneObject* m = scene().find("musat");
    auto* a = m ? m->getComponent<AudioSource>() : nullptr;
    if (!a) return;
    if (play) a->play();
    else a->stop();
}

// When the stored state is not off, the label keeps the text the scene gave it and muteison stays
// as it was.
void mutesound::start() {
    if (ismusic == 1) {
        if (prefs().getInt("musamutella") == 1) {
            // musat::start() already stays silent for this key; the stop covers a source that is
            // playing all the same.
            music(false);
            muteison = 1;
            setLabel("Music: off");
        }
    } else if (prefs().getInt("ismuted") == 1) {
        muteison = 1;
        audio().setMasterVolume(0);
        setLabel("Mute: On");
    }
}

void mutesound::changevoice() {
    if (ismusic == 1) {
        if (muteison == 0) {
            muteison = 1;
            music(false);
            setLabel("Music: off");
        } else {
            muteison = 0;
            music(true);
            setLabel("Music: on");
        }
        // musat::start() reads the same key, so the choice also holds when the next scene starts.
        prefs().setInt("musamutella", muteison);
    } else {
        if (muteison == 0) {
            muteison = 1;
            // Works on the overall volume and stops no source, so unmuting only has to set it back
            // to 1.
            audio().setMasterVolume(0);
            setLabel("Mute: On");
        } else {
            muteison = 0;
            audio().setMasterVolume(1);
            setLabel("Mute: Off");
        }
        prefs().setInt("ismuted", muteison);
    }
}

const MessageTable* mutesound::messages() const {
    static const MessageTable t = Messages<mutesound>().on("changevoice", &mutesound::changevoice).table;
    return &t;
}

} // namespace game
