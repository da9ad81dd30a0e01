#pragma once
#include <SDL.h>

namespace engine {

// Whether a window manager looks after the window's display. On X11 a display without one
// (a bare X server such as Xvfb) ignores full-screen requests: SDL then believes the window
// covers the screen while it keeps its size, and the picture is drawn zoomed. Anywhere else,
// and whenever it cannot tell, the answer is yes.
bool HasWindowManager(SDL_Window* window);

} // namespace engine
