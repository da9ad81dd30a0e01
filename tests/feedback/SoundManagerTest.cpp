/*
 * Tests the sound manager by listening to it: sounds and music are asked for through its static
 * calls, the mixer is run by hand, and the level that comes out is compared with the sum of the
 * clips that should be playing. The fixture's clips are flat, so each level names its sources, for
 * example 0.35 for music at 0.3 with a hum at 0.05. Sound and music switches go through the player
 * settings, which the base fixture backs with a save store. The final test leaves the fixture and
 * plays the game's own catalogue through a manager made from its template.
 */
#include "game/feedback/SoundManager.h"

#include "data/SaveStoreFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestClips.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/AudioNameLists.h"
#include "game/data/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::LogLevel;

// The defaults leave a clip as it is: full volume and a pitch range of 1 to 1. A null clip gives a
// record that is found by name but has nothing to play.
AudioData Record(const char* name, engine::AudioClipPtr clip, float volume = 1,
                 engine::Vector2 pitch = {1, 1}) {
    AudioData d;
    d.clipName = name;
    d.clip = std::move(clip);
    d.volume = volume;
    d.pitchLimits = pitch;
    return d;
}

// A manager with flat clips, so what the mixer gives back is an exact sum of what plays:
// one-shots of 0.1, a loopable hum of 0.05, music at 0.3 and 0.2.
class SoundManagerTest : public SaveStoreTest {
  protected:
    // The order of these three members matters. They are initialised from top to bottom, the mixer
    // comes out of the engine, and Build uses both.
    engine::Engine e;
    engine::AudioMixer& mixer = e.GetSystem<engine::AudioSystem>().mixer();
    SoundManager& manager = Build();

    SoundManager& Build() {
        mixer.set_listened(true);
        // The scope stays open until Build returns, by which time both record lists are filled in.
        engine::Engine::BuildScope building(e);
        auto& m = e.CreateGameObject("SoundManager").AddComponent<SoundManager>();
        // FlatClip takes a length in seconds and a level. Pitched has level 0.4 and record volume
        // 0.5, so at full volume it is heard at 0.2.
        m.clipData = {Record("Victory", FlatClip(0.5f, 0.1f)), Record("Hum", FlatClip(0.2f, 0.05f)),
                      Record("Pitched", FlatClip(0.5f, 0.4f), 0.5f, {1, 2}), Record("Silent", nullptr)};
        m.musicData = {Record("MainMenuBG", FlatClip(0.4f, 0.3f)), Record("InGameBG", FlatClip(0.4f, 0.2f)),
                       Record("Empty", nullptr)};
        return m;
    }

    // The level the mixer settles at over the next 10 ms (after any stop fade).
    float Level() {
        // Two channels for each of 480 frames, which is 10 ms at 48000 frames a second.
        std::vector<float> out(480 * 2);
        mixer.Mix(out.data(), 480);
        // Index 958 is the first channel of the last frame, as late as possible so that a fade at
        // the start of the block has run out.
        return out[2 * 479];
    }
    // A voice counts as busy while its own object is switched on. Empty references are skipped,
    // because a destroyed voice stays in the list until the next request.
    int ActiveVoices() const {
        return static_cast<int>(
            std::count_if(manager.audioSources.begin(), manager.audioSources.end(),
                          [](const auto& r) { return r && r->gameObject().activeSelf(); }));
    }
};

TEST_F(SoundManagerTest, APlayedSoundIsHeardAndNothingWithSoundOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        PlayerData::Settings::SoundEnabled().set_value(on);
        // Requests are counted even with sound off, so without this the second round would find 2
        // for Victory.
        manager.ClearRequests();
        engine::LogCapture log;
        SoundManager::PlaySound("Victory");
        EXPECT_NEAR(Level(), on ? 0.1f : 0.0f, kPcmStep);
        EXPECT_EQ(ActiveVoices(), on ? 1 : 0);
        // A loop refused because sound is off gives back null, so callers have to check the result
        // before using it.
        EXPECT_EQ(SoundManager::PlayLooping("Hum") != nullptr, on);
        EXPECT_EQ(manager.CountOf("Victory"), 1) << "the request is noted either way";
        EXPECT_TRUE(log.entries().empty());
        // Frees the voices, so that the next round counts from zero.
        for (auto& v : manager.audioSources)
            v->StopSound();
    }
}

