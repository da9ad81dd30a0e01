/*
 * Turns the history into a JSON report and into lines of text. Single levels are limited to the
 * latest ones, while the totals in the JSON cover the whole list given. JSON lists levels oldest
 * first and text lists them newest first, and the totals lines take a RunTotals the caller has
 * already worked out.
 */
#include "game/data/RunStats.h"

#include "game/data/Enums.h"

#include <cmath>
#include <cstdio>

namespace {

// Multiplying by 100.0 first keeps the division out of whole numbers. Halves round away from zero,
// so 1 won of 8 is 12.5 and shows as 13%; with nothing played a dash avoids dividing by zero.
std::string Percent(int won, int played) {
    return played > 0 ? std::to_string(static_cast<int>(std::lround(100.0 * won / played))) + "%" : "-";
}

std::string Seconds(float s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(s));
    return buffer;
}

// The sizes are unsigned, so the comparison comes first: subtracting from a shorter list would
// wrap to a huge index. Three levels more than the limit give 3, which skips the oldest three.
size_t FirstLatest(const std::vector<LevelRecord>& levels) {
    return levels.size() > kStatsLatestLevels ? levels.size() - kStatsLatestLevels : 0;
}

} // namespace

std::string GodTitle(int god) {
    static constexpr const char* kTitles[] = {"No god",         "God of War",    "God of Magic",
                                              "God of Shadows", "God of Nature", "God of Protection",
                                              "God of Blood"};
    // The number is the index into the titles, so their order matters. Numbers outside 0 to 6
    // still get a readable name, such as "God 7".
    if (god < 0 || god >= static_cast<int>(std::size(kTitles))) return "God " + std::to_string(god);
    return kTitles[god];
}

// The ordered JSON type keeps the keys in the order they are assigned here instead of sorting them
// by name.
nlohmann::ordered_json StatsJson(const std::vector<LevelRecord>& levels) {
    nlohmann::ordered_json out;
    auto list = nlohmann::ordered_json::array();
    for (size_t i = FirstLatest(levels); i < levels.size(); ++i) {
        const LevelRecord& r = levels[i];
        nlohmann::ordered_json l;
        l["playedAt"] = r.playedAt;
        l["seed"] = r.seed;
        l["level"] = r.level;
        l["god"] = r.god;
        l["result"] = r.result;
        l["islandsWon"] = r.islandsWon;
        l["coins"] = r.coins;
        l["crowns"] = r.crowns;
        l["cards"] = r.cards;
        l["gameSeconds"] = r.gameSeconds;
        l["longestFight"] = r.longestFight;
        list.push_back(std::move(l));
    }
    out["levels"] = std::move(list);
    const RunTotals t = RunTotals::Of(levels);
    nlohmann::ordered_json totals;
    totals["levels"] = t.won + t.lost;
    totals["won"] = t.won;
    totals["lost"] = t.lost;
    auto perGod = nlohmann::ordered_json::array();
    // The win rate is an unrounded fraction from 0 to 1, unlike the whole percent in TotalsLines:
    // 3 won of 4 gives 0.75.
    for (const auto& [god, wp] : t.perGod)
        perGod.push_back({{"god", god},
                          {"won", wp.first},
                          {"played", wp.second},
                          {"winRate", wp.second > 0 ? static_cast<double>(wp.first) / wp.second : 0.0}});
    totals["perGod"] = std::move(perGod);
    totals["bestWinningStreak"] = t.bestStreak;
    auto picked = nlohmann::ordered_json::array();
    for (const auto& [card, n] : t.mostPicked)
        picked.push_back({{"card", card}, {"picks", n}});
    totals["mostPickedCards"] = std::move(picked);
    totals["longestFight"] = t.longestFight;
    out["totals"] = std::move(totals);
    return out;
}

std::vector<std::string> LevelLines(const std::vector<LevelRecord>& levels, bool shortLines) {
    std::vector<std::string> out;
    // The test compares `i` before lowering it, so the body starts at the last index and includes
    // the first one kept, and an empty list ends at once without using a wrapped index. Three
    // levels give #3, #2, #1. The number is the place in the whole list, so it matches
    // RunTotals::longestFightLevel when both come from the same levels.
    for (size_t i = levels.size(); i-- > FirstLatest(levels);) {
        const LevelRecord& r = levels[i];
        if (shortLines) {
            out.push_back("#" + std::to_string(i + 1) + "  Level " + std::to_string(r.level) + "  " +
                          GodTitle(r.god) + "  " + r.result + "  " + std::to_string(r.islandsWon) +
                          " islands  " + Seconds(r.gameSeconds));
            continue;
        }
        out.push_back("#" + std::to_string(i + 1) + " level " + std::to_string(r.level) + " " +
                      GodTitle(r.god) + " " + r.result + ", " + std::to_string(r.islandsWon) + " islands, +" +
                      std::to_string(r.coins) + " coins, +" + std::to_string(r.crowns) + " crowns, " +
                      std::to_string(r.cards.size()) + " cards, " + Seconds(r.gameSeconds));
    }
    return out;
}

std::vector<std::string> TotalsLines(const RunTotals& t) {
    std::vector<std::string> out;
    out.push_back("Levels won " + std::to_string(t.won) + ", lost " + std::to_string(t.lost) + " (" +
                  Percent(t.won, t.won + t.lost) + ")");
    for (const auto& [god, wp] : t.perGod)
        out.push_back(GodTitle(god) + ": " + Percent(wp.first, wp.second) + " of " +
                      std::to_string(wp.second));
    out.push_back("Best winning streak: " + std::to_string(t.bestStreak));
    // Stays empty until the first card is added, which both leaves out the leading comma and
    // selects "none yet" below. Cards A and B with 4 and 2 picks read "A 4, B 2".
    std::string picked;
    for (const auto& [card, n] : t.mostPicked)
        picked += (picked.empty() ? "" : ", ") + card + " " + std::to_string(n);
    out.push_back("Most picked: " + (picked.empty() ? std::string("none yet") : picked));
    out.push_back("Longest fight: " + Seconds(t.longestFight));
    return out;
}
