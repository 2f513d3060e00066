// The animation step for a crowd of riders: blended base layer, two upper layers, four IK goals
// and a look-at on each; with and without the IK pass to see what the solver costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.hpp"
#include "engine/app/Harness.hpp"

using namespace engine;

namespace {

// The leading space is part of each name. buildRider gives its objects these same fifteen strings,
// so a bone renamed here must be renamed there too.
const char* kBones[] = {" Pelvis", " R Thigh",    " R Calf",    " R Foot",     " L Thigh",
                        " L Calf", " L Foot",     " Spine",     " R UpperArm", " R ForeArm",
                        " R Hand", " L UpperArm", " L ForeArm", " L Hand",     " Head"};

std::shared_ptr<AnimationClip> sway(const char* name, float amount) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, true);
    // Five keys a quarter apart: with amount 20 a bone goes between (0, 10, 0) and (20, 10, -20).
    // Keys 0 and 4 are equal, so the clip can repeat without a jump. An amount of 0 still writes
    // every key.
    for (const char* b : kBones)
        for (int k = 0; k <= 4; ++k) c->eulerKey(b, k * 0.25f, {amount * (k % 2), amount * 0.5f, -amount * (k % 2)});
    // Starts and ends at height 1, the pelvis's local height in buildRider, with a 5 cm rise
    // halfway.
    c->positionKey(" Pelvis", 0.0f, {0, 1.0f, 0});
    c->positionKey(" Pelvis", 0.5f, {0, 1.05f, 0.02f});
    c->positionKey(" Pelvis", 1.0f, {0, 1.0f, 0});
    return c;
}

std::shared_ptr<AnimatorController> riderController() {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("lean");
    auto lean = std::make_shared<BlendTree>();
    lean->parameter = "lean";
    // The riders' lean of 0.3 falls between the thresholds of "mid" (0) and "right" (1), not on a
    // single clip.
    lean->add(sway("left", -10), -1).add(sway("mid", 0), 0).add(sway("right", 10), 1);
    c->addLayer("Base").addState("ride", lean);
    c->addLayer("Reverse", 0.5f).addState("pedal", sway("pedal", 20));
    c->addLayer("FootDown", 0.3f).addState("down", sway("down", 5));
    return c;
}

void buildRider(Scene& s, int i, const std::shared_ptr<AnimatorController>& c, bool ik) {
    auto* player = s.createObject("Player" + std::to_string(i));
    player->transform().setPosition({static_cast<float>(i), 0, 0});
    auto* pelvis = s.createObject(" Pelvis", player);
    pelvis->transform().setLocalPosition({0, 1, 0});
    // Hangs three objects in a chain, each the parent of the next, with the middle joint already
    // bent.
    auto limb = [&](SceneObject* parent, const char* a, const char* b, const char* e, Vector3 at, float len) {
        auto* u = s.createObject(a, parent);
        u->transform().setLocalPosition(at);
        auto* l = s.createObject(b, u);
        l->transform().setLocalPosition({0, -len, 0});
        l->transform().setLocalRotation(Quaternion::euler(15, 0, 0));
        s.createObject(e, l)->transform().setLocalPosition({0, -len, 0});
    };
    limb(pelvis, " R Thigh", " R Calf", " R Foot", {0.1f, 0, 0}, 0.45f);
    limb(pelvis, " L Thigh", " L Calf", " L Foot", {-0.1f, 0, 0}, 0.45f);
    auto* spine = s.createObject(" Spine", pelvis);
    spine->transform().setLocalPosition({0, 0.2f, 0});
    limb(spine, " R UpperArm", " R ForeArm", " R Hand", {0.2f, 0.3f, 0}, 0.3f);
    limb(spine, " L UpperArm", " L ForeArm", " L Hand", {-0.2f, 0.3f, 0}, 0.3f);
    s.createObject(" Head", spine)->transform().setLocalPosition({0, 0.5f, 0});
    auto* a = player->addComponent<Animator>(c);
    a->setFloat("lean", 0.3f);
    // The listener below is added either way, so riders with and without IK differ in this flag
    // alone.
    a->ikPass = ik;
    Vector3 base = player->transform().position();
    // Captures base by value because the callback outlives this function. The goals stay around
    // the spot where the rider was built and would not follow if it moved.
    a->addIKListener(*a, [base](Animator& an, int) {
        const IKGoal goals[] = {IKGoal::LeftFoot, IKGoal::RightFoot, IKGoal::LeftHand, IKGoal::RightHand};
        // Same order as goals, paired by index. At rest the right hip is at (0.1, 1, 0), about
        // 0.73 from its goal, within the leg's 0.9.
        const Vector3 at[] = {{-0.15f, 0.3f, 0.2f}, {0.15f, 0.3f, 0.2f}, {-0.3f, 1.2f, 0.4f}, {0.3f, 1.2f, 0.4f}};
        for (int g = 0; g < 4; ++g) {
            an.setIKPositionWeight(goals[g], 1.0f);
            an.setIKRotationWeight(goals[g], 1.0f);
            an.setIKPosition(goals[g], base + at[g]);
            an.setIKRotation(goals[g], Quaternion::euler(0, 10, 0));
        }
        an.setLookAtWeight(0.35f);
        an.setLookAtPosition(base + Vector3(2, 2, 3));
    });
}

void BM_AnimateRiders(benchmark::State& state) {
    int riders = static_cast<int>(state.range(0));
    bool ik = state.range(1) != 0;
    auto c = riderController();
    Harness h([&](Scene& s) {
        for (int i = 0; i < riders; ++i) buildRider(s, i, c, ik);
    });
    // Two untimed frames keep first-frame work out of the figures.
    h.frames(2);
    for (auto _ : state) h.frames(1, 1.0 / 60.0);
    // Counts rider-frames: 60 iterations with 100 riders make 6000, divided by the elapsed time.
    state.counters["riders/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * riders, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimateRiders)
    ->ArgNames({"riders", "ik"})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
