/*
 * Registers templates by path, finds them and empties both maps.
 */
#include "engine/core/Resources.h"

namespace engine {

void Resources::AddTemplate(std::string path, Template::Builder builder) {
    // With no slash, npos + 1 wraps to 0 and the whole path becomes the name; "a/b/Door" gives
    // "Door".
    std::string name = path.substr(path.find_last_of('/') + 1);
    templates_[std::move(path)] = Template{std::move(name), std::move(builder)};
}

const Template* Resources::FindTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

void Resources::Clear() {
    templates_.clear();
    assets_.clear();
}

} // namespace engine