TEST_F(SoundManagerTest, NamesAreMatchedInAnyCaseAndUnknownOnesPlayNothing) {
    struct Case {
        const char* name;
        float level;
        const char* warning; // empty: no line at all
    } cases[] = {{"victory", 0.1f, ""},
                 {"VICTORY", 0.1f, ""},
                 {"Boom", 0, "No clipData with name Boom"},
                 {"Silent", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        SoundManager::PlaySound(c.name);
        EXPECT_NEAR(Level(), c.level, kPcmStep);
        EXPECT_EQ(ActiveVoices(), c.level > 0 ? 1 : 0);
        if (*c.warning)
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
        else
            EXPECT_TRUE(log.entries().empty());
        if (c.level > 0) {
            // The voice's object takes the name from the record and not the spelling that was
            // asked for, so victory and VICTORY both end up as Victory.
            EXPECT_EQ(manager.audioSources[0]->gameObject().name(), "Victory");
        }
        for (auto& v : manager.audioSources)
            v->StopSound();
    }
}

TEST_F(SoundManagerTest, MusicWithoutARecordOrAClipIsLogged) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
    } cases[] = {{"Nope", {"No musicData with name Nope", "No audioclip in musicData: "}},
                 {"empty", {"No audioclip in musicData: Empty"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        SoundManager::PlayMusic(c.name);
        for (const char* line : c.lines)
            EXPECT_TRUE(log.Contains(LogLevel::Warning, line)) << line;
        EXPECT_FALSE(manager.musicSource->isPlaying());
        EXPECT_NEAR(Level(), 0, kPcmStep);
    }
}

TEST_F(SoundManagerTest, VolumeScalesTheRecordsAndPitchLiesBetweenItsLimits) {
    struct Case {
        float volume, pitch;
        float level, sourcePitch;
    } cases[] = {{1, 0, 0.2f, 1}, {0.5f, 0.5f, 0.1f, 1.5f}, {1, 3, 0.2f, 2}, {1, -1, 0.2f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        SoundManager::PlaySound("Pitched", {}, c.volume, c.pitch);
        EXPECT_NEAR(Level(), c.level, kPcmStep);
        auto& voice = *manager.audioSources[0];
        EXPECT_NEAR(voice.audioSource().pitch, c.sourcePitch, kPcmStep);
        voice.SetVolume(0.25f);
        e.Step();
        // The new volume replaces the one given to PlaySound and does not multiply it: the
        // expected level is 0.05 in every case, also in the one started at 0.5.
        EXPECT_NEAR(Level(), 0.4f * 0.5f * 0.25f, kPcmStep) << "a share of the record's own volume";
        voice.StopSound();
    }
}

TEST_F(SoundManagerTest, BusyVoicesAreNeverTakenThePoolGrowsAndFreedVoicesAreReused) {
    ASSERT_EQ(manager.audioSources.size(), 10u);
    // The ten loops take up the whole starting pool, so the next sound has to add an eleventh
    // voice.
    for (int i = 0; i < 10; ++i)
        SoundManager::PlayLooping("Hum");
    SoundManager::PlaySound("Victory");
    EXPECT_EQ(manager.audioSources.size(), 11u);
    // This comes to 0.6, with one sample step of rounding allowed for each of the 11 voices.
    EXPECT_NEAR(Level(), 10 * 0.05f + 0.1f, 11 * kPcmStep) << "every loop still sounds beside the new sound";

    for (auto& v : manager.audioSources)
        v->StopSound();
    // As many sounds as there are voices, so the pool keeps its size only if each stopped voice is
    // used again.
    for (int i = 0; i < 11; ++i)
        SoundManager::PlaySound("Victory");
    EXPECT_EQ(manager.audioSources.size(), 11u);
    EXPECT_EQ(ActiveVoices(), 11);
    // The clip lasts 0.5 s, so every one-shot is over by then.
    e.RunSeconds(0.7f);
    EXPECT_EQ(ActiveVoices(), 0) << "one-shots hand their voices back when they end";
    EXPECT_NEAR(Level(), 0, kPcmStep);

    // A voice someone else destroyed leaves the pool at the next request.
    e.DestroyImmediate(manager.audioSources[3]->gameObject());
    SoundManager::PlaySound("Victory");
    // The list drops from 11 to 10 and does not grow back, because the sound finds a quiet voice
    // among those left.
    EXPECT_EQ(manager.audioSources.size(), 10u);
    EXPECT_EQ(ActiveVoices(), 1);
}

// Which voice a sound takes depends on how the others went quiet: stopped, hidden by someone
// else, under a pool that was hidden meanwhile, or destroyed. It is always the first quiet one
// left in the pool, else a new one at its end.
TEST_F(SoundManagerTest, ASoundTakesTheFirstQuietVoiceHoweverTheOthersWentQuiet) {
    auto voice = [&](size_t i) -> AudioSourceCtrl& { return *manager.audioSources[i]; };
    // The voice that started sounding with a request (its position in the pool after it).
    auto play = [&]() -> long {
        // The sounding voices are remembered by address and not by position, since a request may
        // drop a destroyed voice and move the later ones up.
        std::vector<const AudioSourceCtrl*> sounding;
        for (auto& v : manager.audioSources)
            if (v && v->gameObject().activeSelf()) sounding.push_back(v.get());
        SoundManager::PlaySound("Victory");
        for (size_t i = 0; i < manager.audioSources.size(); ++i) {
            const AudioSourceCtrl* v = manager.audioSources[i].get();
            if (v && v->gameObject().activeSelf() &&
                std::find(sounding.begin(), sounding.end(), v) == sounding.end())
                return static_cast<long>(i);
        }
        return -1;
    };
    for (int i = 0; i < 10; ++i)
        SoundManager::PlayLooping("Hum");
    ASSERT_EQ(ActiveVoices(), 10);

    // Voice 7 goes quiet before voice 2, yet 2 is taken first: position in the pool decides, not
    // how long a voice has been quiet.
    voice(7).StopSound();
    voice(2).StopSound();
    EXPECT_EQ(play(), 2) << "the first of two stopped out of order";
    EXPECT_EQ(play(), 7);
    EXPECT_EQ(play(), 10) << "all busy: a new voice at the end";

    // Only the object is switched off here, without StopSound. That alone makes the voice free to
    // take.
    voice(4).gameObject().SetActive(false);
    EXPECT_EQ(play(), 4) << "a voice someone else hid";

    // All 11 voices are still busy. Hiding their parent must not make them look free, so the
    // request adds voice 11.
    manager.gameObject().SetActive(false);
    EXPECT_EQ(play(), 11) << "a hidden pool still hands out voices";
    voice(1).StopSound();
    manager.gameObject().SetActive(true);
    voice(8).StopSound();
    EXPECT_EQ(play(), 1) << "stopped while the pool was hidden";
    EXPECT_EQ(play(), 8);

    voice(9).StopSound();
    // Voices 9 and 3 are both out of use, but only 9 can be taken. Dropping 3 shrinks the list
    // from 12 to 11 and moves 9 to position 8.
    e.DestroyImmediate(voice(3).gameObject());
    EXPECT_EQ(play(), 8) << "voice 9 moved up to 8 when the destroyed voice 3 left";
    EXPECT_EQ(manager.audioSources.size(), 11u);
    EXPECT_EQ(play(), 11) << "all busy again";
}

TEST_F(SoundManagerTest, MusicLoopsAndTheSameTrackStartsAgainAnotherReplacesIt) {
    SoundManager::PlayMusic("MainMenuBG");
    e.RunSeconds(2);
    engine::AudioSource& music = *manager.musicSource;
    EXPECT_TRUE(music.isPlaying()) << "a looping track keeps going past its end";
    // A full second of a 0.4 s track, so the samples cross the loop seam at least twice.
    std::vector<float> second(48000 * 2);
    mixer.Mix(second.data(), 48000);
    EXPECT_TRUE(std::all_of(second.begin(), second.end(), [](float s) {
        return std::fabs(s - 0.3f) < kPcmStep;
    })) << "no gap at the loop seam";

    e.RunSeconds(0.1f);
    // Makes sure the track is well past its start, otherwise the near-zero time after the next
    // call would prove nothing.
    ASSERT_GT(music.time(), 0.05f);
    SoundManager::PlayMusic("mainmenubg");
    EXPECT_NEAR(music.time(), 0, kPcmStep);
    SoundManager::PlayMusic("InGameBG");
    EXPECT_NEAR(Level(), 0.2f, kPcmStep) << "replaced at once, nothing of the old track left";
    // A single voice left means the old track is gone and not merely silent.
    EXPECT_EQ(mixer.voiceCount(), 1);
}

TEST_F(SoundManagerTest, OnlyThePlayingMusicTrackKeepsItsSamples) {
    int renders = 0;
    auto deferred = [&](float level) {
        // 19200 frames at 48000 a second make 0.4 s. The samples come from the function, which
        // counts its runs, and level is captured by value because the clip outlives this call.
        return std::make_shared<engine::AudioClip>("track", 48000, 19200, [level, &renders] {
            ++renders;
            return std::vector<float>(19200, level);
        });
    };
    manager.musicData = {Record("MainMenuBG", deferred(0.3f)), Record("InGameBG", deferred(0.2f))};
    // These refer into the manager's list, so musicData must not be replaced or resized after this
    // point.
    const auto& menu = manager.musicData[0].clip;
    const auto& battle = manager.musicData[1].clip;
    // The order matters: first the new track's samples must be ready, then the old one fades out
    // in the mix, and then two frames give the manager time to let its samples go.
    auto settle = [&] {
        mixer.WaitForRenders();
        Level(); // lets a stop fade out
        e.RunFrames(2);
        mixer.WaitForRenders();
    };
    SoundManager::PlayMusic("MainMenuBG");
    settle();
    EXPECT_NEAR(Level(), 0.3f, kPcmStep);
    EXPECT_TRUE(menu->rendered());
    EXPECT_FALSE(battle->rendered()) << "a track is made when it starts, not before";

    SoundManager::PlayMusic("InGameBG");
    settle();
    EXPECT_NEAR(Level(), 0.2f, kPcmStep);
    EXPECT_FALSE(menu->rendered()) << "the silent track let its samples go";
    EXPECT_TRUE(battle->rendered());

    SoundManager::PlayMusic("MainMenuBG");
    settle();
    EXPECT_NEAR(Level(), 0.3f, kPcmStep) << "made again and heard from its start";
    EXPECT_FALSE(battle->rendered());
    // Menu, battle and menu again: going back to a released track costs a new render.
    EXPECT_EQ(renders, 3);
}

TEST_F(SoundManagerTest, SwitchesSilenceWhatAlreadyPlaysAndOnlyTheirOwnPart) {
    SoundManager::PlayMusic("MainMenuBG");
    SoundManager::PlayLooping("Hum");
    EXPECT_NEAR(Level(), 0.35f, kPcmStep);
    struct Step {
        bool sound, music;
        float level;
    } steps[] = {{true, false, 0.05f}, {false, false, 0}, {false, true, 0.3f}, {true, true, 0.35f}};
    // Neither sound is started again between the steps, so the 0.35 at the end shows that
    // switching off only silenced them.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "sound " << s.sound << " music " << s.music);
        PlayerData::Settings::SoundEnabled().set_value(s.sound);
        PlayerData::Settings::MusicEnabled().set_value(s.music);
        e.Step();
        EXPECT_NEAR(Level(), s.level, kPcmStep);
    }
}

TEST_F(SoundManagerTest, WithMusicOffANewTrackIsNotStartedAndTheOldOneKeepsItsPlace) {
    SoundManager::PlayMusic("MainMenuBG");
    PlayerData::Settings::MusicEnabled().set_value(false);
    e.RunSeconds(0.2f);
    // With music off this request is dropped: the source goes on, unheard, with the clip it had.
    SoundManager::PlayMusic("InGameBG");
    engine::AudioSource& music = *manager.musicSource;
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip, manager.musicData[0].clip);
    EXPECT_NEAR(Level(), 0, kPcmStep);
    SoundManager::ResumeMusic();
    PlayerData::Settings::MusicEnabled().set_value(true);
    e.Step();
    EXPECT_NEAR(Level(), 0.3f, kPcmStep);
    // The track lasts 0.4 s, so this reading is still in its first pass and cannot have wrapped
    // round.
    EXPECT_GT(music.time(), 0.2f) << "carried on, not restarted";
}

