#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A key per type: the address of a variable there is exactly one of for each type.
using TypeKey = const void*;
namespace detail {
template <class T> inline constexpr char kTypeKeyOf = 0;
}
template <class T> TypeKey TypeKeyOf() {
    return &detail::kTypeKeyOf<std::remove_cv_t<T>>;
}

// What is known about one exact component type: which types it can be looked up as. Each
// answer is worked out once (by a dynamic cast) and read from here afterwards.
class ComponentType {
  public:
    enum class Answer : unsigned char { Unknown, Yes, No };
    // Asked on every lookup: a scan of the types asked about so far. Each hit moves one place
    // forward, so the types asked about most often end up first.
    Answer Is(TypeKey wanted) const {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == wanted) {
                Answer a = answers_[i];
                if (i > 0) {
                    std::swap(keys_[i], keys_[i - 1]);
                    std::swap(answers_[i], answers_[i - 1]);
                }
                return a;
            }
        return Answer::Unknown;
    }
    void Learn(TypeKey wanted, bool is);

  private:
    mutable std::vector<TypeKey> keys_;
    mutable std::vector<Answer> answers_;
};

} // namespace engine
