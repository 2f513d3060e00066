#pragma once
// Drop a whole template in once: the pigs at "pigplace" or the cars at "carplace".
#include <string>

#include "engine/scene/Component.hpp"

namespace game {

class sikalaan : public engine::Behaviour {
public:
    int hitted = 0;
    std::string pigsss;
    void hitnow();
    const engine::MessageTable* messages() const override;

protected:
    void dropIn(const std::string& path, const char* place, const char* name);
};

} // namespace game
