#include "game/feedback/FeedbackSettings.h"

FeedbackSettings FeedbackSettings::Current() {
    // The settings screen's saved switches are read here once they exist.
    return {};
}
