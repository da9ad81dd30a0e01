#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/content/ContentNode.h"
#include "engine/content/ContentReport.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A rendered sound with the designer's hints for playing it.
struct SoundRecord {
    std::string name;
    std::string notes;
    AudioClipPtr clip;
    float volume = 1;
    float spatialBlend = 0;
    float pitchLow = 1;
    float pitchHigh = 1;
    bool loop = false;
};

// The sounds and music of a recipe file, rendered at load. The file holds
//     {"sampleRate": 48000, "instruments": {...}, "sounds": {name: recipe}, "music": {name: recipe}}
// and every bad recipe is one log line naming the file and the field; that sound is skipped
// and the others still load. Clips are rendered the first time their samples are read (a
// recipe that clips says so then), so loading costs only the parsing.
class SoundBank {
  public:
    // Reads and renders a file. False when the file cannot be read or is not a recipe file.
    // `fileLabel` names it in messages (the path when empty).
    bool LoadFile(const std::filesystem::path& path, const std::string& fileLabel = {});
    // The same from text; `fileLabel` names the source in log lines.
    bool LoadText(std::string_view text, const std::string& fileLabel);

    // Renders every clip now, for players that would rather wait at load than mid-game.
    void RenderAll() const;

    // Records in file order.
    const std::vector<SoundRecord>& sounds() const { return sounds_; }
    const std::vector<SoundRecord>& music() const { return music_; }
    // The record with exactly this name, or null.
    const SoundRecord* FindSound(std::string_view name) const;
    const SoundRecord* FindMusic(std::string_view name) const;
    // The parsed recipes, for tools that re-render or inspect them.
    const std::vector<SynthRecipe>& recipes() const { return recipes_; }

    // Logs one warning for every expected name that has no record (also put in `into` when
    // given), and returns those names. Empty names are not names and are passed over.
    std::vector<std::string> ReportMissing(const std::vector<std::string>& soundNames,
                                           const std::vector<std::string>& musicNames,
                                           content::ContentReport* into = nullptr) const;
    // The problems the last load found, each also logged.
    const content::ContentReport& report() const { return report_; }

  private:
    // `ordered` is the same file as `root`, in the file's own order.
    void LoadGroup(const content::ContentNode& root, const nlohmann::ordered_json& ordered,
                   const char* groupName, const std::map<std::string, SynthInstrument>& shared,
                   int sampleRate, std::vector<SoundRecord>& into);

    std::string fileLabel_;
    content::ContentReport report_;
    std::vector<SoundRecord> sounds_;
    std::vector<SoundRecord> music_;
    std::vector<SynthRecipe> recipes_;
};

} // namespace engine
