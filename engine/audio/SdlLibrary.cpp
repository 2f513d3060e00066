#include "engine/audio/SdlLibrary.hpp"

#include <dlfcn.h>

namespace engine::sdl {

namespace {

struct Loaded {
    Library calls;
    std::string error; // empty when every call was found
};

Loaded open() {
    Loaded l;
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        l.error = std::string("cannot load SDL (libSDL2-2.0.so.0): ") + (why ? why : "not found");
        return l;
    }
    // Kept loaded for the rest of the process: SDL's threads and atexit work outlive any window.
#define WHEELIE_SDL_FIND(name)                                                        \
    l.calls.name = reinterpret_cast<decltype(&SDL_##name)>(dlsym(lib, "SDL_" #name)); \
    if (!l.calls.name && l.error.empty()) l.error = "the SDL library has no SDL_" #name;
    WHEELIE_SDL_CALLS(WHEELIE_SDL_FIND)
#undef WHEELIE_SDL_FIND
    return l;
}

const Loaded& loaded() {
    static const Loaded l = open();
    return l;
}

} // namespace

bool load(std::string* error) {
    const Loaded& l = loaded();
    if (!l.error.empty() && error) *error = l.error;
    return l.error.empty();
}

const Library& api() { return loaded().calls; }

} // namespace engine::sdl
