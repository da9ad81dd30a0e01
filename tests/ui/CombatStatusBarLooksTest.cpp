#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDrawList.h"
#include "game/data/SaveStore.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/UIQueue.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The game's screens as built for a level, with the combat status bar shown.
struct ShownBar {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    ScreenCanvas s;

    ShownBar() {
        UIQueue::ClearQueue();
        e.GetSystem<engine::Screen>().SetSize(540, 960);
        {
            engine::Engine::BuildScope scope(e);
            s = screen_builders::BuildScreenCanvas(e);
        }
        e.RunFrames(1);
        s.combatStatusBar->Show();
        e.RunSeconds(1);
    }
    ~ShownBar() { UIQueue::ClearQueue(); }

    // The name of the top-most drawn graphic of the bar at `share` of its width from its left
    // edge, at its middle height.
    std::string TopAt(float share) {
        auto items = engine::CollectUiDrawList(e);
        const engine::UiDrawItem* frame = nullptr;
        for (auto& item : items)
            if (item.graphic->gameObject().name() == "Frame" &&
                item.graphic->transform().parent() == &s.combatStatusBar->transform())
                frame = &item;
        if (!frame) return "no frame drawn";
        const engine::Rect& b = frame->bounds;
        const engine::Vector2 at{b.x + b.width * share, b.center().y};
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->Contains(at) || it->graphic->transform().parent() != &s.combatStatusBar->transform())
                continue;
            // A horizontal fill draws only its left share.
            auto* image = dynamic_cast<engine::Image*>(it->graphic);
            if (image && image->type == engine::Image::Type::Filled &&
                at.x > it->bounds.x + it->bounds.width * image->fillAmount)
                continue;
            return it->graphic->gameObject().name() + (it->color.a > 0.99f ? "" : " (faded)");
        }
        return "nothing";
    }
};

} // namespace

TEST(CombatStatusBarLooks, OnceFadedInBothFillsShowOverTheFrame) {
    ShownBar b;
    ASSERT_FLOAT_EQ(b.s.combatStatusBar->GetComponent<engine::CanvasGroup>()->alpha, 1);
    // Clear of the counts, the marker and the heads: the player's fill on the left, the
    // enemy's on the right, both at full strength.
    EXPECT_EQ(b.TopAt(0.15f), "PlayerFill");
    EXPECT_EQ(b.TopAt(0.85f), "Enemy");
}
