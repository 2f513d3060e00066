#pragma once
// The ride's start: creates the level's track section, its tutorial overlay and the chosen
// bike (named "mopo"), and is the shared place for floating texts, record markers, the
// loading indicator and the explosion.
#include <array>
#include <string>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class bikespawn : public engine::Behaviour {
public:
    int moponumero = 0;
    int maa = 0;
    // Templates by asset path, set by the scene.
    std::string loadingicon;
    std::string coinprefab;
    std::string coinprefab2;
    std::string explosion;
    std::string maatutorial1, maatutorial2, maatutorial3, maatutorial4, maatutorial4b, maatutorial5;
    std::string garagetutorial1;
    // Shared materials of the bike body and the two rims.
    engine::MaterialPtr chassismaterial, vanne1material, vanne2material;
    // The paint shop's special paints (paint number n is entry n - 1), set by the scene.
    std::vector<engine::MaterialPtr> specialpaints;
    float storedchassis1 = 0, storedchassis2 = 0, storedchassis3 = 0;
    float storedrim11 = 0, storedrim12 = 0, storedrim13 = 0;
    float storedrim21 = 0, storedrim22 = 0, storedrim23 = 0;
    float color1 = 1, color2 = 1, color3 = 1;
    int number = 1;
    // Amount the next spawncoins shows; the caller writes it just before the call.
    float coins = 0;
    // Time limit in seconds per level; entry maa - 1 is the level's.
    std::vector<int> haasterataajat;
    // False in a scene with a road of its own (the modes): no track section is made for it, only
    // the section's random pick is drawn, as every ride draws it.
    bool makesTrack = true;

    void start() override;

    void vaiharata();
    void makeloading();
    void spawncoins();
    void spawnennatyswheelie();
    void spawnennatysendo();
    void spawnennatysdrifting();
    void createexplosion();
    void colorize();
    void teegaragetuto();
    void givemoney();

    const engine::MessageTable* messages() const override;

    static const char* bikePath(int mopo);                 // nullptr outside 0..13
    static const char* trackPath(int maa, int randomPick); // nullptr for level 1000
    const std::string* tutorialFor(int maa) const;

private:
    // A template instance placed at the canvas's pose and then put under `parent`, keeping
    // its local pose; nullptr when the template or the parent is missing.
    engine::SceneObject* createUnder(const std::string& path, engine::SceneObject* parent);
    void spawnRecordMarker();
    // The spawned bike wears the paint stored for it in the paint shop.
    void paintBike(engine::SceneObject* bike);
};

} // namespace game
