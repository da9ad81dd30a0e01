#pragma once
#include <cstddef>
#include <type_traits>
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
    // Asked on every lookup: a short scan of the types asked about so far.
    Answer Is(TypeKey wanted) const {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == wanted) return answers_[i];
        return Answer::Unknown;
    }
    void Learn(TypeKey wanted, bool is);

  private:
    std::vector<TypeKey> keys_;
    std::vector<Answer> answers_;
};

} // namespace engine
