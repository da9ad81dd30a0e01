#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/math/Vector.h"
#include "game/feedback/FeedbackInstance.h"

#include <string>
#include <string_view>
#include <vector>

// One playable sound or music track as the designer set it up.
struct AudioData {
    // The name callers ask for it by.
    std::string clipName;
    // The sound itself; may be missing.
    engine::AudioClipPtr clip;
    float volume = 1;
    // 0 = flat 2D sound, 1 = fully positional.
    float spatialBlend = 0;
    // Lowest and highest playback pitch (x low, y high).
    engine::Vector2 pitchLimits{1, 1};

    // Editing step: a record with a clip and no name takes the clip's name.
    void Validate();
};

class SoundManager;

// One voice of the sound manager's pool: plays one record at a time and hands itself back to
// the pool (by deactivating its object) when the sound has ended.
class AudioSourceCtrl : public engine::Component {
  public:
    // Pitch range of the record being played (x low, y high).
    engine::Vector2 pitchLimits{1, 1};
    // The record's volume, the base of later volume changes.
    float maxVolume = 1;

    // The voice's engine audio source, looked up on first use.
    engine::AudioSource& audioSource();
    // Plays a record once; `pitch` is a position between the record's pitch limits.
    void PlaySound(const AudioData& data, float volume = 1, float pitch = 0);
    // Plays a record over and over until StopSound.
    void PlayLooping(const AudioData& data, float volume = 1, float pitch = 0);
    // Volume as a share of the record's own.
    void SetVolume(float volume);
    // Pitch as a position (0..1) between the limits.
    void SetPitch(float normalizedPitch);
    // True when the source has stopped sounding.
    bool IsDonePlaying();
    // Stops and returns the voice to the pool.
    void StopSound();

    void Update() override;
    // A voice that goes quiet tells its pool, which then looks from it for a free one; one
    // destroyed tells it to drop the destroyed ones at the next request.
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class SoundManager;
    void Play(const AudioData& data, float volume, float pitch, bool loop);
    void TellPoolFree();
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<SoundManager> pool_;
    size_t poolIndex_ = 0; // where the pool lists it
};

// Plays sound effects and the music loop by name, through a growing pool of voices, honouring
// the player's sound and music switches. Every request is also noted, so headless checks can
// read which sounds the game asked for.
class SoundManager : public engine::Component {
    friend class AudioSourceCtrl;

  public:
    // Resource path of the manager's template, and of its voice template.
    static constexpr const char* kTemplatePath = "Singletons/SoundManager";
    static constexpr const char* kVoiceTemplatePath = "Audio/AudioSource";

    // One request to play a clip.
    struct Request {
        std::string clipName;
        engine::Vector3 pos;
        float volume = 1;
        float pitch = 0;
        bool music = false;
    };

    // Template of one voice (an object with an AudioSourceCtrl).
    const engine::Template* audioSourceBlueprint = nullptr;
    // Music tracks and sound effects.
    std::vector<AudioData> musicData;
    std::vector<AudioData> clipData;
    // The voice pool.
    std::vector<engine::Ref<AudioSourceCtrl>> audioSources;
    // The source that plays music.
    engine::Ref<engine::AudioSource> musicSource;

    // Loads the sound recipes of a content folder and registers the manager's and the voice's
    // templates with them (once per resource registry).
    static void Register(engine::Resources& resources, const std::string& contentDir);
    // The same with recipes read earlier.
    static void Register(engine::Resources& resources, const engine::SoundBank& bank);

    // The scene's sound manager, made from its template on first use.
    static SoundManager* Instance();
    // One-shot sound effect by name.
    static void PlaySound(std::string_view clipName, engine::Vector3 pos = {}, float volume = 1,
                          float pitch = 0);
    // A looping sound by name; the caller ends it with the voice's StopSound. None when sound is
    // off or the record has no clip.
    static AudioSourceCtrl* PlayLooping(std::string_view clipName, float volume = 1, float pitch = 0);
    // Starts a music track by name (again from the start when it already plays).
    static void PlayMusic(std::string_view clipName);
    static void StopMusic();
    static void PauseMusic();
    static void ResumeMusic();

    // Fills the pool and makes the music source.
    void Initialize();
    // Adds one inactive voice to the pool.
    AudioSourceCtrl* AddSrc();
    // A free voice, a new one when all are busy.
    AudioSourceCtrl* GetSrc();
    // The record of that name (any letter case), or an empty record after a warning.
    AudioData GetClipData(std::string_view clipName) const;
    AudioData GetMusicData(std::string_view clipName) const;

    // Requests so far, newest last.
    const feedback::RequestLog<Request>& requests() const { return requests_; }
    // How many of the kept requests name this clip.
    int CountOf(std::string_view clipName) const;
    void ClearRequests() { requests_.Clear(); }

    void Awake() override;
    void Update() override;

  private:
    // Mutes what already sounds when the player switches sound or music off, and lets it be
    // heard again when switched back on.
    void ApplySettings();
    // Drops destroyed voices from the pool and numbers the rest again.
    void DropGoneVoices();
    // A voice of the pool at `index` went quiet.
    void NoteVoiceFree(const AudioSourceCtrl& voice);
    // Every voice before this one was busy when last looked at and has not gone quiet since:
    // the search for a free one starts here.
    size_t freeFrom_ = 0;
    bool voiceGone_ = false;

    feedback::RequestLog<Request> requests_;
};
