// F11 on a bare X server (no window manager), as a player under plain Xvfb would press it: the
// test runs itself again on a virtual display and asks the X server where the window really is.
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace engine;

namespace {

constexpr const char* kChildFlag = "PANTHEON_FULLSCREEN_CHILD";

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The window's size as the X server has it ("720x1280"), whatever SDL believes.
std::string ServerGeometry() {
    FILE* out = popen("xdotool search --name 'Pantheon Isles' getwindowgeometry 2>/dev/null", "r");
    if (!out) return "";
    std::string text;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), out))
        text += buffer.data();
    pclose(out);
    const auto at = text.find("Geometry: ");
    return at == std::string::npos ? text : text.substr(at + 10, text.find('\n', at) - at - 10);
}

void PressF11() {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&ev);
    ev.type = SDL_KEYUP;
    SDL_PushEvent(&ev);
}

// A few frames with real pauses, so the X server's answer arrives.
void Settle(Engine& e) {
    for (int i = 0; i < 10; ++i) {
        e.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

} // namespace

TEST(SdlFullScreen, F11OnADisplayWithoutAWindowManagerFillsItAndComesBackWhole) {
    if (!std::getenv(kChildFlag)) {
        if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command = std::string("xvfb-run -a -s '-screen 0 720x1280x24' env ") + kChildFlag +
                                    "=1 '" + self +
                                    "' --gtest_filter=SdlFullScreen.F11OnADisplayWithoutAWindowManager* >"
                                    " /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0)
            << "the run on the virtual display failed; run it by hand: " << command;
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SdlPlatformOptions o;
    o.software = true;
    o.audio = false;
    o.fixedFrameTime = true;
    auto created = SdlPlatform::Create(o);
    ASSERT_NE(created, nullptr);
    SdlPlatform& platform = *created;
    Engine e(std::move(created));
    Settle(e);
    ASSERT_EQ(ServerGeometry(), "540x960");
    int x = 0, y = 0, w = 0, h = 0;

    PressF11();
    Settle(e);
    EXPECT_EQ(ServerGeometry(), "720x1280") << "the window covers the display";
    platform.viewport(x, y, w, h);
    EXPECT_EQ(h, 1280) << "the picture fills the display's height";
    EXPECT_EQ(w, 720);

    PressF11();
    Settle(e);
    EXPECT_EQ(ServerGeometry(), "540x960") << "the window is back as it was";
    platform.viewport(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 540) << "the picture is whole in it again";
    EXPECT_EQ(h, 960);
}
