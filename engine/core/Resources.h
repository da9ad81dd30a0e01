#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Engine;
class GameObject;
class Transform;

// A named builder that assembles a fresh object tree (our prefabs).
struct Template {
    using Builder = std::function<GameObject&(Engine&, Transform* parent)>;
    std::string name;
    Builder build;
};

// The resource folder: templates and read-only asset records by path.
class Resources {
  public:
    void AddTemplate(std::string path, Template::Builder builder);
    // The template at this path, or null.
    const Template* FindTemplate(std::string_view path) const;

    template <class T> void AddAsset(std::string path, std::shared_ptr<T> asset) {
        assets_[std::move(path)] = Entry{std::type_index(typeid(T)), std::move(asset)};
    }
    // The asset record of type T at this path, or null (missing, or of another type).
    template <class T> std::shared_ptr<T> LoadAsset(std::string_view path) const {
        auto it = assets_.find(path);
        if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.value);
    }
    bool HasAsset(std::string_view path) const { return assets_.find(path) != assets_.end(); }
    void Clear();

  private:
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<void> value;
    };
    std::map<std::string, Template, std::less<>> templates_;
    std::map<std::string, Entry, std::less<>> assets_;
};

} // namespace engine
