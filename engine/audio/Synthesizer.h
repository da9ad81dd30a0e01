#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

namespace engine {

// Renders recipes into clips. The same recipe always gives the same samples: noise comes from
// a generator seeded by the recipe, never from the game's random source.
class Synthesizer {
  public:
    explicit Synthesizer(int sampleRate = 48000);

    int sampleRate() const { return sampleRate_; }
    // The number of samples Render makes of a recipe, without rendering it.
    int Frames(const SynthRecipe& recipe) const;
    // Renders a recipe. Samples beyond [-1, 1] are clipped and `clipped` is set.
    AudioClip Render(const SynthRecipe& recipe, bool& clipped) const {
        return AudioClip(recipe.name, sampleRate_, RenderSamples(recipe, clipped));
    }
    // The same samples as floats, before they are stored as a clip.
    std::vector<float> RenderSamples(const SynthRecipe& recipe, bool& clipped) const;
    AudioClip Render(const SynthRecipe& recipe) const {
        bool ignored = false;
        return Render(recipe, ignored);
    }

  private:
    int sampleRate_;
};

} // namespace engine
