#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <functional>

// Destroy and delayed-action helpers that behave the same from tools and from the running game.
// There is no editor apart from the running game here, so each takes its running-game form.
namespace EditorActions {

// Destroys `go` at the end of the frame.
inline void DestroyImmidiate(engine::GameObject& go) {
    go.engine().Destroy(go);
}
inline void DelayedEditorDestroy(engine::GameObject& go) {
    go.engine().Destroy(go);
}
// Calls `onDelayed` at once.
inline void DelayedEditorAction(const std::function<void()>& onDelayed) {
    if (onDelayed) onDelayed();
}

} // namespace EditorActions
