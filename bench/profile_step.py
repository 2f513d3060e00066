#!/usr/bin/env python3
"""The step of a warm headless ride under callgrind, grouped the way the ride's cost is discussed.

    bench/profile_step.py [BUILD_DIR] [LEVEL BIKE PLAN SECONDS [WARM]]
    bench/profile_step.py BUILD_DIR bicycle [FRAMES]
    bench/profile_step.py BUILD_DIR probe [touches] [SECONDS]

Runs build/bench/ride_profile under valgrind --tool=callgrind, collecting only inside rideFrames
(the measured part, after two seconds of warm-up), and prints instructions per frame (one physics
step a frame) by group. Groups are built from inclusive costs of the functions named below, the
inner ones taken out of the outer ones, so every instruction is counted once.
"""
import os
import re
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build"
# The bicycle: bench_bicycle's ride (bicycle_profile, warm, pedalled flat out), one step a frame.
bicycle = len(sys.argv) > 2 and sys.argv[2] == "bicycle"
# The bare-Bullet probe the ride is measured against (ride_profile --probe): its warm-up is
# collected too, so the frames counted are the warm-up's 100 and the measured ones.
probe = len(sys.argv) > 2 and sys.argv[2] == "probe"
if probe:
    touches = len(sys.argv) > 3 and sys.argv[3] == "touches"
    rest = sys.argv[4 if touches else 3:]
    seconds = float(rest[0]) if rest else 20.0
    frames = 100 + round(seconds / 0.02)
    program, toggle = "ride_profile", "probeFrames"
    args = ["--probe"] + (["touches"] if touches else []) + [str(seconds)]
elif bicycle:
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    program, toggle, args = "bicycle_profile", "bicycleFrames", [str(frames)]
else:
    ride = sys.argv[2:7] if len(sys.argv) > 5 else ["1", "0", "throttle", "20"]
    frames = round(float(ride[3]) / 0.02)
    program, toggle, args = "ride_profile", "rideFrames", ride

# PROFILE_OUT names a callgrind file to read again (an earlier build's) instead of running the ride.
out = os.environ.get("PROFILE_OUT") or os.path.join(tempfile.mkdtemp(), "callgrind.out")
if not os.environ.get("PROFILE_OUT"):
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "--collect-atstart=no",
                "--toggle-collect=" + toggle, os.path.join(build, "bench", program), *args],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                      check=True, capture_output=True, text=True).stdout

inclusive = {}
for line in text.splitlines():
    m = re.match(r"\s*([\d,]+) \([ \d.]+%\)\s+\S*?:(.*?) \[", line)
    if not m:
        continue
    name = m.group(2)
    if name.endswith("'2"):
        continue  # a recursive call's own row: its cost is inside the outer one already
    inclusive[name] = inclusive.get(name, 0) + int(m.group(1).replace(",", ""))


def cost(*prefixes):
    return sum(v for k, v in inclusive.items() if any(k.startswith(p) for p in prefixes))


total = cost(toggle)
if probe:
    rays = cost("btCollisionWorld::rayTest(")
    collision = cost("btCollisionWorld::performDiscreteCollisionDetection(")
    bullet = cost("btDiscreteDynamicsWorld::stepSimulation(")
    rows = [("Bullet collision (broadphase, contacts, all ray casts)", collision + rays),
            ("Bullet dynamics (solver, integration, islands)", bullet - collision)]
    rows.append(("other (the probe's springs and drive)", total - sum(v for _, v in rows)))
    print(f"probe{' touching the track' if touches else ''}: {total / frames:,.0f} instructions per step")
    for name, v in rows:
        print(f"| {name:58s} | {v / frames:9,.0f} | {100.0 * v / total:5.1f} % |")
    sys.exit(0)
rays = cost("engine::PhysicsWorld::castRay(")
collision = cost("btCollisionWorld::performDiscreteCollisionDetection(")
bullet = cost("btDiscreteDynamicsWorld::stepSimulation(")
wheels = cost("engine::PhysicsWorld::solveWheels(")
game_rays = cost("engine::PhysicsWorld::raycast(")
sync = cost("engine::PhysicsWorld::syncFromTransforms(", "engine::PhysicsWorld::writeBack(",
            "engine::PhysicsWorld::interpolate(", "engine::PhysicsWorld::flush(",
            "engine::PhysicsWorld::collectPairs(", "engine::PhysicsWorld::integrateForces(")
if bicycle:
    bike = cost("game::bicycle_code::fixedUpdate(", "game::bicycle_code::update(", "game::bicycle_code::lateUpdate(",
                "game::pedalControls::", "game::keyboardControls::", "game::pedalgas::", "game::pedalstick::",
                "game::biker_logic_mecanim::update(")
else:
    bike = cost("game::BikeControl::fixedUpdate(", "game::BikeControl::update(", "game::BikeControl::lateUpdate(")
anim = cost("engine::AnimSystem::animate(")
hud = cost("engine::Gui::render(", "engine::Gui::processInput(", "game::BikeCamera::update(",
           "game::BikeCamera::lateUpdate(", "game::BikeScoring", "game::LevelTargets", "game::camSwitcher::lateUpdate(")
rows = [
    ("Bullet collision (broadphase, contacts, all ray casts)", collision + rays),
    ("Bullet dynamics (solver, integration, islands)", bullet - collision),
    ("wheel solver (without its rays)", wheels - (rays - game_rays)),
    ("bike controller (BikeControl, its rays excluded)", bike - game_rays),
    ("animation and IK", anim),
    ("scene and transform sync (physics <-> transforms, pairs)", sync),
    ("HUD (canvas, camera texts, scoring)", hud),
]
rows.append(("other (autopilot, audio, routines, frame loop)", total - sum(v for _, v in rows)))
what = "bicycle" if bicycle else f"level {ride[0]}, bike {ride[1]}, plan {ride[2]}"
print(f"{what}: {total / frames:,.0f} instructions per step")
for name, v in rows:
    print(f"| {name:58s} | {v / frames:9,.0f} | {100.0 * v / total:5.1f} % |")
