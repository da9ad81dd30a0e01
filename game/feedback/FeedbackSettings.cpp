/*
 * Copies three saved player settings into a plain snapshot that later changes don't touch.
 */
#include "game/feedback/FeedbackSettings.h"

#include "game/data/PlayerData.h"

FeedbackSettings FeedbackSettings::Current() {
    using S = PlayerData::Settings;
    return {S::ShakeEnabled().value(), S::FlashEnabled().value(), S::ReduceMotion().value()};
}
