// Writes the icon at one size: wheelie_icon SIZE OUT.png (the build calls it once a size).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Renderer.hpp"
#include "tools/icon/Icon.hpp"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "usage: wheelie_icon SIZE OUT.png (SIZE 1 to 4096)\n");
        return 2;
    }
    std::string error;
    if (!engine::writePng(wheelieicon::drawIcon(size), argv[2], &error)) {
        std::fprintf(stderr, "wheelie_icon: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
