/*
 * Remembers per component type whether it can be looked up as another, overwriting an earlier
 * answer for that key.
 */
#include "engine/core/ComponentType.h"

namespace engine {

void ComponentType::Learn(TypeKey wanted, bool is) {
    Answer answer = is ? Answer::Yes : Answer::No;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == wanted) {
            answers_[i] = answer;
            return;
        }
    keys_.push_back(wanted);
    answers_.push_back(answer);
}

} // namespace engine
