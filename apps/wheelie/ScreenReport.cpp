#include "apps/wheelie/ScreenReport.hpp"
#include "apps/wheelie/RideReport.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/app/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Widgets.hpp"

namespace wheelie {

namespace {

struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    bool behind = false;
    bool empty() const { return x1 < x0; }
};

// The eight corners of each mesh under `o`, as the camera puts them on the screen. Hidden parts
// count too: the box says where the bike is, so a test can tell whether it is drawn there.
void addMeshes(const engine::SceneObject* o, const engine::Camera& cam, int w, int h, Box& box) {
    for (engine::MeshRenderer* mr : o->getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!mr->mesh || mr->mesh->vertices.empty()) continue;
        const engine::Bounds& b = mr->mesh->cachedBounds();
        const engine::Transform& t = mr->object().transform();
        for (int c = 0; c < 8; ++c) {
            engine::Vector3 local{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z};
            engine::Vector3 p = cam.worldToScreenPoint(t.transformPoint(local), w, h);
            if (p.z <= 0) {
                box.behind = true;
                continue;
            }
            box.x0 = std::min(box.x0, p.x);
            box.y0 = std::min(box.y0, p.y);
            box.x1 = std::max(box.x1, p.x);
            box.y1 = std::max(box.y1, p.y);
        }
    }
}

} // namespace

void addScreenReport(RideReport& report, engine::Runtime& rt) {
    nlohmann::json j = nlohmann::json::object();
    engine::Renderer& r = rt.renderer();
    const int w = r.width(), h = r.height();
    j["screen"] = {w, h};
    j["paused"] = rt.time().timeScale == 0;
    nlohmann::json box = nlohmann::json::array();
    engine::Scene& s = rt.scene();
    const engine::SceneObject* bike = s.find("mopo");
    const engine::SceneObject* rider = s.find("Player");
    if (const engine::Camera* cam = r.currentCamera(); cam && bike && w > 0 && h > 0) {
        Box b;
        addMeshes(bike, *cam, w, h, b);
        // The rider rides along as a child of the bike in most rigs; where not, it counts too.
        if (rider && !rider->transform().isChildOf(bike->transform())) addMeshes(rider, *cam, w, h, b);
        if (!b.empty() && !b.behind)
            box = {std::lround(b.x0), std::lround(b.y0), std::lround(b.x1 - b.x0), std::lround(b.y1 - b.y0)};
    }
    j["bike_box"] = box;
    // Parked panels sit thousands of pixels off; what is left is what a player can read.
    nlohmann::json texts = nlohmann::json::array();
    for (engine::Text* t : s.findAll<engine::Text>()) {
        if (w <= 0 || h <= 0) break; // nothing is drawn without a window
        if (t->text.empty() || !t->enabled() || !t->object().activeInHierarchy()) continue;
        auto* rect = t->object().getComponent<engine::UiRect>();
        if (!rect || !rect->laidOut()) continue;
        const engine::Rect& sr = rect->screenRect();
        if (sr.x >= w || sr.y >= h || sr.x + sr.width <= 0 || sr.y + sr.height <= 0) continue;
        texts.push_back(
            {{"name", t->object().name},
             {"text", t->text},
             {"box", {std::lround(sr.x), std::lround(sr.y), std::lround(sr.width), std::lround(sr.height)}}});
    }
    j["texts_on_screen"] = texts;
    report.merge(j);
}

} // namespace wheelie
