#pragma once
// A canvas at 1280x720 (scale 1: reference pixels are window pixels, the canvas centre at
// 640, 360) and a behaviour that records the operations buttons reach by name.
#include <string>
#include <vector>

#include "engine/app/Harness.hpp"
#include "engine/ui/Build.hpp"
#include "engine/ui/Gui.hpp"

namespace engine::testing {

class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    float lastFloat = -1;
    int lastInt = -1;
    std::string lastText;
    void accel(float a) {
        calls.push_back("accel");
        lastFloat = a;
    }
    void hit() { calls.push_back("hit"); }
    void flag(int v) {
        calls.push_back("flag");
        lastInt = v;
    }
    void name(const std::string& s) {
        calls.push_back("name");
        lastText = s;
    }
    const MessageTable* messages() const override {
        static const MessageTable t = Messages<Receiver>()
                                          .on("BikeAccelForward", &Receiver::accel)
                                          .on("hit", &Receiver::hit)
                                          .on("flag", &Receiver::flag)
                                          .on("name", &Receiver::name)
                                          .table;
        return &t;
    }
};

// Window pixels of a reference point on a 1280x720 canvas.
inline Vector2 at(float x, float y) { return {640 + x, 360 - y}; }

struct UiWorld {
    Harness h;
    explicit UiWorld(Harness::Builder build)
        : h([build](Scene& s) {
              ui::canvas(s);
              s.createObject("receiver")->addComponent<Receiver>();
              build(s);
          }) {}
    SceneObject* canvas() { return h.find("Canvas"); }
    Receiver& receiver() { return *h.component<Receiver>("receiver"); }
    Input& input() { return h.input(); }
    void frame() { h.frames(1); }
    void tap(Vector2 p, int id = 0) {
        input().pointerDown(id, p);
        frame();
        input().pointerUp(id, p);
        frame();
    }
};

} // namespace engine::testing
