/*
 * Turns sound names into playing voices and one music track. Register stores the records in a
 * template, and Instance finds or builds the manager that holds them. A play call notes the
 * request, checks the player's switch, finds the record by name and, for an effect, takes a voice
 * from GetSrc. An active voice object is a busy one: Play activates it, and its own Update hands
 * it back through StopSound when the source goes quiet. Voices report back through pool_ and
 * poolIndex_, which keeps freeFrom_ right for the next search.
 */
#include "game/feedback/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "game/data/ContentFolder.h"
#include "game/data/PlayerData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

namespace {

// The last manager found on this thread; the reference empties when that manager is destroyed, and
// Instance then searches again.
thread_local engine::Ref<SoundManager> gCache;

constexpr int kStartVoices = 10;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative char values other than
               // EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

AudioData FromRecord(const engine::SoundRecord& r) {
    AudioData d;
    d.clipName = r.name;
    d.clip = r.clip;
    d.volume = r.volume;
    d.spatialBlend = r.spatialBlend;
    d.pitchLimits = {r.pitchLow, r.pitchHigh};
    d.Validate();
    return d;
}

// The first match wins. The pointer leads into the list, so it holds only while the list is
// unchanged.
const AudioData* Find(const std::vector<AudioData>& list, std::string_view name) {
    for (const auto& d : list)
        if (SameName(d.clipName, name)) return &d;
    return nullptr;
}

bool SoundOn() {
    return PlayerData::Settings::SoundEnabled().value();
}
bool MusicOn() {
    return PlayerData::Settings::MusicEnabled().value();
}

} // namespace

void AudioData::Validate() {
    if (clip && clipName.empty()) clipName = clip->name();
}

engine::AudioSource& AudioSourceCtrl::audioSource() {
    if (!_audioSource) {
        auto* source = GetComponent<engine::AudioSource>();
        if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
        _audioSource = engine::Ref<engine::AudioSource>(source);
    }
    return *_audioSource;
}

void AudioSourceCtrl::Play(const AudioData& data, float volume, float pitch, bool loop) {
    auto& source = audioSource();
    source.clip = data.clip;
    // maxVolume keeps the record's own volume as the base for SetVolume. A record at 0.8 played at
    // 0.5 sounds at 0.4, and a later SetVolume(0.25) gives 0.2.
    maxVolume = data.volume;
    source.volume = data.volume * volume;
    gameObject().set_name(data.clipName);
    source.spatialBlend = data.spatialBlend;
    // The limits must be in place before SetPitch, which would otherwise use those of the voice's
    // previous record.
    pitchLimits = data.pitchLimits;
    SetPitch(pitch);
    source.loop = loop;
    source.mute = !SoundOn();
    gameObject().SetActive(true);
    source.Play();
}

void AudioSourceCtrl::PlaySound(const AudioData& data, float volume, float pitch) {
    Play(data, volume, pitch, false);
}

void AudioSourceCtrl::PlayLooping(const AudioData& data, float volume, float pitch) {
    Play(data, volume, pitch, true);
}

void AudioSourceCtrl::SetVolume(float volume) {
    audioSource().volume = maxVolume * volume;
}

void AudioSourceCtrl::SetPitch(float normalizedPitch) {
    // Limits of 0.9 and 1.1 with a position of 0.5 give a pitch of 1.0; positions outside 0..1 are
    // held at the nearer limit.
    audioSource().pitch =
        pitchLimits.x + engine::Mathf::Clamp01(normalizedPitch) * (pitchLimits.y - pitchLimits.x);
}

bool AudioSourceCtrl::IsDonePlaying() {
    return !audioSource().isPlaying();
}

void AudioSourceCtrl::StopSound() {
    audioSource().Stop();
    gameObject().SetActive(false);
    // Said again here: a voice under a hidden pool goes quiet without an OnDisable.
    TellPoolFree();
}

void AudioSourceCtrl::OnDisable() {
    TellPoolFree();
}

void AudioSourceCtrl::OnDestroy() {
    // Only a flag is set here; the list itself is left alone until GetSrc next runs.
    if (SoundManager* pool = pool_.get()) pool->voiceGone_ = true;
}

void AudioSourceCtrl::TellPoolFree() {
    if (SoundManager* pool = pool_.get()) pool->NoteVoiceFree(*this);
}

void AudioSourceCtrl::Update() {
    if (IsDonePlaying()) StopSound();
}

void SoundManager::Register(engine::Resources& resources, const std::string& contentDir) {
    // The first registration wins: later calls return before reading the file, even for another
    // folder.
    if (resources.FindTemplate(kTemplatePath)) return;
    engine::SoundBank bank;
    bank.LoadFile(std::filesystem::path(contentDir) / "audio.json");
    Register(resources, bank);
}

