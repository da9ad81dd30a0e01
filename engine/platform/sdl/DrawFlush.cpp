/*
 * Counts texture changes and calls a stored flush function each time a slice fills; while that
 * function is empty, Before returns at once and counts nothing.
 */
#include "engine/platform/sdl/DrawFlush.h"

#include <algorithm>
#include <cstring>

namespace engine::sdl {

DrawFlush::DrawFlush(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return;
    // Only the prefix is compared, so names such as opengles2 pass too.
    if (std::strncmp(info.name, "opengl", 6) != 0) return;
    // The renderer's context is current while it draws, so the driver's own flush reaches it.
    auto* glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    if (!glFlush) return;
    flush_ = [renderer, glFlush] {
        SDL_RenderFlush(renderer);
        glFlush();
    };
}

DrawFlush::DrawFlush(std::function<void()> flush, int changesPerSlice)
    : flush_(std::move(flush)), perSlice_(std::max(changesPerSlice, 1)) {}

void DrawFlush::Before(const SDL_Texture* texture) {
    if (!flush_ || texture == last_) return;
    last_ = texture;
    // With 16 per slice, the 16th change flushes the draws of the 15 before it, then counting
    // restarts from zero.
    if (++changes_ < perSlice_) return;
    changes_ = 0;
    ++flushes_;
    flush_();
}

} // namespace engine::sdl
