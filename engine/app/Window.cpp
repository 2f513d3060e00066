/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into calls on the
 * context's Input. Window::open builds everything in order (library, subsystems, window, GL
 * context), and any failure returns null and lets the destructor undo what exists so far. After
 * that, beginFrame drains the event queue before the rest of the frame reads Input, and endFrame
 * sleeps to hold the frame cap. SDL is reached through sdl::api(), so sdl::load has to succeed
 * first. The renderer gets its access through surface(), which borrows the SDL window and must not
 * outlive it.
 */
#include "engine/app/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/audio/SdlLibrary.hpp"
#include "engine/core/DataPath.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/Store.hpp"

namespace engine {

namespace {

// Scancodes name a key's place on the board, not the letter its layout prints there. The three
// ranges are mapped by offset, so Key must list A to Z, Num1 to Num9 and F1 to F12 in unbroken
// runs, as SDL does: SDL_SCANCODE_C is A + 2 and becomes Key::A + 2.
Key keyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    // Zero needs its own case because SDL places it after 9, outside the range handled above.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    // Unmapped keys all share Key::None, so callers that compare keys must rule it out first.
    default: return Key::None;
    }
}

// SDL's controller database names the pad's family; the face-button labels follow it.
PadStyle padStyleOf(SDL_GameControllerType t) {
    switch (t) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return PadStyle::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PadStyle::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return PadStyle::Nintendo;
    default: return PadStyle::Generic;
    }
}

// Writes `out` only when it returns true. beginFrame passes an uninitialised variable, so the
// result has to be tested before the button is used.
bool padButtonOf(Uint8 b, GamepadButton& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
    default: return false;
    }
}

// Same contract as padButtonOf: on false, `out` is left untouched.
bool padAxisOf(Uint8 a, GamepadAxis& out) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; return true;
    default: return false;
    }
}

// Seconds within which a second press of the close button quits.
constexpr double CloseAgainSeconds = 3.0;