void SoundManager::Register(engine::Resources& resources, const engine::SoundBank& bank) {
    if (resources.FindTemplate(kTemplatePath)) return;
    std::vector<AudioData> sounds, music;
    for (const auto& r : bank.sounds())
        sounds.push_back(FromRecord(r));
    for (const auto& r : bank.music())
        music.push_back(FromRecord(r));

    resources.AddTemplate(kVoiceTemplatePath,
                          [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                              auto& go = e.CreateGameObject("AudioSource", parent);
                              go.AddComponent<engine::AudioSource>();
                              go.AddComponent<AudioSourceCtrl>();
                              return go;
                          });
    // The lists are captured by value, so the bank is not needed afterwards and every manager
    // built gets its own copy of the records.
    resources.AddTemplate(
        kTemplatePath, [sounds, music](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
            auto& go = e.CreateGameObject("SoundManager", parent);
            auto& manager = go.AddComponent<SoundManager>();
            manager.clipData = sounds;
            manager.musicData = music;
            manager.audioSourceBlueprint = e.resources().FindTemplate(kVoiceTemplatePath);
            return go;
        });
}

SoundManager* SoundManager::Instance() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    // A cached manager counts only if it belongs to the current engine; one from another engine is
    // passed over.
    if (SoundManager* s = gCache.get(); s && &s->engine() == e) return s;
    SoundManager* found = e->FindObjectOfType<SoundManager>(true);
    if (!found) {
        // A scene built without the game's content still plays the shipped sounds.
        if (!e->resources().FindTemplate(kTemplatePath)) Register(e->resources(), DefaultContentDir());
        engine::GameObject& clone = e->Instantiate(*e->resources().FindTemplate(kTemplatePath));
        clone.set_name("SoundManager");
        found = clone.GetComponentInChildren<SoundManager>(true);
    }
    gCache = engine::Ref<SoundManager>(found);
    return found;
}

void SoundManager::Awake() {
    Initialize();
}

void SoundManager::Initialize() {
    audioSources.clear();
    freeFrom_ = 0;
    for (int i = 0; i < kStartVoices; ++i)
        AddSrc();
    if (!musicSource) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.loop = true;
        musicSource = engine::Ref<engine::AudioSource>(source);
    }
    // With a device listening, have the effects synthesised in the background rather than at
    // the first hit. A music track is rendered when it starts (it waits at its top until ready),
    // so only the one playing is held.
    auto& mixer = engine().GetSystem<engine::AudioSystem>().mixer();
    for (const auto& d : clipData)
        mixer.Prepare(d.clip);
}

AudioSourceCtrl* SoundManager::AddSrc() {
    AudioSourceCtrl* ctrl = nullptr;
    // Without a voice template a bare object will do, since audioSource() adds the engine source
    // on first use.
    if (audioSourceBlueprint) {
        engine::GameObject& go = engine().Instantiate(*audioSourceBlueprint, &transform());
        ctrl = go.GetComponentInChildren<AudioSourceCtrl>(true);
        if (!ctrl) ctrl = &go.AddComponent<AudioSourceCtrl>();
    } else {
        auto& go = engine().CreateGameObject("AudioSource", &transform());
        ctrl = &go.AddComponent<AudioSourceCtrl>();
    }
    // Inactive means free. The voice is hidden before it learns its pool, so an OnDisable caused
    // here reports to nobody and leaves freeFrom_ alone.
    ctrl->gameObject().SetActive(false);
    ctrl->pool_ = engine::Ref<SoundManager>(this);
    // The index is taken before the voice is appended, so it equals the voice's place in the list.
    ctrl->poolIndex_ = audioSources.size();
    audioSources.emplace_back(ctrl);
    return ctrl;
}

void SoundManager::DropGoneVoices() {
    std::erase_if(audioSources, [](const engine::Ref<AudioSourceCtrl>& r) { return !r; });
    // Later voices move down: if voice 1 of 0 to 3 is gone, old 2 and 3 become 1 and 2. Positions
    // held from before no longer fit, so the search starts again at 0.
    for (size_t i = 0; i < audioSources.size(); ++i)
        audioSources[i]->poolIndex_ = i;
    freeFrom_ = 0;
    voiceGone_ = false;
}

void SoundManager::NoteVoiceFree(const AudioSourceCtrl& voice) {
    size_t i = voice.poolIndex_;
    bool listed = i < audioSources.size() && audioSources[i].get() == &voice;
    // The mark only moves down. With freeFrom_ at 6, voice 2 going quiet sets it to 2, while voice
    // 8 leaves it at 6. A voice not found at its index sends the search back to 0.
    freeFrom_ = std::min(freeFrom_, listed ? i : 0);
}

