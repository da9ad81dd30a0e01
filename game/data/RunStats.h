#pragma once
#include "game/data/RunHistory.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// How many of the latest levels the statistics list.
inline constexpr size_t kStatsLatestLevels = 50;

// The latest levels (at most kStatsLatestLevels, oldest first) and the totals of every level, as
// `pantheon stats --json` prints them: {"levels":[...],"totals":{...}}.
nlohmann::ordered_json StatsJson(const std::vector<LevelRecord>& levels);
// One line per latest level, newest first: "#12 level 4 God of War victory, 6 islands, +960 coins,
// +14 crowns, 3 cards, 92.0 s"; short, without the earnings and cards, for a phone's width.
std::vector<std::string> LevelLines(const std::vector<LevelRecord>& levels, bool shortLines = false);
// The totals as lines: levels won and lost, win rate per god, best streak, most picked cards,
// longest fight.
std::vector<std::string> TotalsLines(const RunTotals& totals);
// A god's name as the statistics show it ("God of War").
std::string GodTitle(int god);
