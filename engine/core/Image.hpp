#pragma once
// A CPU-side RGBA8 picture: textures, font atlases and screenshots.
// The renderer uploads it by id and re-uploads when `version` changes.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/Color.hpp"

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4, rows top to bottom
    std::uint64_t id = nextId();
    std::uint32_t version = 0;

    Image() = default;
    Image(int w, int h, Color fill = Color::white());
    void set(int x, int y, Color c);
    Color get(int x, int y) const;
    void touch() { ++version; }

    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> counter{1};
        return counter++;
    }
};

} // namespace engine
