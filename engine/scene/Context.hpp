#pragma once
// What one world gives its components. Every component reaches its world through this,
// never through globals, so several worlds can run in one process.

namespace engine {

class Log;
class Random;
class Time;
class Store;
class Input;
class Audio;
class PhysicsWorld;
class Renderer;
class Gui;
class Scene;
class SceneManager;
class TemplateRegistry;
class Services;
class Window;
struct DrawList2D;

struct Context {
    Log* log = nullptr;
    Random* random = nullptr;
    Time* time = nullptr;
    Store* prefs = nullptr;
    Input* input = nullptr;
    Audio* audio = nullptr;
    PhysicsWorld* physics = nullptr;
    Renderer* renderer = nullptr;
    Gui* gui = nullptr;
    Scene* scene = nullptr;
    SceneManager* scenes = nullptr;
    TemplateRegistry* templates = nullptr;
    Services* services = nullptr;
    Window* window = nullptr;
    // This frame's 2D overlay: the canvas and immediate-mode drawing, drawn after the 3D scene.
    DrawList2D* overlay = nullptr;
};

} // namespace engine
