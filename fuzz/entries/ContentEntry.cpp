// The content reader on one content file: the input replaces that file in a copy of the
// shipped folder, and the whole folder is read as the game reads it.
#include "engine/core/Log.h"
#include "fuzz/entries/FuzzEntries.h"
#include "game/scenes/GameContent.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The first byte of an input picks the file it stands for.
constexpr std::array<const char*, 8> kFiles{"units.json",        "cards.json",       "audio.json",
                                            "infobar.json",      "progression.json", "armory.json",
                                            "talent_cards.json", "art/manifest.json"};

// A copy of the shipped content in the temporary folder, made once per process and removed at
// its end; its art pictures stay where they are (only the manifest is copied).
class ContentScratch {
  public:
    ContentScratch() {
        dir_ = fs::path(FuzzScratchFolder()) / ("pantheon-fuzz-content-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "art");
        const fs::path shipped = DefaultContentDir();
        for (const fs::directory_entry& e : fs::directory_iterator(shipped / "art"))
            if (e.path().filename() != "manifest.json")
                fs::create_symlink(e.path(), dir_ / "art" / e.path().filename());
        for (const char* file : kFiles) {
            std::ifstream in(shipped / file, std::ios::binary);
            originals_.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            Write(file, originals_.back());
        }
    }
    ~ContentScratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ContentScratch(const ContentScratch&) = delete;
    ContentScratch& operator=(const ContentScratch&) = delete;

    std::string path() const { return dir_.string(); }
    void Write(const char* file, std::string_view text) const {
        std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
    }
    void Restore(size_t index) const { Write(kFiles[index], originals_[index]); }

  private:
    fs::path dir_;
    std::vector<std::string> originals_;
};

} // namespace

std::string FuzzContent(const uint8_t* data, size_t size) {
    static ContentScratch scratch;
    if (size == 0) return {};
    const size_t index = data[0] % kFiles.size();
    scratch.Write(kFiles[index], std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    std::shared_ptr<const GameContent> content;
    {
        engine::LogCapture quiet;
        content = GameContent::Load(scratch.path());
    }
    scratch.Restore(index);
    // Content the game refuses says why; content it takes has what a level needs.
    if (!content->buildable) return content->refusal.empty() ? "refused without a reason" : std::string();
    if (!content->refusal.empty()) return "a reason to refuse, yet taken";
    if (content->battle->soldiers.empty() || content->cards->allCards.empty())
        return "taken without soldiers or cards";
    return {};
}
