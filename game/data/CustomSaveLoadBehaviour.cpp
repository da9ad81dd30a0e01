/*
 * Keeps both names equal; a save name already set wins.
 */
#include "game/data/CustomSaveLoadBehaviour.h"

#include "engine/core/GameObject.h"

void CustomSaveLoadBehaviour::ValidateSaveName() {
    if (saveName.empty()) saveName = gameObject().name();
    gameObject().set_name(saveName);
}
