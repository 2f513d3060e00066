#include "game/garage/savehelmet.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/Saturating.hpp"
#include "engine/store/Store.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/garage/GarageUi.hpp"

namespace game {

using namespace engine;

namespace {

// The material places of a helmet model: its shell and its visor, by the names the rider's
// models give them; a helmet put on before keeps the places it took.
bool isShell(const MaterialPtr& m) { return m && (m->name == "helmetpaint" || m->name.rfind("helmetshell", 0) == 0); }
bool isVisor(const MaterialPtr& m) { return m && (m->name == "screen" || m->name.rfind("helmetvisor", 0) == 0); }

} // namespace

void savehelmet::start() {
    // In the garage the rider menu shows the stored choice.
    if (scene().findAny("drivermenu")) loadmenuhelmet();
}

void savehelmet::tintButtons() {
    SceneObject* menu = scene().findAny("drivermenu");
    if (!menu) return;
    Transform& t = menu->transform();
    for (int i = 1; i <= 9 && i < t.childCount(); ++i)
        if (auto* img = t.getChild(i)->object().getComponent<UiImage>())
            img->color = i - 1 == helmet ? Color::rgb8(255, 214, 40) : Color::rgb8(128, 128, 128);
}

void savehelmet::selecthelmet(int helmis) {
    helmet = helmis;
    prefs().setInt("helmet", helmis);
    garageui::sound(scene(), "soitabuttonpush");
    tintButtons();
    // The rider on the turntable wears it at once.
    if (SceneObject* shown = scene().find("mopo33")) dress(shown);
}

void savehelmet::loadmenuhelmet() {
    helmet = prefs().getInt("helmet");
    tintButtons();
}

void savehelmet::loadracehelmet() {
    const int h = prefs().getInt("helmet");
    // A number without both materials is refused before anything changes.
    if (h < 0 || h >= static_cast<int>(helmets.size()) || h >= static_cast<int>(visors.size())) return;
    SceneObject* bike = scene().find("mopo");
    if (!bike || !bike->transform().findInDescendants(" Head")) {
        SceneObject* any = scene().findAny(" Head");
        bike = any && any->transform().parent() ? &any->transform().parent()->object() : any;
    }
    dress(bike);
    if (SceneObject* loading = scene().findAny("loadingwindow")) scene().destroy(loading);
}

bool savehelmet::dress(SceneObject* bike) {
    const int h = prefs().getInt("helmet");
    if (h < 0 || h >= static_cast<int>(helmets.size()) || h >= static_cast<int>(visors.size())) return false;
    Transform* head = bike ? bike->transform().findInDescendants(" Head") : nullptr;
    if (!head) return false;
    selectedhelmet = helmets[static_cast<size_t>(h)];
    selectedvisor = visors[static_cast<size_t>(h)];
    if (head->childCount() >= 4) {
        // Helmet 0 is the head as it comes; the others swap in one of the three shapes. Each
        // shape is set either way, so a helmet changed on the same rider does not stay on.
        const int shown = h == 0 ? 0 : h <= 3 ? 1 : h <= 6 ? 2 : 3;
        for (int i = 0; i < 4; ++i) head->getChild(i)->object().setActive(i == shown);
    }
    for (MeshRenderer* r : head->object().getComponentsInChildren<MeshRenderer>(true))
        for (MaterialPtr& m : r->sharedMaterials) {
            if (isShell(m)) m = selectedhelmet;
            else if (isVisor(m)) m = selectedvisor;
        }
    return true;
}

const MessageTable* savehelmet::messages() const {
    static const MessageTable t = Messages<savehelmet>()
                                      .on("selecthelmet", &savehelmet::selecthelmet)
                                      .on("loadmenuhelmet", &savehelmet::loadmenuhelmet)
                                      .on("loadracehelmet", &savehelmet::loadracehelmet)
                                      .table;
    return &t;
}

} // namespace game