TEST_F(SoundManagerTest, PausedMusicResumesWhereItStoppedAndStopEndsIt) {
    SoundManager::PlayMusic("MainMenuBG");
    e.RunSeconds(0.2f);
    SoundManager::PauseMusic();
    // Taken right after the pause. The 0.2 s that follow must not move it.
    const float at = manager.musicSource->time();
    e.RunSeconds(0.2f);
    EXPECT_NEAR(Level(), 0, kPcmStep);
    SoundManager::ResumeMusic();
    EXPECT_NEAR(manager.musicSource->time(), at, kPcmStep);
    EXPECT_NEAR(Level(), 0.3f, kPcmStep);
    SoundManager::StopMusic();
    EXPECT_NEAR(Level(), 0, kPcmStep);
    EXPECT_FALSE(manager.musicSource->isPlaying());
}

TEST_F(SoundManagerTest, ASceneLoadEndsTheMusicAndTheNextCallMakesAFreshManagerFromTheTemplate) {
    // The game's template, with this fixture's records.
    auto clips = manager.clipData;
    auto music = manager.musicData;
    e.resources().AddTemplate(
        SoundManager::kTemplatePath,
        [clips, music](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
            auto& go = en.CreateGameObject("Made", parent);
            auto& m = go.AddComponent<SoundManager>();
            m.clipData = clips;
            m.musicData = music;
            return go;
        });
    // The new scene is empty, so a manager found after the load can only come from the template.
    const int next = e.AddScene("Next", [](engine::Engine&, engine::Scene&) {});
    SoundManager::PlayMusic("MainMenuBG");
    SoundManager::PlayLooping("Hum");
    ASSERT_NEAR(Level(), 0.35f, kPcmStep);

    e.LoadSceneNow(next);
    EXPECT_NEAR(Level(), 0, kPcmStep) << "music and voices went with the old manager";
    EXPECT_EQ(mixer.voiceCount(), 0);

    // From here on only this pointer is used, as the fixture's manager reference no longer refers
    // to a living object.
    SoundManager* fresh = SoundManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().name(), "SoundManager");
    EXPECT_EQ(fresh->audioSources.size(), 10u);
    EXPECT_FALSE(fresh->musicSource->isPlaying());
    SoundManager::PlayMusic("InGameBG");
    EXPECT_NEAR(Level(), 0.2f, kPcmStep);
}

