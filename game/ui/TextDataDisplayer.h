#pragma once
#include "game/data/Event.h"
#include "game/ui/TextDataDisplayerBase.h"

#include <optional>

namespace TextDataDisplayerValues {
enum class Values {
    Coins = 0,
    Gems = 1,
    Experience = 2,
    PlayerLevel = 3,
    DiskParts = 4,
    WeaponParts = 5,
    MicroChips = 6
};
}

// The game's data label: the player's coins, refreshed on every write of the player data.
class TextDataDisplayer : public TextDataDisplayerBase<TextDataDisplayerValues::Values> {
  public:
    using Values = TextDataDisplayerValues::Values;
    TextDataDisplayer() = default;
    // Keys given here are in place before the label is first enabled.
    explicit TextDataDisplayer(std::vector<Values> keys, std::string format = {}) {
        values = std::move(keys);
        formattingText = std::move(format);
    }
    ~TextDataDisplayer() override;
    std::string GetValue(const Values& value) override;
    void SubscribeOnChangeEvent() override;
    void UnsubscribeOnChangeEvent() override;
    std::vector<std::string> GetTextIds() override { return {}; }
    std::string GetLocalizerText(const std::string&) override { return {}; }

  private:
    std::optional<Event<>::Id> subscription_;
};