WindowRect rectOf(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

// The part of the first display that windows may take (without panels and docks); false when
// SDL cannot say.
bool usableArea(WindowRect& out) {
    // The area without panels is tried first and the whole display second; an empty rectangle
    // counts as a failure, since fitWindow would have no room to work with.
    SDL_Rect r{};
    if (sdl::api().GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0)
        if (sdl::api().GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    out = rectOf(r);
    return true;
}

} // namespace

// Returns the client area's place and size, centred so that client area and decoration together
// sit in the middle of `usable`. With usable 1010x640 at 0,0 and frame {5, 30, 10, 40}, the room
// is 1000x600; asking for 2000x800 scales by 0.5 to 1000x400, placed at x = 0 + 5 and y = 100 +
// 30.
WindowRect fitWindow(int width, int height, const WindowRect& usable, const WindowRect& frame) {
    // One bad dimension replaces both, which keeps the default's 16:9 shape instead of mixing it
    // with a requested side.
    if (width <= 0 || height <= 0) width = 1280, height = 720;
    // `frame` holds the left and top decoration in x and y, and both sides added up in width and height.
    const int roomW = usable.width - frame.width, roomH = usable.height - frame.height;
    // Windows are only ever shrunk, never enlarged to fill the room. When the frame leaves no room
    // at all, the requested size is kept, as a scale from it would be zero or negative.
    if (roomW > 0 && roomH > 0 && (width > roomW || height > roomH)) {
        // The smaller ratio is used for both sides, so the window keeps its aspect ratio and still
        // fits in the tighter direction.
        const double scale = std::min(static_cast<double>(roomW) / width, static_cast<double>(roomH) / height);
        // At least one pixel survives the rounding down, however extreme the shape.
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    return {usable.x + (usable.width - width - frame.width) / 2 + frame.x,
            usable.y + (usable.height - height - frame.height) / 2 + frame.y, width, height};
}

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    SDL_GameController* pad = nullptr;
    // The joystick instance id of the open pad, which later pad events carry; -1 while none is
    // open.
    SDL_JoystickID padId = -1;
    std::map<SDL_FingerID, int> touches; // SDL finger -> our pointer id (1, 2, ...)
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    // Far in the past, so the first press of the close button can't pass for a second one, even
    // just after the start when SDL's clock is near zero.
    double lastClose = -1e9;

    // Gives a finger the same id for as long as it stays down, and registers a finger it has not
    // seen. Ids start at 1 because pointer 0 is the mouse. The entry stays until beginFrame erases
    // it on finger up.
    int touchId(SDL_FingerID f) {
        auto it = touches.find(f);
        if (it != touches.end()) return it->second;
        // The lowest id no finger holds, so ids stay small as fingers come and go.
        int id = 1;
        // The map is ordered by SDL's finger id, not by ours, so each raised id needs a fresh
        // scan. With ids 1 and 3 held, 1 is taken, 2 is free and is returned.
        for (bool taken = true; taken;) {
            taken = false;
            for (auto& [k, v] : touches)
                if (v == id) taken = true;
            if (taken) ++id;
        }
        touches[f] = id;
        return id;
    }
};

Window::Window(Context& ctx, WindowSettings settings)
    : ctx_(ctx), settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {}

// On failure returns null and, if `error` is given, stores the reason there; Runtime then carries
// on without a window. On success the new GL context is current on the calling thread, ready for a
// renderer to be made from surface().
std::unique_ptr<Window> Window::open(Context& ctx, const WindowSettings& settings, std::string* error) {
    if (std::string why; !sdl::load(&why)) {
        if (error) *error = "no display: " + why;
        return nullptr;
    }
    // The app handles Ctrl+C itself; SDL would turn it into a close-button press.
    sdl::api().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl::api().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("no display: ") + sdl::api().GetError();
        return nullptr;
    }
    // SDL knows the common pads; a mapping file shipped in share/wheelie adds to it (and SDL
    // reads SDL_GAMECONTROLLERCONFIG itself for a pad of the player's own).
    if (std::string db = findDataFile("gamecontrollerdb.txt");
        !db.empty() && sdl::api().GameControllerAddMappingsFromRW(sdl::api().RWFromFile(db.c_str(), "rb"), 1) < 0)
        if (ctx.log) ctx.log->warning(std::string("cannot read the pad mappings ") + db + ": " + sdl::api().GetError());
    // Created only once the subsystems are up, because the destructor quits them. The early
    // returns above must stay ahead of this line, and those below can rely on it for their
    // cleanup.
    std::unique_ptr<Window> w(new Window(ctx, settings));
    // GL attributes have to be set before the window is created: SDL picks the window's pixel
    // format from them, and later the context version.
    sdl::api().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl::api().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl::api().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl::api().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl::api().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why surface() reports both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const int width = settings.width > 0 ? settings.width : 1280, height = settings.height > 0 ? settings.height : 720;
    // A window bigger than the screen puts its edges, and the menus on them, out of reach.
    WindowRect usable;
    const bool knowsScreen = usableArea(usable);
    // A first guess without decoration, as its size is not known yet; it is corrected below. If
    // the screen can't be measured, SDL centres the window at the requested size.
    WindowRect place = knowsScreen ? fitWindow(width, height, usable)
                                   : WindowRect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    w->impl_->window =
        sdl::api().CreateWindow(settings.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!w->impl_->window) {
        if (error) *error = std::string("cannot open a window: ") + sdl::api().GetError();
        return nullptr; // the destructor gives the subsystem back
    }
    // The window manager's title bar and borders are known only once the window is up.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (knowsScreen && sdl::api().GetWindowBordersSize(w->impl_->window, &top, &left, &bottom, &right) == 0 &&
        top + left + bottom + right > 0) {
        // Starts again from the requested size rather than from `place`, so the window is not
        // scaled down twice. Borders of 30 on top and 5 on the other sides give the frame {5, 30,
        // 10, 35}.
        const WindowRect framed = fitWindow(width, height, usable, {left, top, left + right, top + bottom});
        // A window that already fits is left alone, which spares a visible jump.
        if (!(framed == place)) {
            sdl::api().SetWindowSize(w->impl_->window, framed.width, framed.height);
            sdl::api().SetWindowPosition(w->impl_->window, framed.x, framed.y);
        }
    }
    // The size and place to return to from fullscreen, read back from SDL because the window
    // manager may have changed what was asked for.
    w->windowed_ = w->rect();
    w->impl_->gl = sdl::api().GL_CreateContext(w->impl_->window);
    if (!w->impl_->gl) {
        if (error) *error = std::string("no OpenGL 3.3 core context: ") + sdl::api().GetError();
        return nullptr;
    }
    // Must come before setVsync, since the swap interval belongs to the current context.
    sdl::api().GL_MakeCurrent(w->impl_->window, w->impl_->gl);
    w->setVsync(settings.vsync);
    // Opened windowed first, so leaving fullscreen has a windowed size and place to go back to.
    w->settings_.fullscreen = false;
    if (settings.fullscreen) w->setFullscreen(true);
    // Without this SDL sends no SDL_TEXTINPUT events, and Input::addText would get nothing to add.
    sdl::api().StartTextInput();
    // Gives Input a size now, for code that reads it before the first beginFrame.
    if (ctx.input) ctx.input->setScreenSize(w->width(), w->height());
    return w;
}

