/*
 * Loads by build index, so the build's scene order must match kGameSceneBuildIndex.
 */
#include "game/ui/Preloader.h"

#include "engine/core/Engine.h"
#include "game/ui/ReturnHome.h"

void Preloader::Awake() {
    engine().LoadScene(kGameSceneBuildIndex);
}
