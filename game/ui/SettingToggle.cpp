#include "game/ui/SettingToggle.h"

#include "game/ui/ScreenLinks.h"

void SettingToggle::Toggle() {
    if (!setting) return;
    BoolData& data = setting();
    data.set_value(!data.value());
    // After the flip, so turning sound on is heard and turning it off is not.
    screen_links::PlaySound("ButtonClick_pop");
    screen_links::PlayHaptic(screen_links::Haptic::Selection);
    Refresh();
}

void SettingToggle::Refresh() {
    if (!setting) return;
    const bool on = setting().value();
    if (auto* t = label.get()) t->set_text(caption + (on ? ": ON" : ": OFF"));
    if (auto* b = background.get()) b->sprite = on ? onBackground : offBackground;
    if (auto* i = icon.get()) i->sprite = on ? onIcon : offIcon;
}
