// The animator's pose: which bones its clips name, and how layers and fades blend onto them.
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/core/Math.hpp"

namespace engine {

namespace {

// Tests all direct children before going deeper, but then finishes one subtree before the next.
// With A/B/X and C/X below the root, the search for X returns the one under A although the other
// is nearer. The starting transform itself is not tested.
Transform* findDeep(const Transform& t, std::string_view name) {
    for (auto* c : t.children())
        if (c->object().name == name) return c;
    for (auto* c : t.children())
        if (Transform* f = findDeep(*c, name)) return f;
    return nullptr;
}

// Visits nested blends depth first. A clip used in several places is passed more than once, which
// bindClip ignores.
void forEachClip(const Motion& m, const std::function<void(const AnimationClip*)>& fn) {
    if (m.clip) fn(m.clip.get());
    if (m.blend)
        for (auto& c : m.blend->children) forEachClip(c.motion, fn);
}

} // namespace

// An empty path means the animator's own transform, a path with a slash is followed from there,
// and a bare name is searched for at any depth.
Transform* Animator::resolve(std::string_view path) const {
    Transform& root = transform();
    if (path.empty()) return &root;
    if (path.find('/') != std::string_view::npos) return root.find(path);
    return findDeep(root, path);
}

// Gives the clip a list that runs parallel to its tracks, each entry being an index into
// bindings_. Clips that name the same path share one binding, and so one slot in every pose.
void Animator::bindClip(const AnimationClip* clip) {
    if (clipBindings_.count(clip)) return;
    std::vector<int>& idx = clipBindings_[clip];
    for (auto& track : clip->tracks()) {
        int b = -1;
        for (size_t i = 0; i < bindings_.size(); ++i)
            if (bindings_[i].path == track.path) b = static_cast<int>(i);
        if (b < 0) {
            Binding nb;
            nb.path = track.path;
            if (Transform* t = resolve(track.path)) {
                nb.bone.reset(&t->object());
                nb.restRotation = t->localRotation();
                nb.restPosition = t->localPosition();
            } else {
                // The binding is still added without a bone, so the index list stays in step with
                // the tracks; applyPose passes over it when writing.
                warnOnce("bone:" + track.path, "no bone \"" + track.path + "\" for clip \"" + clip->name + "\"");
            }
            bindings_.push_back(std::move(nb));
            b = static_cast<int>(bindings_.size()) - 1;
        }
        // The flags gather over all clips: a channel that no clip drives stays unflagged and is
        // not written to the bone.
        bindings_[static_cast<size_t>(b)].rotates |= track.hasRotation();
        bindings_[static_cast<size_t>(b)].moves |= track.hasPosition();
        idx.push_back(b);
    }
}

void Animator::rebind() {
    // Bones go back to their rest pose first, so rebinding twice takes the same rest.
    for (auto& b : bindings_)
        if (SceneObject* o = b.bone.get()) {
            if (b.rotates) o->transform().setLocalRotation(b.restRotation);
            if (b.moves) o->transform().setLocalPosition(b.restPosition);
        }
    bindings_.clear();
    clipBindings_.clear();
    // The IK bones must be looked up again too, because clearing bindings_ also dropped the rest
    // rotations holdRest had recorded for them.
    for (auto& c : chains_) c = {};
    headBone_.reset();
    chestBone_.reset();
    lookResolved_ = false;
    bound_ = true;
    if (!controller_) return;
    for (int l = 0; l < controller_->layerCount(); ++l)
        for (auto& s : controller_->layer(l).states)
            forEachClip(s.motion, [this](const AnimationClip* c) { bindClip(c); });
    size_t n = bindings_.size();
    // Room for the bones the IK pass holds as well (holdRest), which it finds on first use: in a
    // headless ride that is the first fall, long after the ride has settled.
    bindings_.reserve(n + kHeldBoneRoom);
    // Every pose holds one entry per binding under the same index, and the blending code relies on
    // equal sizes.
    for (Pose* p : {&pose_, &scratchA_, &scratchB_, &scratchC_, &leafPose_}) {
        p->rotation.reserve(n + kHeldBoneRoom);
        p->position.reserve(n + kHeldBoneRoom);
        p->rotation.resize(n);
        p->position.resize(n);
    }
}

// Moves rot and pos towards the target by t, in place. At 0 or below nothing changes, and at 1 or
// above the target is copied exactly, without going through slerp.
static void blendPose(std::vector<Quaternion>& rot, std::vector<Vector3>& pos, const std::vector<Quaternion>& toRot,
                      const std::vector<Vector3>& toPos, float t) {
    if (t <= 0.0f) return;
    if (t >= 1.0f) {
        rot = toRot;
        pos = toPos;
        return;
    }
    for (size_t i = 0; i < rot.size(); ++i) {
        rot[i] = Quaternion::slerp(rot[i], toRot[i], t);
        pos[i] = Vector3::lerpUnclamped(pos[i], toPos[i], t);
    }
}

// pose comes in holding the result of the layers below and leaves with the state applied; channels
// its clips do not drive keep their values. scratchC_ and leafPose_ are overwritten here, so
// neither may be passed as pose.
void Animator::samplePlaying(int layer, const Playing& p, Pose& pose) {
    const AnimatorState* s = stateOf(layer, p.state);
    if (!s) return;
    leafScratch_.clear();
    leaves(s->motion, 1.0f, leafScratch_);
    if (leafScratch_.empty()) return;
    auto applyClip = [&](const AnimationClip& clip, Pose& out) {
        float len = clip.length();
        double n = p.time;
        // time counts in clip lengths. The whole loops are removed while it is still a double, so
        // precision does not fade as it grows. At 2.25 a looping clip of 2 seconds is sampled at
        // 0.5 s, and one that does not loop stays at its end, 2 s.
        float t = clip.loop ? math::repeat(static_cast<float>(n - std::floor(n)), 1.0f) * len
                            : math::clamp01(static_cast<float>(n)) * len;
        auto found = clipBindings_.find(&clip);
        if (found == clipBindings_.end()) return;
        const std::vector<int>& idx = found->second;
        const auto& tracks = clip.tracks();
        for (size_t k = 0; k < tracks.size() && k < idx.size(); ++k) {
            size_t b = static_cast<size_t>(idx[k]);
            if (tracks[k].hasRotation()) out.rotation[b] = tracks[k].sampleRotation(t);
            if (tracks[k].hasPosition()) out.position[b] = tracks[k].samplePosition(t, out.position[b]);
        }
    };
    if (leafScratch_.size() == 1) {
        applyClip(*leafScratch_[0].clip, pose);
        return;
    }
    // Weighted average of the clips, each over the pose below the state: a running blend where
    // the k-th clip takes its share of everything so far.
    scratchC_ = pose;
    float total = 0;
    for (auto& leaf : leafScratch_) {
        if (leaf.weight <= 0.0f) continue;
        total += leaf.weight;
        // Each clip starts from the incoming pose, not from the running average, so for a channel
        // it lacks it contributes the value from the layers below.
        leafPose_ = scratchC_;
        applyClip(*leaf.clip, leafPose_);
        // Weights 0.5, 0.3 and 0.2 blend in by 1, then 0.3 / 0.8 = 0.375, then 0.2, which leaves
        // the clips with shares of 0.5, 0.3 and 0.2. The weights need not add up to 1.
        blendPose(pose.rotation, pose.position, leafPose_.rotation, leafPose_.position, leaf.weight / total);
    }
}

void Animator::holdRest(Transform& bone) {
    // IK solves from the pose of this frame; a bone no clip moves would otherwise start from
    // last frame's solution, and a half-weight goal would creep all the way to the goal.
    for (auto& b : bindings_)
        if (b.bone.get() == &bone.object()) {
            // If a clip or an earlier hold already drives the rotation, applyPose resets it each
            // frame and the recorded rest must stay.
            if (!b.rotates) {
                b.rotates = true;
                b.restRotation = bone.localRotation();
            }
            return;
        }
    Binding nb;
    nb.path = "(ik)";
    nb.bone.reset(&bone.object());
    // Only the rotation is held, because the IK solvers turn bones and do not move them.
    nb.rotates = true;
    nb.restRotation = bone.localRotation();
    nb.restPosition = bone.localPosition();
    bindings_.push_back(std::move(nb));
    size_t n = bindings_.size();
    // All poses grow together with bindings_, since applyPose indexes them by binding. The next
    // applyPose fills the new slot from the rest values.
    for (Pose* p : {&pose_, &scratchA_, &scratchB_, &scratchC_, &leafPose_}) {
        p->rotation.resize(n);
        p->position.resize(n);
    }
}

void Animator::applyPose() {
    if (controller_ && !bound_) rebind();
    if (bindings_.empty()) return;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        // Starting from rest each frame keeps the last frame's result from leaking into layers
        // with partial weight.
        pose_.rotation[i] = bindings_[i].restRotation;
        pose_.position[i] = bindings_[i].restPosition;
    }
    for (int i = 0; i < layerCount(); ++i) {
        LayerRun& run = layers_[static_cast<size_t>(i)];
        if (run.weight <= 0.0f || run.current.state < 0) continue;
        scratchA_ = pose_;
        samplePlaying(i, run.current, scratchA_);
        if (run.fading) {
            // The destination also starts from the layers below, not from the state being left, so
            // the fade mixes two complete poses.
            scratchB_ = pose_;
            samplePlaying(i, run.next, scratchB_);
            // 0.025 s into a 0.1 s fade gives 0.25. A fade without duration goes straight to the
            // destination and avoids dividing by zero.
            float t = run.fadeDuration > 0 ? math::clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
            blendPose(scratchA_.rotation, scratchA_.position, scratchB_.rotation, scratchB_.position, t);
        }
        // Each layer overrides the ones below by its weight.
        blendPose(pose_.rotation, pose_.position, scratchA_.rotation, scratchA_.position, run.weight);
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
        SceneObject* o = bindings_[i].bone.get();
        if (!o) continue;
        // Channels without a flag are left alone, so values set on them elsewhere survive the
        // animator.
        if (bindings_[i].rotates) o->transform().setLocalRotation(pose_.rotation[i]);
        if (bindings_[i].moves) o->transform().setLocalPosition(pose_.position[i]);
    }
}

} // namespace engine
