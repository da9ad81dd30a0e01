/*
 * Plays screen-edge pulses frame by frame and reads the alpha that the image would be drawn with.
 * Each test builds its own rig, and pulses start through a static call that finds the vignette in
 * the running engine. The last test checks a separate component, which feeds real time to an
 * image's material while game time stands still.
 */
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveStore.h"
#include "game/feedback/ShaderUnscaledTime.h"
#include "game/feedback/VignetteFX.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// A vignette with a straight fall from full to nothing, so every frame of a pulse differs.
struct Rig {
    // The store and its scope come before the engine, so they are still there while the engine is
    // torn down.
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
    engine::Engine e;
    VignetteFX* fx = nullptr;
    engine::Image* image = nullptr;

    Rig() {
        auto& go = e.CreateGameObjectWith<engine::RectTransform>("Vignette");
        fx = &go.AddComponent<VignetteFX>();
        image = &go.AddComponent<engine::Image>();
        image->color = engine::Color(0.8f, 0.1f, 0.1f, 1);
        fx->vignette = image;
        fx->alphaCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
        fx->Disable();
    }
    // The drawn alpha over `frames` frames, with pulses started at given frames.
    std::vector<float> Play(int frames, const std::vector<std::pair<int, float>>& pulses) {
        std::vector<float> alphas;
        for (int f = 0; f < frames; ++f) {
            // Pulses start before the frame is run, so their first alpha already belongs to frame
            // f.
            for (auto [at, duration] : pulses)
                if (at == f) VignetteFX::PlayVignette(duration);
            e.RunFrames(1);
            // A hidden image counts as 0 whatever alpha its colour still holds.
            alphas.push_back(image->enabled() ? image->color.a : 0.0f);
        }
        return alphas;
    }
};

} // namespace

TEST(Vignette, OverlappingPulsesShowTheStrongerOneAtEveryFrame) {
    // Each run gets a fresh rig that is gone at the end of its line, so no pulse leaks into the
    // next run.
    const std::vector<float> longOne = Rig().Play(40, {{0, 1.0f}});
    const std::vector<float> shortOne = Rig().Play(40, {{10, 0.4f}});
    const std::vector<float> both = Rig().Play(40, {{0, 1.0f}, {10, 0.4f}});
    bool shortWins = false;
    for (size_t f = 0; f < both.size(); ++f) {
        EXPECT_FLOAT_EQ(both[f], std::max(longOne[f], shortOne[f])) << "frame " << f;
        // By frame 10 the long pulse has faded by about a third, and the short one starts from
        // full strength.
        shortWins |= shortOne[f] > longOne[f] + 0.01f;
    }
    EXPECT_TRUE(shortWins) << "the later pulse rises above the fading first one for a while";
    EXPECT_LE(*std::max_element(both.begin(), both.end()), 0.4f + 1e-6f) << "never above maxAlpha";
}

TEST(Vignette, DisableStopsEveryPulseAndHidesTheImageWithItsColourKept) {
    Rig rig;
    EXPECT_FALSE(rig.image->enabled()) << "hidden until the first pulse";
    VignetteFX::PlayVignette(1.0f);
    VignetteFX::PlayVignette(2.0f);
    rig.e.RunSeconds(0.2f);
    ASSERT_TRUE(rig.image->enabled());
    // After 0.2 s the pulses stand near 0.32 and 0.36, with a peak of 0.4.
    ASSERT_GT(rig.image->color.a, 0.2f);
    rig.fx->Disable();
    EXPECT_FALSE(rig.image->enabled());
    EXPECT_EQ(rig.fx->runningPulses(), 0u);
    rig.e.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(rig.image->color.a, 0) << "no stopped pulse writes its alpha again";
    rig.fx->SetVignetteAlpha(0.3f);
    EXPECT_FLOAT_EQ(rig.image->color.a, 0.3f);
    EXPECT_FLOAT_EQ(rig.image->color.r, 0.8f) << "the colour stays";
}

TEST(Vignette, APulseOutlivingItsVignetteEndsQuietly) {
    Rig rig;
    VignetteFX::PlayVignette(1.0f);
    rig.e.RunFrames(2);
    rig.e.Destroy(rig.fx->gameObject());
    // Runs past the end of the 1 s pulse, whose target is already destroyed.
    rig.e.RunSeconds(1.5f);
    SUCCEED() << "no crash after the vignette went";
}

TEST(ShaderTime, AnImageIsFedRealTimeWhileTheGameIsFrozen) {
    engine::Engine e;
    auto& go = e.CreateGameObjectWith<engine::RectTransform>("Glow");
    auto& image = go.AddComponent<engine::Image>();
    go.AddComponent<ShaderUnscaledTime>();
    e.time().set_timeScale(0);
    e.RunSeconds(1);
    // The test assigns no material itself, so the component must have provided one.
    ASSERT_TRUE(image.material);
    EXPECT_NEAR(image.material->floats["_UnscaledTime"], 1, 0.1f);
}
