/*
 * Gives a scene the player's settings, either as buttons to press or as plain objects that carry
 * the same behaviours. addSceneSettings makes the music player, the frame-rate read-out and the
 * fade, and for a scene without buttons also the objects that hold the quality, display, sound and
 * expert behaviours. buildSettingsButtons fills a settings panel with switches, whose clicks call
 * operations by name on components of the buttons' own objects or of another object. It finds the
 * read-out by its object name, so addSceneSettings has to run before it.
 */
#include "content/garage/SceneSettings.hpp"

#include "content/garage/GarageLayout.hpp"
#include "content/sounds/Music.hpp"
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Selectables.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/coinoffer.hpp"
#include "game/garage/debugslider.hpp"
#include "game/services/ShareUsage.hpp"
#include "game/settings/DisplaySettings.hpp"
#include "game/settings/FPSDisplay.hpp"
#include "game/settings/MusicVolume.hpp"
#include "game/settings/fadeIn.hpp"
#include "game/settings/musat.hpp"
#include "game/settings/mutesound.hpp"
#include "game/settings/shadowsettings.hpp"

namespace content {

using namespace engine;

namespace {

// The developer's friction sliders; hidden unless the store's "developermode" is 1.
void buildFrictionPanel(Scene& s, SceneObject* canvas) {
    const garage::FrictionLayout& L = garage::kFriction;
    UiImage* panel = ui::image(s, "frictionpanel", canvas, L.panel.pos, L.panel.size, garage::kCanvas.panel);
    SceneObject* p = &panel->object();
    p->addComponent<game::DeveloperPanel>();
    struct Row {
        const char* text;
        const char* operation;
        float value;
    };
    // The operation does two jobs: it names the call the slider makes and ends the slider's object
    // name, as in "frictionsaadanyt2". Renaming one changes both.
    const Row rows[] = {{"Extremum value", "saadanyt", 1.0f},
                        {"Asymptote slip", "saadanyt2", 0.5f},
                        {"Asymptote value", "saadanyt3", 0.75f},
                        {"Stiffness", "saadanyt4", 1.0f}};
    float y = L.top;
    for (const Row& r : rows) {
        ui::text(s, r.text, p, {-70, y}, {140, 24}, r.text, 16, TextAnchor::MiddleLeft)->color = Color::white();
        Slider* sl = ui::slider(s, std::string("friction") + r.operation, p, {75, y}, L.slider, 0, 2, r.value);
        sl->object().addComponent<game::debugslider>();
        // Bound after the slider has its starting value, so setting that value at creation does
        // not go through this call.
        sl->onValueChanged.addCall(&sl->object(), r.operation);
        y -= L.step;
    }
}

} // namespace

void addSceneSettings(Scene& s, int ownTrack, bool withButtons) {
    SceneObject* m = s.createObject("musat");
    // The source starts with the scene's own track, while the player component below gets all
    // three, whichever one that is.
    m->addComponent<AudioSource>()->configure(musicTrack(ownTrack), {.loop = true, .volume = 0.3f});
    auto* player = m->addComponent<game::musat>();
    player->musa1 = musicTrack(1);
    player->musa2 = musicTrack(2);
    player->musa3 = musicTrack(3);

    // Where the scene has no graphics button, this one applies the stored quality.
    if (!withButtons) {
        // With buttons, these behaviours sit on the buttons of buildSettingsButtons and on the
        // offers' expert toggle; making them here as well would put two of each in the scene.
        s.createObject("shadowsettings")->addComponent<game::shadowsettings>();
        s.createObject("displaysettings")->addComponent<game::DisplaySettings>();
        // A game started straight into a ride is muted as the player left it.
        s.createObject("soundsettings")->addComponent<game::mutesound>()->ismusic = 0;
        // Rides take the expert switch's choice from the store.
        s.createObject("expertmode")->addComponent<game::expertmodee>();
        // The canvas must already be in the scene for the sliders to appear; without one the panel
        // is skipped and the rest is still built.
        if (SceneObject* canvas = s.findAny("Canvas")) buildFrictionPanel(s, canvas);
    }
    s.createObject("FPSDisplay")->addComponent<game::FPSDisplay>();
    // Each scene comes up out of black, quickly: a ride's first second is worth seeing.
    auto* fade = s.createObject("fade")->addComponent<game::fadeIn>();
    fade->alpha = 0.7f;
    fade->fadeDir = -1;
    fade->fadeSpeed = 2.8f;
}

namespace garage {

namespace {

// Makes a settings button of the shared size with a white bold caption. A `labelName` gives the
// caption object a name of its own in place of "Text".
Button* switchButton(Scene& s, const char* name, SceneObject* parent, Vector2 pos, const char* text,
                     const char* labelName = nullptr) {
    const SettingsLayout& L = kSettings;
    Button* b = ui::button(s, name, parent, pos, L.button, text, kCanvas.button);
    if (Transform* t = b->object().transform().find("Text"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->color = Color::white();
            tx->bold = true;
            tx->fontSize = 20;
            // Comes after the lookup, which needs the old name; from here on, find("Text") on this
            // button no longer reaches the caption.
            if (labelName) t->object().name = labelName;
        }
    return b;
}

} // namespace

// Fills two columns downwards from L.top. Rows 0 to 2 come from stepping y, rows 5 and 6 are
// counted from the top directly, and rows 3 and 4 are left to buildOffers, which uses the same
// layout. The captions are fixed starting texts: nothing here reads a stored setting.
void buildSettingsButtons(Scene& s, SceneObject* menu) {
    const SettingsLayout& L = kSettings;
    float y = L.top;
    Button* graphics = switchButton(s, "graphicsbutton", menu, {L.leftX, y}, "Graphics:\nLow", "graphicstext");
    graphics->object().addComponent<game::shadowsettings>();
    graphics->onClick.addCall(&graphics->object(), "change");

    Button* window = switchButton(s, "windowbutton", menu, {L.rightX, y}, "Window:\nWindowed", "windowtext");
    // This one component serves three buttons: the vsync and render scale clicks below also target
    // the window button's object, so it has to be built before them and stay in the panel.
    window->object().addComponent<game::DisplaySettings>();
    window->onClick.addCall(&window->object(), "changewindow");

    y -= L.step;
    Button* sound = switchButton(s, "soundbutton", menu, {L.leftX, y}, "Mute: Off");
    // Sound and music share one component type and one operation; ismusic tells them apart, 0 here
    // and 1 on the music button.
    sound->object().addComponent<game::mutesound>()->ismusic = 0;
    sound->onClick.addCall(&sound->object(), "changevoice");

    Button* vsync = switchButton(s, "vsyncbutton", menu, {L.rightX, y}, "Vsync:\nOn", "vsynctext");
    vsync->onClick.addCall(&window->object(), "changevsync");

    y -= L.step;
    Button* music = switchButton(s, "musicbutton", menu, {L.leftX, y}, "Music: on");
    music->object().addComponent<game::mutesound>()->ismusic = 1;
    music->onClick.addCall(&music->object(), "changevoice");

    Button* fps = switchButton(s, "fpsbutton", menu, {L.rightX, y}, "Frame rate");
    // The lookup happens once, at build time, and its result is the click's fixed target.
    fps->onClick.addCall(s.findAny("FPSDisplay"), "toggle");

    // Below the offers' two rows: usage events leave the machine only when this is on.
    Toggle* share =
        ui::toggle(s, "shareusagetoggle", menu, {L.leftX, L.top - 5 * L.step}, {L.button.x, 44}, "Share usage data");
    // A toggle keeps its caption in a child named "Label", not "Text", so switchButton's styling
    // is repeated here for it.
    if (Transform* t = share->object().transform().find("Label"))
        if (auto* tx = t->object().getComponent<Text>()) {
            tx->color = Color::white();
            tx->fontSize = 18;
        }
    share->object().addComponent<game::ShareUsage>();
    share->onValueChanged.addCall(&share->object(), "changed");
    // The desktop's render scale: the window switches' column, on the row below the panel's others.
    Button* scale = switchButton(s, "renderscalebutton", menu, {L.rightX, L.top - 6 * L.step}, "Render scale:\n100 %",
                                 "renderscaletext");
    scale->onClick.addCall(&window->object(), "changerenderscale");
    // The music's loudness beside it, under the share toggle.
    Button* musicVolume = switchButton(s, "musicvolumebutton", menu, {L.leftX, L.top - 6 * L.step},
                                       "Music volume:\n100 %", "musicvolumetext");
    // Loudness has its own component and operation, apart from the on and off switch of the music
    // button.
    musicVolume->object().addComponent<game::MusicVolume>();
    musicVolume->onClick.addCall(&musicVolume->object(), "changemusicvolume");
}

} // namespace garage

} // namespace content
