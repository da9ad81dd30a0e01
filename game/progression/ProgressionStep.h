#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"

#include <string>

// One milestone on the progression track: the crowns it needs, the god it unlocks and the
// pieces of the track that show it.
struct ProgressionStep {
    int threshold = 10;
    engine::Ref<engine::Text> thresholdText;
    // Default unlocks nothing.
    Enums::GodType unlocksGod = Enums::GodType::Default;
    // Placed along the track and bounced when reached.
    engine::Ref<engine::RectTransform> markerRoot;
    engine::Ref<engine::Image> gemImage;
    engine::SpritePtr gemLockedSprite;
    engine::SpritePtr gemUnlockedSprite;
    // Tinted by state.
    engine::Ref<engine::Image> rewardIcon;
    // Picture for the unlock card; without one the reward icon's picture is used.
    engine::SpritePtr unlockCardSprite;
    // Name for the unlock card instead of the god's own name.
    std::string displayNameOverride;

    // Reached when last evaluated.
    bool wasUnlocked = false;
    // The marker's scale before any bounce.
    engine::Vector3 initialScale{0, 0, 0};
};
