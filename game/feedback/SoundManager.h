#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/feedback/FeedbackInstance.h"

#include <string>
#include <string_view>

// Plays sound effects and music by name. For now it records every request (nothing is audible
// yet), so the battle's calls land and tests can read them.
class SoundManager : public engine::Component {
  public:
    // One request to play a clip.
    struct Request {
        std::string clipName;
        engine::Vector3 pos;
        float volume = 1;
        float pitch = 0;
        bool music = false;
    };

    // The scene's sound manager, made on first use.
    static SoundManager* Instance();
    // One-shot sound effect by name.
    static void PlaySound(std::string_view clipName, engine::Vector3 pos = {}, float volume = 1,
                          float pitch = 0);
    // Starts a music track by name.
    static void PlayMusic(std::string_view clipName);

    // Requests so far, newest last.
    const feedback::RequestLog<Request>& requests() const { return requests_; }
    // How many of the kept requests name this clip.
    int CountOf(std::string_view clipName) const;
    void ClearRequests() { requests_.Clear(); }

  private:
    feedback::RequestLog<Request> requests_;
};
