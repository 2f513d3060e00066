// The two bicycle maps. The road runs along +Z from the start; the first hundred metres are
// clear so that a ride always gets going, and the logs across the road come once a rider has
// learnt to hop.
#include "content/bicycle/BicycleWorld.hpp"

namespace content::bicycle {

const BicycleMap& parkMap() {
    static const BicycleMap m = [] {
        BicycleMap p;
        p.name = "park";
        p.roadLength = 900;
        p.ramps = {{110, 0, 3.2f, 5, 0.7f}, {230, 0, 3.2f, 6, 1.0f}, {360, -2.5f, 2.6f, 4, 0.6f},
                   {470, 0, 3.2f, 7, 1.3f}, {640, 0, 3.2f, 6, 1.0f}, {120, 14, 3, 5, 0.9f},
                   {300, -16, 3, 6, 1.2f}};
        for (float z = 520; z < 880; z += 55) p.obstacles.push_back({{0, 0.2f, z}, {4.4f, 0.4f, 0.4f}, 0});
        p.obstacles.push_back({{3.5f, 0.45f, 70}, {0.7f, 0.9f, 0.7f}, 1});
        p.obstacles.push_back({{-3.6f, 0.45f, 150}, {0.7f, 0.9f, 0.7f}, 1});
        p.obstacles.push_back({{3.4f, 0.45f, 260}, {0.7f, 0.9f, 0.7f}, 1});
        p.obstacles.push_back({{-3.2f, 0.45f, 410}, {0.7f, 0.9f, 0.7f}, 1});
        p.obstacles.push_back({{0, 0.6f, 905}, {8, 1.2f, 0.4f}, 2});
        p.obstacles.push_back({{-40, 0.6f, 420}, {0.3f, 1.2f, 900}, 2});
        p.obstacles.push_back({{40, 0.6f, 420}, {0.3f, 1.2f, 900}, 2});
        p.obstacles.push_back({{0, 0.6f, -30}, {80, 1.2f, 0.3f}, 2});
        p.obstacles.push_back({{9, 0.5f, 190}, {1.4f, 1.0f, 1.2f}, 3});
        p.obstacles.push_back({{-11, 0.5f, 340}, {1.6f, 1.0f, 1.4f}, 3});
        p.hidden = {{1, {0, 0.8f, 45}},    {2, {14, 1.9f, 126}}, {3, {-20, 0.8f, 95}},  {4, {0, 2.4f, 232}},
                    {5, {-16, 2.2f, 304}}, {6, {30, 0.8f, 420}}, {7, {-33, 0.8f, 600}}, {8, {0, 2.6f, 476}},
                    {9, {22, 0.8f, 760}},  {10, {-2, 0.8f, 880}}};
        for (int i = 0; i < 16; ++i) {
            const float z = 20.0f + i * 54.0f;
            p.trees.push_back({i % 2 ? 9.0f + (i % 5) : -9.0f - (i % 4), z});
            p.trees.push_back({i % 2 ? -24.0f - (i % 3) * 3 : 26.0f + (i % 3) * 2, z + 12});
        }
        p.pond = {-22, 0, 200};
        p.pondRadius = 6;
        return p;
    }();
    return m;
}

const BicycleMap& hillsMap() {
    static const BicycleMap m = [] {
        BicycleMap p;
        p.name = "hills";
        p.roadLength = 700;
        p.hills = {
            {140, 0, 14, 1.6f}, {260, 0, 18, 2.4f}, {380, 6, 12, 1.4f}, {520, 0, 20, 3.0f}, {200, -22, 16, 3.5f}};
        p.ramps = {{90, 0, 3.2f, 5, 0.8f}, {320, 0, 3.2f, 6, 1.1f}, {600, 0, 3.2f, 7, 1.4f}};
        for (float z = 420; z < 700; z += 70) p.obstacles.push_back({{0, 0.2f, z}, {4.4f, 0.4f, 0.4f}, 0});
        p.obstacles.push_back({{0, 0.6f, 705}, {8, 1.2f, 0.4f}, 2});
        p.obstacles.push_back({{0, 0.6f, -30}, {80, 1.2f, 0.3f}, 2});
        p.obstacles.push_back({{-40, 0.6f, 330}, {0.3f, 1.2f, 720}, 2});
        p.obstacles.push_back({{40, 0.6f, 330}, {0.3f, 1.2f, 720}, 2});
        // Hidden items sit on the maps in turn: these are the park's, found again on the hills
        // where a rider missed them.
        p.hidden = {{3, {-22, 4.2f, 200}}, {6, {6, 2.2f, 380}}, {9, {0, 4.0f, 520}}};
        for (int i = 0; i < 18; ++i) p.trees.push_back({i % 2 ? 12.0f + i % 4 : -12.0f - i % 3, 30.0f + i * 37.0f});
        return p;
    }();
    return m;
}

} // namespace content::bicycle
