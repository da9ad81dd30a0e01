// Reading the talent card catalogue from content/talent_cards.json.
#include "engine/content/ContentNode.h"
#include "game/cards/CardEnumNames.h"
#include "game/progression/TalentCards.h"

#include <algorithm>
#include <filesystem>

using engine::content::ContentNode;
using engine::content::ContentReport;

namespace {

// Passed as both ends of the range for the growth numbers, so negative starts and steps are
// accepted too.
constexpr float kAnyNumber = 1e6f;

// These names are the spellings the JSON uses, and ReadNamed lists them in its warnings in this
// order. Renaming one makes content that still has the old name fall back to the default.
inline constexpr card_names::Table<TalentCardRarity, 3> kRarities{{{"Common", TalentCardRarity::Common},
                                                                   {"Rare", TalentCardRarity::Rare},
                                                                   {"Epic", TalentCardRarity::Epic}}};
inline constexpr card_names::Table<IncreaseType, 3> kIncreaseTypes{
    {{"Multiply", IncreaseType::Multiply},
     {"Power", IncreaseType::Power},
     {"MultiplyAndPower", IncreaseType::MultiplyAndPower}}};
inline constexpr card_names::Table<DisplayType, 7> kDisplayTypes{
    {{"None", DisplayType::None},
     {"Value", DisplayType::Value},
     {"Amount", DisplayType::Amount},
     {"PercentAdded", DisplayType::PercentAdded},
     {"PercentRemoved", DisplayType::PercentRemoved},
     {"Percent", DisplayType::Percent},
     {"Time", DisplayType::Time}}};

// An enumeration written by its name or its whole-number value.
template <class E, size_t N>
void ReadNamed(const ContentNode& o, const char* key, const card_names::Table<E, N>& table, E& out) {
    // A missing key keeps the default already in `out` without a warning. The test must come
    // before the lookup, because operator[] on a const JSON object requires the key to exist.
    if (!o.Has(key)) return;
    const auto& v = o.value()[key];
    std::optional<E> value;
    // "Power" and 1 both give IncreaseType::Power. A fraction, a boolean or an unknown name leaves
    // `value` empty and ends in the warning below.
    if (v.is_string()) value = card_names::FromName(table, v.get<std::string>());
    if (v.is_number_integer()) value = card_names::FromInt(table, v.get<long long>());
    if (value) {
        out = *value;
        return;
    }
    std::string choices;
    for (const auto& [n, e] : table)
        choices += (choices.empty() ? "" : ", ") + std::string(n);
    // `out` is still untouched here, so the warning names the default that stays in force.
    o.Warn(key, v.dump() + " is not one of " + choices, std::string(card_names::NameOf(table, out)));
}

// Used for a warning alone: a card with an id outside the designed list is still read and kept.
bool IsDesignedId(std::string_view id) {
    const auto& ids = TalentCardIds::allTalentCardIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

ValueData ReadValue(const ContentNode& node) {
    ValueData v;
    node.Read("valueName", v.valueName);
    // The value is kept even without a name, so the other values of the card stay in their places.
    if (v.valueName.empty()) node.Warn("valueName", "missing", "a value nothing reads");
    node.Read("displayName", v.displayName);
    node.Read("startValue", v.startValue, -kAnyNumber, kAnyNumber);
    node.Read("valueIncreasePrLevel", v.valueIncreasePrLevel, -kAnyNumber, kAnyNumber);
    ReadNamed(node, "increaseType", kIncreaseTypes, v.increaseType);
    node.Read("valueMultiplierPrLevel", v.valueMultiplierPrLevel, -kAnyNumber, kAnyNumber);
    node.Read("valuePowPrLevel", v.valuePowPrLevel, -kAnyNumber, kAnyNumber);
    ReadNamed(node, "displayType", kDisplayTypes, v.displayType);
    // Stays after the reads of all known keys; a new field has to be read above it.
    node.ReportUnknown();
    return v;
}

// One card; empty id when it cannot be used.
TalentCardAsset ReadCard(const ContentNode& node) {
    TalentCardAsset card;
    node.Read("talentCardId", card.talentCardId);
    // An empty id does not end the reading, so the other fields of the record are still checked
    // and reported. ReadCards is what drops the card, by testing for the empty id.
    if (card.talentCardId.empty())
        node.Warn("talentCardId", "missing", "card left out");
    else if (!IsDesignedId(card.talentCardId))
        node.Warn("talentCardId", "unknown card " + ContentNode::Quote(card.talentCardId), "it anyway");
    node.Read("displayName", card.displayName);
    std::string icon;
    node.Read("icon", icon);
    // Without an icon name the pointer stays null, and CheckIcons passes over such cards.
    if (!icon.empty()) card.icon = engine::MakeSprite(icon);
    ReadNamed(node, "rarity", kRarities, card.rarity);
    node.Read("description", card.description);
    node.Read("maxLevel", card.maxLevel, -1, 100);
    if (auto list = node.List("values", false, "no values")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto item = list->Item(i);
            // A bad entry is skipped by itself, so the remaining values of the card still load.
            if (!item.IsObject()) {
                item.Warn("", "not a record", "value left out");
                continue;
            }
            card.values.push_back(ReadValue(item));
        }
    }
    node.ReportUnknown();
    return card;
}

// Sees the cards added so far: during ReadCards that finds duplicates, and afterwards it answers
// for the whole catalogue.
bool Has(const TalentCards& catalogue, std::string_view id) {
    return std::any_of(catalogue.talentCards.begin(), catalogue.talentCards.end(),
                       [&](const TalentCardAsset& c) { return c.talentCardId == id; });
}

void ReadCards(const ContentNode& root, TalentCards& out) {
    auto list = root.List("talentCards", true, "no talent cards");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto node = list->Item(i);
        if (!node.IsObject()) {
            node.Warn("", "not a record", "card left out");
            continue;
        }
        TalentCardAsset card = ReadCard(node);
        if (card.talentCardId.empty()) continue;
        // The first card with an id wins. Later ones are dropped whole, not merged, which keeps
        // ids unique for the lookups and for the sort below.
        if (Has(out, card.talentCardId)) {
            node.Warn("talentCardId", "a second card " + ContentNode::Quote(card.talentCardId), "the first");
            continue;
        }
        out.talentCards.push_back(std::move(card));
    }
    // With unique ids this order is complete, so the order of the records in the JSON has no
    // effect on the catalogue. PullNextCard sorts its candidates by the same two keys.
    std::stable_sort(out.talentCards.begin(), out.talentCards.end(), [](const auto& a, const auto& b) {
        if (a.rarity != b.rarity) return a.rarity < b.rarity;
        return a.talentCardId < b.talentCardId;
    });
}

