#pragma once
// SDL, loaded when a window or a sound device is first opened rather than with the program:
// its own libraries (display and sound servers, codecs) were half of a headless run's start-up.
// Only the window and the sound device code use it, through `sdl::api()` once `sdl::load`
// has answered.
#include <SDL2/SDL.h>

#include <string>

namespace engine::sdl {

#define WHEELIE_SDL_CALLS(X)           \
    X(CloseAudioDevice)                \
    X(CreateWindow)                    \
    X(DestroyWindow)                   \
    X(GL_CreateContext)                \
    X(GL_DeleteContext)                \
    X(GL_GetDrawableSize)              \
    X(GL_MakeCurrent)                  \
    X(GL_SetAttribute)                 \
    X(GL_SetSwapInterval)              \
    X(GL_SwapWindow)                   \
    X(GameControllerAddMappingsFromRW) \
    X(GameControllerClose)             \
    X(GameControllerGetJoystick)       \
    X(GameControllerGetType)           \
    X(GameControllerOpen)              \
    X(GetDisplayBounds)                \
    X(GetDisplayUsableBounds)          \
    X(GetError)                        \
    X(GetTicks64)                      \
    X(GetWindowBordersSize)            \
    X(GetWindowDisplayIndex)           \
    X(GetWindowFlags)                  \
    X(GetWindowPosition)               \
    X(GetWindowSize)                   \
    X(InitSubSystem)                   \
    X(JoystickInstanceID)              \
    X(OpenAudioDevice)                 \
    X(PauseAudioDevice)                \
    X(PollEvent)                       \
    X(QuitSubSystem)                   \
    X(RWFromFile)                      \
    X(SetHint)                         \
    X(SetWindowBordered)               \
    X(SetWindowFullscreen)             \
    X(SetWindowPosition)               \
    X(SetWindowSize)                   \
    X(StartTextInput)

// The SDL calls the engine makes, by their names without "SDL_".
struct Library {
#define WHEELIE_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    WHEELIE_SDL_CALLS(WHEELIE_SDL_MEMBER)
#undef WHEELIE_SDL_MEMBER
};

// Loads SDL the first time (once per process); false, with why in `error`, when it cannot be.
bool load(std::string* error = nullptr);
// The calls, once load() has said yes.
const Library& api();

} // namespace engine::sdl
