#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/core/Engine.h"
#include "game/battle/UnitTemplates.h"

#include <benchmark/benchmark.h>

namespace {

// One headless frame of 64 soldiers' animators and motions, half walking and half cross-fading
// between the strike and the idle, so each motion blends two clips of the shipped content.
void BM_Motion64(benchmark::State& state) {
    BattleContent content = LoadBattleContent(DefaultContentDir());
    engine::Engine e;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 64; ++i) {
        auto& go = e.CreateGameObject("soldier");
        auto& node = e.CreateGameObject("Motion", &go.transform());
        auto& anim = go.AddComponent<engine::Animator>();
        anim.set_controller(content.soldierAnimator);
        auto& motion = go.AddComponent<engine::AnimatorMotion>();
        motion.target = &node.transform();
        animators.push_back(&anim);
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 12 == 0) {
            for (size_t i = 0; i < animators.size(); ++i) {
                if (i % 2)
                    animators[i]->CrossFade("Walk", 0.05f);
                else
                    animators[i]->CrossFade(frame % 24 ? "Attack" : "Idle", 0.2f);
            }
        }
        e.Step();
    }
}
BENCHMARK(BM_Motion64)->Unit(benchmark::kMicrosecond);

} // namespace
