#include "engine/audio/SoundBank.h"

#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace engine {

using Json = nlohmann::ordered_json;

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
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        report_.Fail(fileLabel, "not a JSON object of sound recipes", "silence");
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "sampleRate" && it.key() != "instruments" && it.key() != "sounds" &&
            it.key() != "music")
            report_.Warn(fileLabel, it.key(), "unknown field", "nothing (ignored)");

    int sampleRate = 48000;
    if (auto it = root.find("sampleRate"); it != root.end()) {
        if (it->is_number_integer() && it->get<int64_t>() >= 8000 && it->get<int64_t>() <= 96000)
            sampleRate = it->get<int>();
        else
            report_.Warn(fileLabel, "sampleRate", "must be a whole number between 8000 and 96000", "48000");
    }

    std::map<std::string, SynthInstrument> shared;
    if (auto it = root.find("instruments"); it != root.end()) {
        if (!it->is_object()) {
            report_.Warn(fileLabel, "instruments", "expected an object of named instruments", "none");
        } else {
            for (auto inst = it->begin(); inst != it->end(); ++inst) {
                std::string error;
                if (auto parsed = ParseSynthInstrument(*inst, "instruments." + inst.key(), error))
                    shared[inst.key()] = std::move(*parsed);
                else
                    WarnParsed(error, "", "nothing (instrument skipped)");
            }
        }
    }
    if (auto it = root.find("sounds"); it != root.end())
        LoadGroup(*it, "sounds", shared, sampleRate, sounds_);
    if (auto it = root.find("music"); it != root.end()) LoadGroup(*it, "music", shared, sampleRate, music_);
    return true;
}

void SoundBank::LoadGroup(const Json& group, const char* groupName,
                          const std::map<std::string, SynthInstrument>& shared, int sampleRate,
                          std::vector<SoundRecord>& into) {
    if (!group.is_object()) {
        report_.Warn(fileLabel_, groupName, "expected an object of named recipes", "none");
        return;
    }
    Synthesizer synth(sampleRate);
    for (auto it = group.begin(); it != group.end(); ++it) {
        const std::string where = std::string(groupName) + "." + it.key();
        std::string error;
        auto recipe = ParseSynthRecipe(*it, it.key(), shared, error);
        if (!recipe) {
            WarnParsed(error, where, "nothing (sound skipped)");
            continue;
        }
        // Rendered when first heard; a run nobody listens to only parses the recipes.
        auto clip = std::make_shared<const AudioClip>(
            recipe->name, synth.sampleRate(), synth.Frames(*recipe),
            [synth, recipe = *recipe, label = fileLabel_ + ": " + where] {
                bool clipped = false;
                AudioClip rendered = synth.Render(recipe, clipped);
                if (clipped)
                    Log::Warning(
                        label +
                        ": louder than full scale, clipped; using the clipped sound (lower its amps)");
                return rendered.data();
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
        recipes_.push_back(std::move(*recipe));
    }
}

void SoundBank::RenderAll() const {
    for (const auto* group : {&sounds_, &music_})
        for (const auto& r : *group)
            if (r.clip) r.clip->data();
}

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

void SoundBank::WarnParsed(const std::string& error, const std::string& where, const char* fallback) {
    // The parser's errors read "field: problem", the field a path inside the recipe (or the
    // recipe itself when the error starts with ':').
    const size_t split = error.find(": ");
    std::string field = split == std::string::npos ? std::string() : error.substr(0, split);
    std::string problem = split == std::string::npos ? error : error.substr(split + 2);
    std::string path = where;
    if (!field.empty()) path += (path.empty() ? "" : ".") + field;
    report_.Warn(fileLabel_, path, problem, fallback);
}

std::vector<std::string> SoundBank::ReportMissing(const std::vector<std::string>& soundNames,
                                                  const std::vector<std::string>& musicNames,
                                                  content::ContentReport* into) const {
    content::ContentReport local;
    content::ContentReport& report = into ? *into : local;
    std::vector<std::string> missing;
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