// The designed ids without a card are named, so a card that went missing shows.
void ReportMissing(const ContentNode& root, const TalentCards& out) {
    // When the card list is missing or empty, this gives one warning for each designed id.
    for (std::string_view id : TalentCardIds::allTalentCardIds)
        if (!Has(out, id))
            root.Warn("talentCards", "no card " + ContentNode::Quote(id), "none (it is never pulled)");
}

// Needs the cards to be read already, since names are checked against them. A dropped name closes
// the gap: A, X, C with X unknown becomes A, C, and the second pull gives C. The warning still
// uses the position in the JSON, here unlockingOrder[1]. A name listed twice is kept twice.
void ReadOrder(const ContentNode& root, TalentCards& out) {
    std::vector<std::string> names;
    root.Read("unlockingOrder", names);
    for (size_t i = 0; i < names.size(); ++i) {
        if (!Has(out, names[i])) {
            root.Warn("unlockingOrder[" + std::to_string(i) + "]",
                      "unknown card " + ContentNode::Quote(names[i]), "left out");
            continue;
        }
        out.unlockingOrder.push_back({names[i]});
    }
}

} // namespace

std::shared_ptr<TalentCards> TalentCards::Read(const nlohmann::json& doc, std::string_view fileName,
                                               ContentReport& report) {
    // The result is never null: a document of the wrong kind gives one failure and an empty
    // catalogue, so callers need no null test.
    auto out = std::make_shared<TalentCards>();
    if (!doc.is_object()) {
        report.Fail(fileName, "not a JSON object", "no talent cards");
        return out;
    }
    ContentNode root(doc, std::string(fileName), "", report);
    // The cards come first because the two steps after it look ids up in them.
    ReadCards(root, *out);
    ReportMissing(root, *out);
    ReadOrder(root, *out);
    root.ReportUnknown();
    return out;
}

std::shared_ptr<TalentCards> TalentCards::Load(const std::string& path, ContentReport& report) {
    // Reports carry the bare file name, so their text does not depend on the folder the content
    // was loaded from.
    const std::string label = std::filesystem::path(path).filename().string();
    auto doc = engine::content::ReadJsonFile(path, label, "no talent cards", report);
    // The report already went to ReadJsonFile, so a failed read just gives the empty catalogue
    // here.
    return doc ? Read(*doc, label, report) : std::make_shared<TalentCards>();
}

// Kept apart from Read, which knows nothing of the loaded sprites; the caller supplies the test.
// The icon itself is left as it is.
void TalentCards::CheckIcons(const TalentCards& catalogue,
                             const std::function<bool(const std::string&)>& isSprite, ContentReport& report) {
    for (size_t i = 0; i < catalogue.talentCards.size(); ++i) {
        const auto& card = catalogue.talentCards[i];
        if (card.icon && !isSprite(card.icon->name))
            report.Warn(kFileName, "talentCards " + ContentNode::Quote(card.talentCardId) + ".icon",
                        "unknown sprite " + ContentNode::Quote(card.icon->name),
                        "it anyway (it draws as nothing)");
    }
}
