#include "apps/wheelie/Autopilot.hpp"

#include <algorithm>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/bike/BikeControl.hpp"
#include "game/bike/LevelTargets.hpp"
#include "game/modes/draglogic.hpp"

namespace wheelie {

namespace {
struct Named {
    const char* name;
    Plan plan;
};
constexpr Named kPlans[] = {{"throttle", Plan::Throttle},   {"wheelie", Plan::Wheelie},
                            {"endo", Plan::Endo},           {"drift", Plan::Drift},
                            {"auto", Plan::Auto},           {"drag", Plan::Drag},
                            {"dragjump", Plan::DragJump},   {"blocks", Plan::Blocks},
                            {"lava", Plan::Blocks},         {"wheeliechallenge", Plan::WheelieChallenge},
                            {"survival", Plan::Survival},   {"city", Plan::Throttle},
                            {"timechallenge", Plan::Blocks}};
} // namespace

bool planFromName(const std::string& name, Plan& out) {
    for (auto& p : kPlans)
        if (name == p.name) {
            out = p.plan;
            return true;
        }
    return false;
}

std::vector<std::string> planNames() {
    std::vector<std::string> out;
    for (auto& p : kPlans) out.push_back(p.name);
    return out;
}

// The tilt reader turns acceleration along x into -gyropower. The turbo bike leans back by
// itself under throttle, so its rider leans forward by as much.
void Autopilot::tilt(float gyropower) {
    if (game::BikeControl* b = bike_.get(); b && b->level.mopo == 12 && b->input.accelFwd == 1) gyropower -= 0.2f;
    input().setAcceleration({-gyropower, 0, 0});
}

void Autopilot::fixedUpdate() {
    game::BikeControl* b = bike_.get();
    if (!b) {
        if (engine::SceneObject* o = scene().find("mopo")) bike_.reset(o->getComponent<game::BikeControl>());
        b = bike_.get();
        if (!b) return;
    }
    crashed = crashed || b->live.crash;
    if (crashed) {
        // The rider is off: nobody rides a fallen bike, and what it does next is not the ride's.
        b->input.accelFwd = 0;
        b->input.accelBack = 0;
        tilt(0);
        return;
    }
    switch (plan) {
    case Plan::Throttle:
        b->input.accelFwd = 1;
        tilt(0);
        break;
    case Plan::Wheelie: wheelie(*b); break;
    case Plan::Endo: endo(*b); break;
    case Plan::Drift: drift(*b); break;
    case Plan::Auto: autoplan(*b); break;
    case Plan::Drag: drag(*b); break;
    case Plan::DragJump: dragJump(*b); break;
    case Plan::Blocks: cruise(*b, 55); break;
    case Plan::WheelieChallenge: wheelie(*b); break;
    case Plan::Survival: cruise(*b, 150); break;
    }
}

void Autopilot::wheelie(game::BikeControl& b) { wheelie(b, std::min(40.0f, b.bikeSetting.LimitForwardSpeed * 0.5f)); }

void Autopilot::wheelie(game::BikeControl& b, float start) {
    b.input.accelFwd = 1;
    // Within 5 km/h of its top speed a bike refuses to wheelie ("Too much speed to wheelie"), and
    // a slow bike gets there at once at full throttle. The rider dabs the brake with the throttle
    // still open (the wheelie keeps its pull) to stay 8 to 12 km/h under the top.
    const float ceiling = b.bikeSetting.LimitForwardSpeed - 8.0f;
    if (b.drive().speed > ceiling) easing_ = true;
    else if (b.drive().speed < ceiling - 4.0f) easing_ = false;
    b.input.accelBack = easing_ ? -1.0f : 0.0f;
    // Pull back towards 45 degrees, gently as it nears, let it sink to 38 and pull again: the
    // wheelie stays in 30..60.
    if (b.drive().Wheelie > 42) raising_ = false;
    if (b.drive().Wheelie < 36) raising_ = true;
    // The wheelie rate grows as the speed falls (it divides by speed / 50), so the pull is gentle
    // near the target and at low speed, and waits for some speed to start.
    float k = raising_ ? std::clamp((44.0f - b.drive().Wheelie) / 40.0f, 0.06f, 0.6f) *
                             std::clamp(b.drive().speed / 80.0f, 0.1f, 1.0f)
                       : 0.0f;
    tilt(b.drive().speed > start || b.drive().Wheelie > 1 ? k : 0.0f);
}

void Autopilot::clockWheelie(game::BikeControl& b, float start) {
    // Up past 90 degrees and held there: a wheelie only grows while the rider pulls, so the pull
    // is let go for a moment whenever it nears the tail (past 105 it scrapes).
    wheelie(b, start);
    if (b.drive().Wheelie < 30) return;
    if (b.drive().Wheelie > 99) raising_ = false;
    if (b.drive().Wheelie < 93) raising_ = true;
    tilt(raising_ ? (b.drive().Wheelie < 85 ? 1.0f : 0.3f) : 0.0f);
}

void Autopilot::endoHold(game::BikeControl& b, float start, float deep, float missing) {
    // Run up to speed; brake alone and lean forward into the endo; once past 30 degrees let the
    // brake go and hold it on the lean alone while the bike rolls on; come down once it covers
    // what is missing (an endo counts when it ends).
    if (endoPhase_ == 0) {
        b.input.accelFwd = 1;
        b.input.accelBack = 0;
        tilt(0);
        if (b.drive().speed > start) endoPhase_ = 1;
        return;
    }
    b.input.accelFwd = 0;
    if (endoPhase_ == 1) {
        b.input.accelBack = -1;
        tilt(-0.8f);
        if (b.drive().Endo < -32) endoPhase_ = 2;
        if (b.drive().speed < 20 && b.drive().Endo > -5) endoPhase_ = 0;
        return;
    }
    b.input.accelBack = 0;
    if (b.stunts().mytime2 > missing) {
        tilt(0);
        if (b.drive().Endo > -1) endoPhase_ = 0;
        return;
    }
    if (b.drive().Endo < deep - 8) raising_ = false;
    if (b.drive().Endo > deep) raising_ = true;
    tilt(raising_ ? -0.8f : 0.0f);
    if (b.drive().Endo > -25) endoPhase_ = 1; // lost it: brake into it again
    if (b.drive().speed < 20) endoPhase_ = 0;
}

void Autopilot::endo(game::BikeControl& b) {
    // Run up to speed, then brake alone and push forward; hold the endo between -35 and -60.
    if (!braking_ && b.drive().speed > 50) braking_ = true;
    if (braking_ && b.drive().speed < 18 && b.drive().Endo > -1) braking_ = false;
    if (!braking_) {
        b.input.accelFwd = 1;
        b.input.accelBack = 0;
        tilt(0);
        return;
    }
    b.input.accelFwd = 0;
    b.input.accelBack = -1;
    if (b.drive().Endo < -60) raising_ = false;
    if (b.drive().Endo > -35) raising_ = true;
    tilt(raising_ ? -0.6f : 0.0f);
}

void Autopilot::drift(game::BikeControl& b) {
    // A push forward above 20 km/h with the throttle open starts the drift. It lasts while the
    // speed stays between 10 km/h and 25 below the top: above 40 the brake (with the throttle
    // shut, which does not count against the drift) holds it there.
    // A drift is paid when it ends, so after 30 m the throttle is shut until it does (41 steps).
    if (b.drive().suttaa == 1 && b.stunts().suttauslaskuri2 > 30) {
        b.input.accelFwd = 0;
        b.input.accelBack = 0;
        tilt(0);
        return;
    }
    tilt(b.drive().suttaa == 0 && b.drive().speed > 25 ? -0.6f : 0.0f);
    float ceiling = std::min(40.0f, b.bikeSetting.LimitForwardSpeed - 30.0f);
    if (b.drive().suttaa == 1 && b.drive().speed > ceiling) braking_ = true;
    if (braking_ && (b.drive().speed < ceiling - 8 || b.drive().suttaa == 0)) braking_ = false;
    b.input.accelFwd = braking_ ? 0.0f : 1.0f;
    b.input.accelBack = braking_ ? -1.0f : 0.0f;
}

void Autopilot::trick(game::BikeControl& b, const char* sequence) {
    wheelie(b);
    if (b.stunts().stunt == 1 || b.drive().Wheelie <= 30) {
        pressed_ = 0;
        return;
    }
    // One button every few steps, as a thumb would, well inside the sequence timeout.
    if (pressDelay_ > 0) {
        --pressDelay_;
        return;
    }
    size_t n = std::char_traits<char>::length(sequence);
    if (static_cast<size_t>(pressed_) >= n) pressed_ = 0;
    b.createstuntnew(std::string(1, sequence[pressed_++]));
    pressDelay_ = 5;
}

void Autopilot::autoplan(game::BikeControl& b) {
    game::LevelTarget t = game::levelTarget(b.level.maa);
    using K = game::TargetKind;
    const float top = b.bikeSetting.LimitForwardSpeed;
    const float v = static_cast<float>(t.value);
    switch (t.kind) {
    case K::Endo: endoHold(b, std::min(top - 10, 90.0f), -45, v - b.stunts().roundendo + 2); break;
    // Past the asked speed, then into the endo; the coasting push keeps the speed up in it.
    case K::EndoOver: endoHold(b, std::min(top - 6, v + 6), -45, 1e9f); break;
    case K::EndoClock: endoHold(b, std::min(top - 6, v + 6), -68, 1e9f); break;
    case K::WheelieOver: wheelie(b, std::min(top - 9, v + 3)); break;
    case K::WheelieClock: clockWheelie(b, std::min(top - 9, v + 3)); break;
    case K::Drift: drift(b); break;
    case K::Trick: trick(b, t.value == 8 ? "132" : t.value == 2 ? "43012" : "1032"); break;
    case K::SimpleTrick:
    case K::Combo:
    case K::Points: trick(b, "32"); break;
    case K::Wheelie:
        // A wheelie counts once it lands: come down as soon as this one covers what is missing.
        if (b.stunts().mytime > static_cast<float>(t.value) - b.stunts().roundwheelie + 2) {
            b.input.accelFwd = 1;
            b.input.accelBack = 0;
            tilt(b.drive().Wheelie > 1 ? -0.3f : 0.0f);
        } else {
            wheelie(b);
        }
        break;
    default: wheelie(b); break;
    }
}

void Autopilot::drag(game::BikeControl& b) {
    auto* race = scene().findObjectOfType<game::draglogic>();
    if (race && race->itsemaalissa == 1) {
        b.input.accelFwd = 0;
        b.input.accelBack = -1;
        tilt(0);
        return;
    }
    if (sinceGo_ < 0) {
        engine::SceneObject* o = scene().find("current wheelie");
        auto* text = o ? o->getComponent<engine::Text>() : nullptr;
        if (text && text->text == "Go!") sinceGo_ = 0;
    } else {
        ++sinceGo_;
    }
    // A rider's reaction: 12 steps after the lights turn green.
    const bool go = sinceGo_ >= 12;
    b.input.accelFwd = go ? 1.0f : 0.0f;
    b.input.accelBack = 0;
    // Leaning forward keeps the front wheel down under full throttle.
    tilt(go && b.drive().Wheelie > 3 ? -0.4f : 0.0f);
}

void Autopilot::dragJump(game::BikeControl& b) {
    auto* race = scene().findObjectOfType<game::draglogic>();
    const bool over = race && (race->itsemaalissa == 1 || race->falseStart);
    b.input.accelFwd = over ? 0.0f : 1.0f;
    b.input.accelBack = over ? -1.0f : 0.0f;
    tilt(!over && b.drive().Wheelie > 3 ? -0.4f : 0.0f);
}

void Autopilot::cruise(game::BikeControl& b, float kmh) {
    braking_ = b.drive().speed > kmh + 5 ? true : b.drive().speed < kmh ? false : braking_;
    b.input.accelFwd = braking_ ? 0.0f : 1.0f;
    b.input.accelBack = 0;
    tilt(b.drive().Wheelie > 3 ? -0.4f : 0.0f);
}

} // namespace wheelie
