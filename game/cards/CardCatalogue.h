#pragma once
#include "engine/content/ContentReport.h"
#include "game/cards/CardLibrary.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

// Reading the card catalogue (content/cards.json). A bad value is one warning naming the file
// and the field, and a safe value takes its place; a soldier template that is named but not
// registered is reported too.
namespace CardCatalogue {

// Where the loaded catalogue sits in the resource folder.
inline constexpr const char* kAssetPath = "CardLibrary";
inline constexpr const char* kFileName = "cards.json";

// Builds the catalogue from a parsed document. Spawn cards name their soldier class; the
// templates are bound later (Bind), once they are registered.
std::shared_ptr<CardLibrary> Read(const nlohmann::json& doc, std::string_view fileName,
                                  engine::content::ContentReport& report);
// A copy whose spawn cards hold the soldier templates ("Units/<class>") of `templates`; a class
// without one is reported to `report` when given.
std::shared_ptr<CardLibrary> Bind(const CardLibrary& library, const engine::Resources& templates,
                                  engine::content::ContentReport* report);
// Reports every card icon `isSprite` does not know.
void CheckIcons(const CardLibrary& library, const std::function<bool(const std::string&)>& isSprite,
                engine::content::ContentReport& report);

// Read, then bound to `templates` when given. `problems`, when given, counts the lines logged.
std::shared_ptr<CardLibrary> Parse(const nlohmann::json& doc, std::string_view fileName,
                                   const engine::Resources* templates, int* problems = nullptr);
// Reads cards.json from a content folder and checks its icons against the art manifest; a
// missing or unreadable file is logged and gives an empty catalogue.
std::shared_ptr<CardLibrary> Load(const std::string& contentDir, const engine::Resources* templates,
                                  int* problems = nullptr);
// Binds a catalogue read earlier to the registered templates, quietly, and files it in the
// resource folder under kAssetPath.
std::shared_ptr<const CardLibrary> Register(engine::Resources& resources, const CardLibrary& library);
// Loads the catalogue and files it in the resource folder under kAssetPath.
std::shared_ptr<const CardLibrary> Register(engine::Resources& resources, const std::string& contentDir);
// The catalogue filed in the resource folder, or none.
std::shared_ptr<const CardLibrary> Find(const engine::Resources& resources);

} // namespace CardCatalogue
