/*
 * Supplies the coin amount as text and ties the label to the player data's change event, with one
 * subscription at a time.
 */
#include "game/ui/TextDataDisplayer.h"

#include "engine/core/Object.h"
#include "game/data/PlayerData.h"

TextDataDisplayer::~TextDataDisplayer() {
    UnsubscribeOnChangeEvent();
}

std::string TextDataDisplayer::GetValue(const Values& value) {
    // Keys other than Coins give an empty text.
    if (value == Values::Coins)
        return std::to_string(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins));
    return {};
}

void TextDataDisplayer::SubscribeOnChangeEvent() {
    if (subscription_) return;
    // The handler checks this Ref before it calls the label.
    engine::Ref<TextDataDisplayer> self(this);
    subscription_ = PlayerData::OnValueChanged().Add([self] {
        if (self) self->DataChanged();
    });
}

void TextDataDisplayer::UnsubscribeOnChangeEvent() {
    if (subscription_) PlayerData::OnValueChanged().Remove(*subscription_);
    subscription_.reset();
}
