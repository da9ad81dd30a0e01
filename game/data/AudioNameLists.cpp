/*
 * Hands out two fixed lists of audio names by reference. Each list is built on the first call and
 * lives until the program ends, so callers share one copy and may keep the reference.
 */
#include "game/data/AudioNameLists.h"

const std::vector<std::string>& SoundNameList() {
    // The names are distinct and start with a letter, which FileManager::ValidateName demands of
    // names written out as constants. Indices run from 0 for "ButtonClick_pop" to 25 for
    // "UnlockGod"; inserting a name in the middle shifts the index of those after it.
    static const std::vector<std::string> names{"ButtonClick_pop",
                                                "SpawnCharacter",
                                                "Land",
                                                "GodJump",
                                                "InfoBarShow",
                                                "CardSelect",
                                                "GetReward",
                                                "Victory",
                                                "WaveWarning",
                                                "CardPull",
                                                "GodAttack",
                                                "TankAttack",
                                                "ArcherAttack",
                                                "HealerAttack",
                                                "UnitDie",
                                                "UnitWater",
                                                "MeteoriteExplosion",
                                                "GodHit",
                                                "UnitHit",
                                                "Defeat",
                                                "Coin",
                                                "LevelUp",
                                                "GodCardSpawn",
                                                "IslandVictory",
                                                "UpgradeCard",
                                                "UnlockGod"};
    return names;
}

const std::vector<std::string>& MusicNameList() {
    // Music has its own indices, starting again at 0 with "MainMenuBG", so an index means nothing
    // without knowing its list.
    static const std::vector<std::string> names{"MainMenuBG", "InGameBG"};
    return names;
}
