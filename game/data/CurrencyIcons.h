#pragma once
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/data/CurrencyType.h"
#include "game/foundation/SingletonAsset.h"

#include <string>
#include <string_view>
#include <vector>

// The designer-set record of currency icons, and the rich-text colour helpers.
class CurrencyIcons : public SingletonAssetCustom<CurrencyIcons> {
  public:
    // The icon of one currency: its index in the text sprite sheet and its picture.
    struct CurrencyIcon {
        CurrencyType currencyType = CurrencyType::Coins;
        int spriteIdx = 0;
        engine::SpritePtr sprite;
    };

    std::vector<CurrencyIcon> currencyIcons;
    engine::SpritePtr energyIcon;
    engine::SpritePtr rewardBGCurrency;
    engine::SpritePtr rewardBGUnlockablePerk;
    engine::SpritePtr rewardBGOther;
    engine::MaterialPtr unlockablePerkUIMaterial;
    // The sprite sheet inline sprite tags draw from.
    std::string spriteFile;

    // The inline sprite tag of the currency's icon; index 0 (logged) when it has none.
    static std::string CurrencyTypeToIconString(CurrencyType currencyType);
    // The currency's icon, or none.
    static engine::SpritePtr CurrencyTypeToIcon(CurrencyType currencyType);
    // "#RRGGBB" of the colour, channels clamped to 0..1; alpha is dropped.
    static std::string ColorToColorCode(engine::Color c);
    // The text wrapped in a colour tag.
    static std::string AddColor(std::string_view colorCode, std::string_view s);
    static std::string AddColor(engine::Color c, std::string_view s);

    void Init() override {}
    void OnValueChanged() override {}
};