// Also runs for a window that open() gave up on halfway, hence the null checks. The order matters:
// the pad and the context go before the window, and the subsystems last. Whatever holds GL objects
// must be gone before this, as Runtime's destructor arranges.
Window::~Window() {
    if (impl_->pad) sdl::api().GameControllerClose(impl_->pad);
    if (impl_->gl) sdl::api().GL_DeleteContext(impl_->gl);
    if (impl_->window) sdl::api().DestroyWindow(impl_->window);
    sdl::api().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Measured in window units, the same as mouse positions, and not in drawable pixels.
int Window::width() const {
    int w = 0, h = 0;
    sdl::api().GetWindowSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    sdl::api().GetWindowSize(impl_->window, &w, &h);
    return h;
}

// Asks SDL for the window's actual state instead of trusting settings_. The mask shares a bit with
// SDL's other fullscreen mode, so either mode counts.
bool Window::fullscreen() const {
    return (sdl::api().GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowRect Window::rect() const {
    WindowRect r;
    sdl::api().GetWindowPosition(impl_->window, &r.x, &r.y);
    sdl::api().GetWindowSize(impl_->window, &r.width, &r.height);
    return r;
}

// Records the wish in settings_.fullscreen first and turns it back if SDL refuses, so the setting
// ends up matching the window. Both refusals fall through to the warning at the end, which is
// logged once.
void Window::setFullscreen(bool on) {
    settings_.fullscreen = on;
    if (on == fullscreen()) return;
    const sdl::Library& sdl = sdl::api();
    SDL_Window* w = impl_->window;
    // Undoes the borderless cover. Used both when entering fullscreen fails and after leaving it.
    auto restore = [&] {
        sdl.SetWindowBordered(w, SDL_TRUE);
        sdl.SetWindowSize(w, windowed_.width, windowed_.height);
        sdl.SetWindowPosition(w, windowed_.x, windowed_.y);
    };
    if (on) {
        // Has to be read before the window is stretched over the display below, or the screen's
        // own size would be kept as the windowed one.
        windowed_ = rect();
        // A desktop without a window manager never answers the fullscreen request: SDL would take
        // the screen's size as the window's and draw it into the unchanged window. So the window
        // first covers its display itself; a window manager then makes it fullscreen proper.
        SDL_Rect screen{};
        if (const int display = sdl.GetWindowDisplayIndex(w);
            display >= 0 && sdl.GetDisplayBounds(display, &screen) == 0) {
            sdl.SetWindowBordered(w, SDL_FALSE);
            sdl.SetWindowPosition(w, screen.x, screen.y);
            sdl.SetWindowSize(w, screen.w, screen.h);
        }
        if (sdl.SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return;
        restore();
        settings_.fullscreen = false;
    } else if (sdl.SetWindowFullscreen(w, 0) == 0) {
        // SDL's idea of the size may still be the screen's (see above), so the windowed size and
        // place are set again whatever the window manager restores.
        restore();
        return;
    } else {
        settings_.fullscreen = true;
    }
    if (ctx_.log)
        ctx_.log->warningOnce("window.fullscreen", std::string("cannot switch fullscreen: ") + sdl.GetError());
}

// Acts on the current GL context, so it must be called with this window's context current.
// settings_.vsync records what was asked for, whichever interval the driver took.
void Window::setVsync(bool on) {
    // Adaptive vsync first, where the driver has it: a late frame tears rather than waits.
    if (on && sdl::api().GL_SetSwapInterval(-1) != 0) sdl::api().GL_SetSwapInterval(1);
    if (!on) sdl::api().GL_SetSwapInterval(0);
    settings_.vsync = on;
}

// The lambdas capture the raw SDL_Window pointer, not this object, so the surface may be copied
// freely but is usable only while the Window lives.
GlSurface Window::surface() {
    SDL_Window* w = impl_->window;
    GlSurface s;
    s.drawableSize = [w](int& width, int& height) { sdl::api().GL_GetDrawableSize(w, &width, &height); };
    s.windowSize = [w](int& width, int& height) { sdl::api().GetWindowSize(w, &width, &height); };
    s.present = [w] { sdl::api().GL_SwapWindow(w); };
    return s;
}

// Builds a name from the local time and creates the folder, but not the file. A name already on
// disk gets a number: the second picture in one second ends in -2, the next in -3.
std::string Window::nextScreenshotPath() const {
    namespace fs = std::filesystem;
    fs::path folder = settings_.screenshotFolder.empty() ? fs::path(".") : fs::path(settings_.screenshotFolder);
    // The error_code overloads keep a missing or unwritable folder from throwing in the middle of
    // a frame; exists() then answers false and the loop ends.
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path p = folder / (std::string("wheelie-") + stamp + ".png");
    for (int n = 2; fs::exists(p, ec); ++n)
        p = folder / (std::string("wheelie-") + stamp + "-" + std::to_string(n) + ".png");
    return p.string();
}

void Window::beginFrame() {
    Input* in = ctx_.input;
    SDL_Event e;
    while (sdl::api().PollEvent(&e)) {
        // Events are still polled without an Input, so the queue is emptied and the desktop sees a
        // live window.
        if (!in) continue;
        switch (e.type) {
        // Each press of the close button acts as Back, and a second one within the limit also
        // requests closing. Presses at 10 s and 12.5 s quit; at 10 s and 14 s they don't, but the
        // one at 14 s starts a new wait.
        case SDL_QUIT: {
            in->pressBack();
            double now = sdl::api().GetTicks64() / 1000.0;
            if (now - impl_->lastClose < CloseAgainSeconds) closeRequested_ = true;
            impl_->lastClose = now;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat is dropped, so a held key is reported as going down once.
            if (e.key.repeat) break;
            Key k = keyOf(e.key.keysym.scancode);
            in->setKey(k, down);
            if (down && k == Key::F11) {
                // fullscreen() is read back for the stored value, so a refused switch stores what
                // the window really is.
                toggleFullscreen();
                // Kept as the settings' window switch keeps it, so the next scene that applies
                // the stored setting does not undo the key.
                if (ctx_.prefs) ctx_.prefs->setInt("fullscreen", fullscreen() ? 1 : 0);
            }
            // Unmapped keys arrive as Key::None; without that test, any of them would take a
            // screenshot if the action's key were None too.
            if (down && k != Key::None && in->bindings[Action::Screenshot].key == k && ctx_.renderer)
                ctx_.renderer->requestScreenshot(nextScreenshotPath());
            break;
        }
        case SDL_TEXTINPUT: in->addText(e.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive once as fingers and again as a pretend mouse; the fingers are enough.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in->pointerDown(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                in->pointerUp(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        // Sent whether or not a button is down, so Input can follow a hovering mouse.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                in->pointerMove(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window; scaled here they match mouse
            // coordinates, so 0.5 across a window 1280 wide is 640.
            Vector2 pos{e.tfinger.x * static_cast<float>(width()), e.tfinger.y * static_cast<float>(height())};
            int id = impl_->touchId(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) in->pointerDown(id, pos);
            else if (e.type == SDL_FINGERMOTION) in->pointerMove(id, pos);
            else {
                // The pointer is released before its id is freed, since the next finger down may
                // be given the same id.
                in->pointerUp(id, pos);
                impl_->touches.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One pad is used at a time; others are ignored while it is open. Here `which` is a
            // device index, unlike in the other pad events, so the instance id is fetched for
            // matching those.
            if (!impl_->pad) {
                impl_->pad = sdl::api().GameControllerOpen(e.cdevice.which);
                if (impl_->pad) {
                    impl_->padId = sdl::api().JoystickInstanceID(sdl::api().GameControllerGetJoystick(impl_->pad));
                    in->setGamepadConnected(true);
                    in->bindings.setPadStyle(padStyleOf(sdl::api().GameControllerGetType(impl_->pad)));
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Only the removal of the pad in use counts. Its buttons and axes are then reset by
            // hand, because an unplugged pad sends no releases and a held throttle or button would
            // stay on.
            if (impl_->pad && e.cdevice.which == impl_->padId) {
                sdl::api().GameControllerClose(impl_->pad);
                impl_->pad = nullptr;
                impl_->padId = -1;
                in->setGamepadConnected(false);
                for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                    in->setGamepadButton(static_cast<GamepadButton>(b), false);
                for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                    in->setGamepadAxis(static_cast<GamepadAxis>(a), 0);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (e.cbutton.which == impl_->padId && padButtonOf(e.cbutton.button, b))
                in->setGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis a;
            // Axis values run from -32768 to 32767, so the lowest one divides to slightly below -1
            // and is clamped.
            if (e.caxis.which == impl_->padId && padAxisOf(e.caxis.axis, a))
                in->setGamepadAxis(a, math::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
            break;
        }
        case SDL_WINDOWEVENT:
            // A window that loses focus never hears the key-ups; let go of everything.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                for (int k = 1; k < static_cast<int>(Key::Count); ++k) in->setKey(static_cast<Key>(k), false);
            break;
        default: break;
        }
    }
    // Done every frame after the queue is empty, so resizing and fullscreen changes need no event
    // handling of their own.
    if (in) in->setScreenSize(width(), height());
}

// Sleeps off what is left of the frame's time, counted from the end of the previous endFrame. At a
// cap of 50 a frame has 20 ms: after 12 ms of work it sleeps 8 ms, and after 25 ms not at all. A
// cap of zero or less turns this off.
void Window::endFrame() {
    using clock = std::chrono::steady_clock;
    if (settings_.frameCap > 0) {
        auto next = impl_->lastFrame + std::chrono::duration_cast<clock::duration>(
                                           std::chrono::duration<double>(1.0 / settings_.frameCap));
        auto now = clock::now();
        if (next > now) std::this_thread::sleep_for(next - now);
    }
    // Taken after the sleep, so each frame is timed from when the last one really ended and a slow
    // frame is not made up for by rushing the next. It's updated without a cap too, so one
    // switched on later starts from a fresh time.
    impl_->lastFrame = clock::now();
}

} // namespace engine
