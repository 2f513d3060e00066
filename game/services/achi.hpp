#pragma once
// One entry of the garage's achievements window: how far the player has come towards its
// target, read from the stored records when the window opens, and a claim that pays 50 000
// coins once and for all.
//
// Child 0 of the entry is the claim button (with its image), child 2 the progress text.
#include <memory>
#include <string>

#include "engine/scene/Component.hpp"

namespace engine {
struct Image;
class Store;
} // namespace engine

namespace game {

struct Achievement {
    int number;
    const char* key;
    bool floatKey;
    float target;            // the test: v > target for floats, v >= target for ints
    const char* total;       // the text after the slash, and the Done text's both halves
    const char* floatFormat; // "#" or "#.#"
};

// nullptr outside 1..54.
const Achievement* achievement(int number);
bool achievementReached(const Achievement& a, const engine::Store& store);
// "v/target" while in progress, "target/target" once reached.
std::string achievementText(const Achievement& a, const engine::Store& store);

class achi : public engine::Behaviour {
public:
    int achinumber = 1;
    std::shared_ptr<engine::Image> done;
    std::shared_ptr<engine::Image> cash;
    int coins = 0;
    int working = 0;

    static constexpr int Reward = 50000;

    void check();
    void take();
    const engine::MessageTable* messages() const override;

private:
    void showClaimed();
};

} // namespace game
