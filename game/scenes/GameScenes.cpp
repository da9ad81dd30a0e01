#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"

namespace {

// The first scene only hands over to the game scene.
class StartupLoader : public engine::Component {
public:
    void Start() override { engine().LoadScene(kMainSceneIndex); }
};

void BuildLoaderScene(engine::Engine& engine, engine::Scene&) {
    engine.CreateGameObject("Loader").AddComponent<StartupLoader>();
}

void BuildMainScene(engine::Engine& engine, engine::Scene&) {
    engine.CreateGameObject("Main Camera");
}

} // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.AddScene("Loader", BuildLoaderScene);
    engine.AddScene(kMainSceneName, BuildMainScene);
}
