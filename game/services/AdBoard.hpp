#pragma once
// A board of the in-world advertising beside the road. Until the service has started and knows
// the camera it stays plain; then it shows the sponsors' posters in turn, one every
// `changeSeconds`, and tells the service when a poster has been in the camera's view for a second.
#include <memory>
#include <vector>

#include "engine/core/Image.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
struct Material;
}

namespace game {

class AdBoard : public engine::Behaviour {
public:
    using Posters = std::vector<std::shared_ptr<engine::Image>>;

    std::shared_ptr<engine::Material> face; // the board's printed side
    // Made on first use and shared by every board; nullptr leaves the board plain.
    const Posters& (*posters)() = nullptr;
    int first = 0; // the poster this board starts with, so neighbouring boards differ
    float changeSeconds = 30;
    // A world without a window shows nobody the board, so it does no poster work there.
    bool onlyWhenDrawn = true;

    int shown = -1;    // index into the posters, -1 while plain
    float showing = 0; // seconds the current poster has been up
    float inView = 0;  // seconds it has been in view without a break
    bool counted = false;

    void start() override;
    void update() override;

private:
    void show(int index, const Posters& all);
};

} // namespace game