// The shipped recipes, through the manager made from its template: every name the game plays
// is found and sounds.
TEST(SoundManagerContent, EveryCatalogueNameSoundsFromTheShippedRecipes) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    engine::Engine e;
    auto& mixer = e.GetSystem<engine::AudioSystem>().mixer();
    mixer.set_listened(true);
    engine::LogCapture log;
    SoundManager* manager = SoundManager::Instance();
    ASSERT_TRUE(manager);
    // Real recipes are not flat, so the largest sample in 100 ms is taken instead of a single one.
    auto peak = [&] {
        std::vector<float> out(4800 * 2);
        mixer.Mix(out.data(), 4800);
        float p = 0;
        for (float s : out)
            p = std::max(p, std::fabs(s));
        return p;
    };
    for (const auto& name : SoundNameList()) {
        if (name.empty()) continue;
        SoundManager::PlaySound(name);
        // The clip may still be rendering when it starts, and listening too early could hear
        // silence.
        mixer.WaitForRenders();
        EXPECT_GT(peak(), 0.01f) << name;
        for (auto& v : manager->audioSources)
            v->StopSound();
        // Otherwise the tail of this sound could make a silent next one pass.
        peak(); // let the stop fade pass
    }
    for (const auto& name : MusicNameList()) {
        if (name.empty()) continue;
        SoundManager::PlayMusic(name);
        mixer.WaitForRenders();
        EXPECT_GT(peak(), 0.01f) << name;
    }
    // Covers the names without a record or a music clip, which the manager reports as warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

} // namespace
