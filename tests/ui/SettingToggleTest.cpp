/*
 * Checks that a settings switch keeps its caption, its background sprite, the live setting and the
 * stored value in step. The rig puts a save scope over an in-memory store, then builds one object
 * that holds the text, the image and the switch. The tests either flip the switch directly or
 * change the setting behind its back while the object is hidden. On a fresh save sound is on, so
 * the first flip turns it off.
 */
#include "game/ui/SettingToggle.h"

#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/feedback/SoundManager.h"

#include <gtest/gtest.h>

namespace {

// One switch wired to a saved setting, on a fresh save.
struct ToggleRig {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    engine::GameObject& go = e.CreateGameObjectWith<engine::RectTransform>("Toggle");
    engine::Text& text = go.AddComponent<engine::Text>();
    engine::Image& image = go.AddComponent<engine::Image>();
    engine::SpritePtr on = std::make_shared<engine::Sprite>(engine::Sprite{"on"});
    engine::SpritePtr off = std::make_shared<engine::Sprite>(engine::Sprite{"off"});
    // Has to stay the last member: Make reads text, image, on and off, and members are initialised
    // in the order they are declared.
    SettingToggle& toggle = Make(go);

    SettingToggle& Make(engine::GameObject& owner) {
        auto& t = owner.AddComponent<SettingToggle>();
        t.setting = &PlayerData::Settings::SoundEnabled;
        t.caption = "SOUND";
        t.label = &text;
        t.background = &image;
        t.onBackground = on;
        t.offBackground = off;
        t.Refresh();
        return t;
    }
};

} // namespace

TEST(SettingToggle, EachTapFlipsTheSavedSwitchAndShowsIt) {
    ToggleRig rig;
    EXPECT_EQ(rig.text.text(), "SOUND: ON");
    EXPECT_EQ(rig.image.sprite, rig.on);

    rig.toggle.Toggle();
    EXPECT_EQ(rig.text.text(), "SOUND: OFF");
    EXPECT_EQ(rig.image.sprite, rig.off);
    EXPECT_FALSE(PlayerData::Settings::SoundEnabled().value());
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(rig.store.GetInt("PlayerData:soundEnabled", -1), 0) << "written through to the save";
    // Taken while sound is off, so the comparison below covers the second flip alone.
    const int clicksBefore = SoundManager::Instance()->CountOf("ButtonClick_pop");

    rig.toggle.Toggle();
    EXPECT_EQ(rig.text.text(), "SOUND: ON");
    EXPECT_TRUE(PlayerData::Settings::SoundEnabled().value());
    EXPECT_EQ(SoundManager::Instance()->CountOf("ButtonClick_pop"), clicksBefore + 1)
        << "turning sound back on is confirmed with a click";
}

TEST(SettingToggle, ShowingItAgainPicksUpAChangeMadeElsewhere) {
    ToggleRig rig;
    rig.go.SetActive(false);
    PlayerData::Settings::SoundEnabled().set_value(false);
    rig.go.SetActive(true);
    EXPECT_EQ(rig.text.text(), "SOUND: OFF");
}
