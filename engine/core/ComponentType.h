#pragma once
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
    Answer Is(TypeKey wanted) const;
    void Learn(TypeKey wanted, bool is);

  private:
    // Sorted by key.
    std::vector<std::pair<TypeKey, bool>> answers_;
};

} // namespace engine
