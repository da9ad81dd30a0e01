/*
 * Answers whether the X11 root window carries the property that announces a window manager. The
 * Xlib calls are looked up at run time and held by a small owner that unloads the library on
 * return. Each early exit picks an answer: yes when the question does not apply or cannot be
 * asked, no when the property's name is unknown to the server.
 */
#include "engine/platform/sdl/WindowManagerCheck.h"

#include <SDL_syswm.h>
#include <cstring>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The few Xlib calls the check needs, looked up in the library SDL itself loads.
struct Xlib {
    void* handle = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;

    Xlib() {
        handle = SDL_LoadObject("libX11.so.6");
        if (!handle) return;
        internAtom = reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(handle, "XInternAtom"));
        getWindowProperty =
            reinterpret_cast<decltype(getWindowProperty)>(SDL_LoadFunction(handle, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(SDL_LoadFunction(handle, "XFree"));
    }
    ~Xlib() {
        if (handle) SDL_UnloadObject(handle);
    }
    // A copy would unload the same handle twice.
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;
    // False if the library or any one of the three functions was not found.
    bool ok() const { return internAtom && getWindowProperty && free; }
};

} // namespace
#endif

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return true;
    SDL_SysWMinfo info;
    // SDL reads this version to know the structure's layout, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Xlib x;
    if (!x.ok()) return true;
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its check window on the root.
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // True above means look up without creating, so None says no client has ever registered the
    // name.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = x.getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                           AnyPropertyType, &type, &format, &items, &after, &data);
    if (data) x.free(data);
    // A missing property still returns Success, with no items, so both tests are needed.
    return status == Success && items > 0;
#else
    (void)window;
    return true;
#endif
}

} // namespace engine
