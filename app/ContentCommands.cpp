#include "app/Subcommands.h"
#include "engine/core/Log.h"
#include "game/scenes/GameContent.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Exit codes of the check.
constexpr int kClean = 0;
constexpr int kWarnings = 1;
constexpr int kUnusable = 2;

// Loads the content as the game does and prints every line the load logged, warnings and
// errors, one per line; the log itself stays quiet so nothing is printed twice.
int RunCheck(const std::string& dir) {
    std::vector<std::string> lines;
    std::shared_ptr<const GameContent> content;
    {
        engine::LogCapture log;
        content = GameContent::Load(dir);
        for (const auto& entry : log.entries())
            if (entry.level <= engine::LogLevel::Warning) lines.push_back(entry.message);
    }
    for (const auto& line : lines)
        std::printf("%s\n", line.c_str());
    if (!content->buildable) {
        // The line the game itself would refuse to start with.
        std::printf("%s\n", content->refusal.c_str());
        std::printf("%s: the game cannot be built from this content\n", content->contentDir.c_str());
        return kUnusable;
    }
    if (lines.empty()) {
        std::printf("%s: clean\n", content->contentDir.c_str());
        return kClean;
    }
    std::printf("%s: %zu warning%s\n", content->contentDir.c_str(), lines.size(),
                lines.size() == 1 ? "" : "s");
    return kWarnings;
}

} // namespace

void AddContentCommands(CLI::App& app, SubcommandRun& run) {
    auto* content = app.add_subcommand("content", "Content tools for maintainers");
    content->require_subcommand(1);
    auto dir = std::make_shared<std::string>();
    auto* check = content->add_subcommand(
        "check", "Load the content as the game does and print every warning (exit 1 with warnings, 2 "
                 "when the game cannot be built from it)");
    check->add_option("--content", *dir, "Content folder (default: the shipped one)");
    check->callback([&run, dir] { run = [dir] { return RunCheck(*dir); }; });
}
