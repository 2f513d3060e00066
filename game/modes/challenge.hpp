#pragma once
// The block course: one block is placed ahead of the rider each time one is reached, the count
// is the score, and the best count is kept; in its lava form straight blocks alternate with
// random ones.
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class challenge : public engine::Behaviour {
public:
    // Template paths of the ten blocks; the first is the straight one.
    std::string palikka1, palikka2, palikka3, palikka4, palikka5, palikka6, palikka7, palikka8, palikka9, palikka10;
    int howmany = 0;
    int record = 0;
    int suora = 1;
    int islava = 0;
    int maa = 0;
    int istraffic = 0;
    engine::Ref<engine::SceneObject> textt;

    void start() override;
    void teepalikka();

    const engine::MessageTable* messages() const override;

    // The record key of a course ridden on this level number.
    static const char* recordKey(int maa) { return maa == 0 ? "challengerecord" : "lavachallengerecord"; }

private:
    const std::string& block(int i) const;
};

} // namespace game
