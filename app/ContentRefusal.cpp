/*
 * Stands between the content folder and the game: it loads the content, and when the game cannot
 * be built from it, gives the reason in the log and, for windowed runs, on a screen.
 * LoadPlayableContent holds the load's log lines back until it knows which of them matter.
 * ShowContentRefusal runs a small engine of its own with just a camera and three labels.
 */
#include "app/ContentRefusal.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <vector>

std::shared_ptr<const GameContent> LoadPlayableContent(const std::string& contentDir) {
    std::vector<engine::LogEntry> lines;
    std::shared_ptr<const GameContent> content;
    {
        engine::LogCapture log;
        content = GameContent::Load(contentDir);
        // Copied out because the capture ends with this block; the lines are written again below,
        // once logging is back to normal.
        lines = log.entries();
    }
    if (!content->buildable) {
        engine::Log::Error(content->refusal);
        return content;
    }
    for (const auto& line : lines)
        engine::Log::Write(line.level, line.message);
    return content;
}

namespace {

engine::Text& AddLabel(engine::Engine& e, engine::Transform& parent, const char* name, float top,
                       float height, float fontSize) {
    auto& go = e.CreateGameObjectWith<engine::RectTransform>(name, &parent);
    auto* rt = static_cast<engine::RectTransform*>(&go.transform());
    // Stretched across the parent's top edge, 60 units in from each side. top counts downwards, so
    // the title at 560 with height 140 ends at 700, clear of the reason at 760.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_sizeDelta({-120, height});
    rt->set_anchoredPosition({0, -top});
    auto& text = go.AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.shrinkToFit = 0.5f;
    // The refusal text may contain angle brackets, which must appear as written and not be read as
    // markup.
    text.richText = false;
    return text;
}

void BuildRefusalScreen(engine::Engine& e, const std::string& refusal) {
    auto& camGo = e.CreateGameObject("Main Camera");
    camGo.set_tag("MainCamera");
    camGo.transform().set_position({0, 0, -10});
    camGo.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex(0x1b1f2a);

    auto& canvasGo = e.CreateGameObjectWith<engine::RectTransform>("Refusal Canvas");
    canvasGo.AddComponent<engine::Canvas>();
    auto& title = AddLabel(e, canvasGo.transform(), "Title", 560, 140, 64);
    title.set_text("The game cannot start");
    title.color = engine::Color::FromHex(0xff6b6b);
    AddLabel(e, canvasGo.transform(), "Reason", 760, 520, 40).set_text(refusal);
    AddLabel(e, canvasGo.transform(), "Hint", 1340, 200, 34)
        .set_text("Mend the content folder, or run \"pantheon content check\" to see every problem.");
}

} // namespace

int ShowContentRefusal(const std::string& refusal, engine::SdlPlatformOptions options, int frames) {
    if (!options.screenshotPath.empty()) options.fixedFrameTime = true;
    auto platform = engine::SdlPlatform::Create(options);
    // Without a window the exit code is the same, and the reason is already in the log from the
    // load.
    if (!platform) return kContentRefused;
    engine::SdlPlatform* window = platform.get();
    engine::Engine engine(std::move(platform), 1);
    BuildRefusalScreen(engine, refusal);
    while (!engine.quitRequested() && (frames <= 0 || window->stats().frames < frames))
        engine.Step();
    return kContentRefused;
}
