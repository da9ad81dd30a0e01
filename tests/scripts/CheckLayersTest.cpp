/*
 * Builds small source trees in a temporary folder, runs the check-layers script on them and
 * compares its output with the includes that go against the allowed direction. The first test
 * mixes permitted and forbidden includes in one tree and one run, and the second expects silence
 * from a tree without forbidden ones. The included headers are not created, so the verdict has to
 * come from the paths alone.
 */
#include "CommandRun.h"
#include "store/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

CommandRun RunCheck(const fs::path& root) {
    const fs::path script = fs::path(PANTHEON_SOURCE_CONTENT_DIR) / ".." / "scripts" / "check-layers";
    return RunCommand("'" + script.string() + "' '" + root.string() + "'");
}

void Write(const fs::path& root, const std::string& file, const std::string& text) {
    // Parent folders come first because an output stream creates the file but not the folders
    // above it.
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
}

TEST(CheckLayers, EachIncludeAgainstTheDirectionIsPrintedWithItsLine) {
    // Each row is one file with one include under test, and wrongWay says whether the script must
    // report it. File paths must differ between rows, since a second write to the same path would
    // replace the first.
    const struct {
        const char* file;
        const char* include;
        bool wrongWay;
    } cases[] = {
        {"engine/core/A.cpp", "\"game/data/GameData.h\"", true},
        {"engine/core/B.cpp", "\"app/Subcommands.h\"", true},
        {"engine/render/C.cpp", "\"engine/ui/Canvas.h\"", true},
        {"engine/ui/D.cpp", "\"engine/render/Sprite.h\"", false},
        {"engine/content/S.cpp", "\"engine/core/Log.h\"", false},
        {"engine/core/T.h", "\"engine/content/ContentNode.h\"", true},
        {"engine/core/U.h", "\"engine/input/Input.h\"", true},
        {"engine/audio/V.cpp", "\"engine/store/KeyValueStore.h\"", false},
        {"engine/math/W.h", "\"engine/time/Time.h\"", false},
        {"engine/ui/E.cpp", "\"engine/platform/sdl/SdlPlatform.h\"", true},
        {"engine/platform/sdl/F.cpp", "\"engine/ui/Canvas.h\"", false},
        {"engine/platform/sdl/G.cpp", "<SDL.h>", false},
        {"engine/render/H.h", "<SDL2/SDL_rect.h>", true},
        {"game/feedback/I.cpp", "<SDL_image.h>", true},
        {"game/data/J.h", "\"game/battle/Unit.h\"", true},
        {"game/battle/K.cpp", "\"game/data/Enums.h\"", false},
        {"game/battle/L.cpp", "\"game/battle/Unit.h\"", false},
        {"game/ui/M.cpp", "\"game/cards/CardBase.h\"", true},
        {"game/cards/M2.cpp", "\"game/ui/CanvasController.h\"", false},
        {"game/devtools/N.cpp", "\"game/scenes/GameScenes.h\"", false},
        {"game/ui/O.cpp", "\"app/Subcommands.h\"", true},
        {"game/lobby/P.cpp", "\"game/data/Enums.h\"", true},
        {"game/ui/Q.cpp", "\"engine/ui/Canvas.h\"", false},
        {"app/R.cpp", "\"game/devtools/AutoPlayer.h\"", false},
    };
    TempDir dir;
    for (const auto& c : cases)
        Write(dir.path(), c.file,
              "#pragma once\n// the include sits on line three\n#include " + std::string(c.include) +
                  "\n#include <vector>\n");
    const CommandRun run = RunCheck(dir.path());
    // A single forbidden include is enough for exit code 1, so the rows have to be told apart by
    // their printed lines.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const auto& c : cases) {
        std::string name(c.include);
        // Drops the first and last character, quotes or angle brackets alike: <SDL.h> has 7
        // characters, and the 5 from index 1 give SDL.h.
        name = name.substr(1, name.size() - 2);
        const std::string line = std::string(c.file) + ":3: " + c.file + " includes " + name + "\n";
        // Compares both ways: a forbidden include must be printed, and a permitted one must not
        // be.
        EXPECT_EQ(run.output.find(line) != std::string::npos, c.wrongWay) << line << "in:\n" << run.output;
    }
}

TEST(CheckLayers, ATreeThatKeepsTheDirectionPassesSilently) {
    TempDir dir;
    Write(dir.path(), "engine/core/Engine.cpp", "#include \"engine/math/Vector.h\"\n#include <vector>\n");
    Write(dir.path(), "game/scenes/S.cpp",
          "#include \"game/foundation/Singleton.h\"\n#include \"engine/core/Log.h\"\n");
    // Code under tests may include SDL and the devtools directly, although the same SDL include in
    // game/feedback is reported in the test above.
    Write(dir.path(), "tests/T.cpp", "#include <SDL.h>\n#include \"game/devtools/AutoPlayer.h\"\n");
    const CommandRun run = RunCheck(dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

} // namespace