AudioSourceCtrl* SoundManager::GetSrc() {
    // The first free voice of the pool, as a walk from its start would find it, once the
    // destroyed ones are dropped. One destroyed without telling (it never woke) lies past
    // freeFrom_, as it went quiet first: meeting one, the pool drops them and looks again.
    if (voiceGone_) DropGoneVoices();
    if (freeFrom_ > audioSources.size()) freeFrom_ = 0;
    for (size_t i = freeFrom_; i < audioSources.size(); ++i) {
        AudioSourceCtrl* voice = audioSources[i].get();
        if (!voice) {
            DropGoneVoices();
            // The second pass meets no empty reference, because they have all just been dropped.
            return GetSrc();
        }
        if (!voice->gameObject().activeSelf()) {
            // The mark stays on this voice rather than after it: the voice is still inactive until
            // the caller plays it, and would be found again if it were not.
            freeFrom_ = i;
            return voice;
        }
    }
    // The new voice will take this very index. With ten busy voices the mark becomes 10 and the
    // new voice is number 10, so the next search begins by looking at it.
    freeFrom_ = audioSources.size();
    return AddSrc();
}

AudioData SoundManager::GetClipData(std::string_view clipName) const {
    if (const AudioData* d = Find(clipData, clipName)) return *d;
    engine::Log::Warning("No clipData with name " + std::string(clipName));
    return {};
}

AudioData SoundManager::GetMusicData(std::string_view clipName) const {
    if (const AudioData* d = Find(musicData, clipName)) return *d;
    engine::Log::Warning("No musicData with name " + std::string(clipName));
    return {};
}

void SoundManager::PlaySound(std::string_view clipName, engine::Vector3 pos, float volume, float pitch) {
    SoundManager* s = Instance();
    if (!s) return;
    // Noted before the switch and the record are checked, so requests that make no sound are
    // logged too.
    s->requests_.Add({std::string(clipName), pos, volume, pitch, false});
    if (!SoundOn()) return;
    // Strikes ask for sounds all the time: the record is read where it stands, not copied.
    const AudioData* data = Find(s->clipData, clipName);
    if (!data) {
        engine::Log::Warning("No clipData with name " + std::string(clipName));
        return;
    }
    if (!data->clip) return;
    AudioSourceCtrl* voice = s->GetSrc();
    voice->transform().set_position(pos);
    voice->PlaySound(*data, volume, pitch);
}

AudioSourceCtrl* SoundManager::PlayLooping(std::string_view clipName, float volume, float pitch) {
    SoundManager* s = Instance();
    if (!s) return nullptr;
    s->requests_.Add({std::string(clipName), {}, volume, pitch, false});
    if (!SoundOn()) return nullptr;
    AudioData data = s->GetClipData(clipName);
    if (!data.clip) return nullptr;
    AudioSourceCtrl* voice = s->GetSrc();
    voice->PlayLooping(data, volume, pitch);
    // The voice still belongs to the pool: after StopSound it may be given to another sound, so
    // the caller should let go of the pointer then.
    return voice;
}

void SoundManager::PlayMusic(std::string_view clipName) {
    SoundManager* s = Instance();
    if (!s) return;
    s->requests_.Add({std::string(clipName), {}, 1, 0, true});
    // With music off the track is not set either, so switching music on later does not start it.
    if (!MusicOn()) return;
    AudioData data = s->GetMusicData(clipName);
    if (!data.clip) {
        engine::Log::Warning("No audioclip in musicData: " + data.clipName);
        return;
    }
    if (!s->musicSource) return;
    engine::AudioSource& music = *s->musicSource;
    // Stop first, so the same track starts again from its beginning.
    music.Stop();
    music.clip = data.clip;
    music.volume = data.volume;
    music.mute = false;
    music.Play();
    // The other tracks are silent now: their samples go until one is started again.
    auto& mixer = s->engine().GetSystem<engine::AudioSystem>().mixer();
    for (const auto& d : s->musicData)
        if (d.clip != data.clip) mixer.Release(d.clip);
}

void SoundManager::StopMusic() {
    if (SoundManager* s = Instance(); s && s->musicSource) s->musicSource->Stop();
}

void SoundManager::PauseMusic() {
    // Does nothing unless music is playing, so a stopped track is not paused.
    if (SoundManager* s = Instance(); s && s->musicSource && s->musicSource->isPlaying())
        s->musicSource->Pause();
}

void SoundManager::ResumeMusic() {
    SoundManager* s = Instance();
    // Needs the music switch on and a clip set by an earlier PlayMusic. StopMusic leaves the clip
    // in place, so this also calls Play after a stop.
    if (!s || !s->musicSource || !MusicOn() || !s->musicSource->clip) return;
    s->musicSource->Play();
}

void SoundManager::Update() {
    // The switches are read every frame, so nobody has to tell the manager when the player changes
    // them.
    ApplySettings();
}

void SoundManager::ApplySettings() {
    const bool soundOn = SoundOn();
    if (musicSource) musicSource->mute = !MusicOn();
    // Idle voices are passed over, since Play sets the mute itself when they are next used.
    for (auto& r : audioSources)
        if (r && r->gameObject().activeSelf()) r->audioSource().mute = !soundOn;
}

int SoundManager::CountOf(std::string_view clipName) const {
    int n = 0;
    for (auto& r : requests_.items())
        if (r.clipName == clipName) ++n;
    return n;
}
