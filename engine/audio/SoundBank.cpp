/*
 * Turns a JSON text of recipes into playable records. LoadFile reads the bytes and passes them to
 * LoadText, which parses the shared instruments first and then has LoadGroup build sounds and
 * music with them. Each record's clip carries a function that synthesizes its samples later, so
 * loading yields names, hints and frame counts but no audio. The Find methods and ReportMissing
 * then search the finished lists.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace engine {

bool SoundBank::LoadFile(const std::filesystem::path& path, const std::string& fileLabel) {
    const std::string label = fileLabel.empty() ? path.string() : fileLabel;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report_.Fail(label, "cannot read " + path.string(), "silence");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), label);
}

bool SoundBank::LoadText(std::string_view text, const std::string& fileLabel) {
    fileLabel_ = fileLabel;
    // Parsed keeping the file's order, so the records come in the order the designer wrote them.
    const auto ordered = nlohmann::ordered_json::parse(text, nullptr, false);
    // With exceptions turned off, the parser marks bad text as discarded instead of throwing.
    if (ordered.is_discarded() || !ordered.is_object()) {
        report_.Fail(fileLabel, "not a JSON object of sound recipes", "silence");
        return false;
    }
    // The plain json type sorts its keys, so this copy serves the checked reads while `ordered`
    // supplies the order of the names. Both hold the same keys, so at() finds each group that root
    // found.
    const nlohmann::json doc(ordered);
    const content::ContentNode root(doc, fileLabel, "", report_);

    int sampleRate = 48000;
    root.Read("sampleRate", sampleRate, 8000, 96000);

    std::map<std::string, SynthInstrument> shared;
    // A bad instrument is left out here, so a recipe naming it is later dropped as well, unless it
    // defines one of that name itself.
    if (auto instruments = root.Object("instruments", false, "none"))
        for (auto it = ordered.at("instruments").begin(); it != ordered.at("instruments").end(); ++it)
            if (auto parsed = ParseSynthInstrument(*instruments->Child(it.key())))
                shared[it.key()] = std::move(*parsed);
    LoadGroup(root, ordered, "sounds", shared, sampleRate, sounds_);
    LoadGroup(root, ordered, "music", shared, sampleRate, music_);
    root.ReportUnknown();
    return true;
}

void SoundBank::LoadGroup(const content::ContentNode& root, const nlohmann::ordered_json& ordered,
                          const char* groupName, const std::map<std::string, SynthInstrument>& shared,
                          int sampleRate, std::vector<SoundRecord>& into) {
    auto group = root.Object(groupName, false, "none");
    if (!group) return;
    Synthesizer synth(sampleRate);
    const auto& names = ordered.at(groupName);
    for (auto it = names.begin(); it != names.end(); ++it) {
        const content::ContentNode node = *group->Child(it.key());
        auto recipe = ParseSynthRecipe(node, it.key(), shared);
        if (!recipe) continue;
        // Rendered when first heard; a run nobody listens to only parses the recipes.
        auto clip = std::make_shared<const AudioClip>(
            recipe->name, synth.sampleRate(), synth.Frames(*recipe),
            [synth, recipe = *recipe, label = fileLabel_ + ": " + node.path()] {
                // The function holds its own copies of the synthesizer, recipe and label, so it
                // can run long after the load, when the local recipe has been moved away.
                bool clipped = false;
                std::vector<float> samples = synth.RenderSamples(recipe, clipped);
                if (clipped)
                    Log::Warning(
                        label +
                        ": louder than full scale, clipped; using the clipped sound (lower its amps)");
                return samples;
            });
        SoundRecord record;
        record.name = recipe->name;
        record.notes = recipe->notes;
        record.clip = std::move(clip);
        record.volume = recipe->volume;
        record.spatialBlend = recipe->spatialBlend;
        record.pitchLow = recipe->pitchLow;
        record.pitchHigh = recipe->pitchHigh;
        record.loop = recipe->loop;
        into.push_back(std::move(record));
        // Moved last, since the clip and record above still read from it. Sounds and music share
        // this one list, sounds first within a load.
        recipes_.push_back(std::move(*recipe));
    }
}

void SoundBank::RenderAll() const {
    for (const auto* group : {&sounds_, &music_})
        for (const auto& r : *group)
            if (r.clip) r.clip->pcm();
}

// The result points into the vector, so it holds only until another load adds records.
const SoundRecord* SoundBank::FindSound(std::string_view name) const {
    for (const auto& r : sounds_)
        if (r.name == name) return &r;
    return nullptr;
}

const SoundRecord* SoundBank::FindMusic(std::string_view name) const {
    for (const auto& r : music_)
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<std::string> SoundBank::ReportMissing(const std::vector<std::string>& soundNames,
                                                  const std::vector<std::string>& musicNames,
                                                  content::ContentReport* into) const {
    content::ContentReport local;
    content::ContentReport& report = into ? *into : local;
    std::vector<std::string> missing;
    // Sounds and music are looked up apart: a name found only in music still counts as missing
    // among the sounds. A name listed twice is reported twice.
    for (const auto& name : soundNames)
        if (!name.empty() && !FindSound(name)) {
            report.Warn(fileLabel_, "sounds", "unknown sound \"" + name + "\"", "silence");
            missing.push_back(name);
        }
    for (const auto& name : musicNames)
        if (!name.empty() && !FindMusic(name)) {
            report.Warn(fileLabel_, "music", "unknown music \"" + name + "\"", "silence");
            missing.push_back(name);
        }
    return missing;
}

} // namespace engine
