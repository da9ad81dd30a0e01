/*
 * Reads the levels recorded in a save and prints, checks or deletes them. The dump, check and
 * reset parts work on a store the caller has already opened and share one helper that finds the
 * history belonging to it, while the stats command opens the save by its path. Rows that cannot be
 * read are collected beside the readable ones, so a report can name them and still go on.
 */
#include "app/HistoryCommands.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "game/data/RunHistory.h"
#include "game/data/RunStats.h"
#include "game/data/SaveSession.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Looks for the history in the same database as the store. A store that is not SQLite gives null
// without a message; a failed open gives null after its reason is logged.
std::unique_ptr<RunHistory> HistoryOf(const engine::KeyValueStore& store, bool readOnly) {
    const auto* saved = dynamic_cast<const engine::SqliteStore*>(&store);
    if (!saved) return nullptr;
    std::string error;
    // A save read as a copy in memory is read there: opening the file again could leave files
    // beside it.
    auto history = saved->persistent() ? RunHistory::Open(saved->path(), error, readOnly)
                                       : RunHistory::Within(saved->connection(), readOnly, error);
    if (!history) engine::Log::Error(error);
    return history;
}

struct StatsOptions {
    std::string save;
    bool json = false;
};

// A missing save is not an error: the level list stays empty, the JSON form is still printed from
// it, and the result is 0.
int PrintStats(const StatsOptions& o) {
    auto path = o.save.empty() ? DefaultSavePath() : std::optional<std::filesystem::path>(o.save);
    if (!path) {
        engine::Log::Error("No save location: set HOME or XDG_DATA_HOME, or give --save PATH");
        return 1;
    }
    // With an error code passed in, exists() does not throw; a path that cannot be examined counts
    // as no save.
    std::error_code ec;
    std::vector<LevelRecord> levels;
    if (std::filesystem::exists(*path, ec)) {
        std::string error;
        auto history = RunHistory::Open(*path, error, true);
        if (!history) {
            engine::Log::Error(error);
            return 1;
        }
        std::vector<std::string> problems;
        levels = history->Levels(&problems);
        for (const auto& p : problems)
            engine::Log::Warning(p + "; left out");
    } else if (!o.json) {
        // Said only in the text form, so that standard output holds nothing but the object with
        // --json.
        std::printf("No save at %s\n", path->c_str());
    }
    if (o.json) {
        std::printf("%s\n", StatsJson(levels).dump().c_str());
        return 0;
    }
    // The heading gives the smaller of the levels read and kStatsLatestLevels, while the totals
    // below are taken over the whole list.
    std::printf("Last %zu levels, newest first:\n", std::min(levels.size(), kStatsLatestLevels));
    for (const auto& line : LevelLines(levels))
        std::printf("  %s\n", line.c_str());
    std::printf("Totals:\n");
    for (const auto& line : TotalsLines(RunTotals::Of(levels)))
        std::printf("  %s\n", line.c_str());
    return 0;
}

} // namespace

void DumpHistory(const engine::KeyValueStore& store) {
    auto history = HistoryOf(store, true);
    if (!history) return;
    std::vector<std::string> problems;
    const auto levels = history->Levels(&problems);
    for (size_t i = 0; i < levels.size(); ++i) {
        // A list of one level goes through StatsJson and its only row is taken out again, so a
        // dumped row has the same form as one of `stats --json`.
        nlohmann::ordered_json row = StatsJson({levels[i]})["levels"][0];
        std::printf("history\t%zu\t%s\n", i + 1, row.dump().c_str());
    }
    // Unreadable rows come last, with "-" where a readable row has its number.
    for (const auto& p : problems)
        std::printf("history\t-\t%s\n", p.c_str());
}

bool CheckHistory(const engine::KeyValueStore& store) {
    auto history = HistoryOf(store, true);
    if (!history) return true;
    std::vector<std::string> problems;
    const auto levels = history->Levels(&problems);
    for (const auto& p : problems)
        std::printf("%s: unreadable, left out of the statistics\n", p.c_str());
    if (problems.empty())
        std::printf("Every level of the run history is readable (%zu levels)\n", levels.size());
    return problems.empty();
}

// Deleting needs the history opened for writing, unlike the dump and the check.
bool ResetHistory(const engine::KeyValueStore& store) {
    auto history = HistoryOf(store, false);
    return !history || history->Clear();
}

void AddStatsCommand(CLI::App& app, SubcommandRun& run) {
    // The parser writes into these options after this function has returned, so they live on the
    // heap and the callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<StatsOptions>();
    auto* cmd = app.add_subcommand("stats", "Print the levels played and their totals");
    cmd->add_option("--save", options->save, "Save database (default: the user's data folder)");
    cmd->add_flag("--json", options->json, "Print one JSON object: {\"levels\":[...],\"totals\":{...}}");
    // Runs while the command line is parsed and only stores the work for later. A --save given
    // before the subcommand is used when the subcommand has none: `--save a stats --save b` reads
    // b.
    cmd->callback([&app, &run, options] {
        if (auto* top = app.get_option_no_throw("--save"); options->save.empty() && top && top->count() > 0)
            options->save = top->as<std::string>();
        run = [options] { return PrintStats(*options); };
    });
}
