/*
 * Lets a maintainer print, check or wipe a save from the command line. The three actions share one
 * way to open the save and one signature, so a table can register them all with the same option
 * and callback. The callback only stores the chosen action, and its result later serves as the
 * command's result: 0 for success, 1 for a problem. Each action handles the stored values first
 * and then hands the same store to the run history's part.
 */
#include "app/HistoryCommands.h"
#include "app/Subcommands.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/SaveCheck.h"
#include "game/data/SaveSession.h"
#include "game/data/SaveStore.h"
#include "game/data/SavedValuesHelper.h"
#include "game/ui/BottomBarUI.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// One value on one line: control characters are shown as \xNN so a line is always one entry.
std::string Printable(const std::string& text) {
    // A tab becomes \x09 and a newline \x0A. Bytes from 0x80 up are copied unchanged, so UTF-8
    // text stays readable; reading them as unsigned keeps them from turning negative and passing
    // for control characters.
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The save the command works on, or none (said on the error log) when there is none to open.
// A command that only reads works on a copy in memory, so the file is never changed.
std::unique_ptr<engine::KeyValueStore> OpenForCommand(const std::string& option, bool readOnly) {
    // An option that was not given is empty and means the default save, which may itself have no
    // location.
    auto path = option.empty() ? DefaultSavePath() : std::optional<std::filesystem::path>(option);
    if (!path) {
        engine::Log::Error("No save location: set HOME or XDG_DATA_HOME, or give --save PATH");
        return nullptr;
    }
    std::error_code ec;
    // Tested before opening, so that a mistyped path gets a plain message of its own.
    if (!std::filesystem::exists(*path, ec)) {
        engine::Log::Error("No save at " + path->string());
        return nullptr;
    }
    std::string error;
    auto store = OpenExistingSave(*path, readOnly, error);
    if (!store) engine::Log::Error(error);
    return store;
}

// Columns are separated by tabs. Since Printable escapes tabs inside keys and values, a line of
// values has exactly three columns.
int Dump(const std::string& option) {
    auto store = OpenForCommand(option, true);
    if (!store) return 1;
    for (const auto& e : store->Entries())
        std::printf("%s\t%s\t%s\n", Printable(e.key).c_str(), Printable(e.type).c_str(),
                    Printable(e.value).c_str());
    DumpHistory(*store);
    return 0;
}

int Check(const std::string& option) {
    auto store = OpenForCommand(option, true);
    if (!store) return 1;
    // The reading below is given no store, so the scope has to be in place before it and last
    // until it is done.
    SaveStore::Scope scope(*store);
    auto unusable = ReadEverySavedValue([] { BottomBarUI::unlockedButtons().value(); });
    // Run before the verdict on the values is given, so the history's findings are printed even
    // when some values are bad. Either kind of problem makes the result 1.
    const bool historyReadable = CheckHistory(*store);
    if (unusable.empty()) {
        std::printf("Every saved value is readable and in range\n");
        return historyReadable ? 0 : 1;
    }
    // The two endings give "1 saved value is unreadable" and "3 saved values are unreadable".
    std::printf("%zu saved value%s unreadable or out of range:", unusable.size(),
                unusable.size() == 1 ? " is" : "s are");
    for (const auto& key : unusable)
        std::printf(" %s", Printable(key).c_str());
    std::printf("\n");
    return 1;
}

int Reset(const std::string& option) {
    // The one action here that opens the save itself for writing and not a copy.
    auto store = OpenForCommand(option, false);
    if (!store) return 1;
    // The data folder's own "Worlds" folder goes with the default save only.
    std::optional<std::filesystem::path> dataFolder;
    if (option.empty()) dataFolder = DefaultDataFolder();
    SaveStore::Scope scope(*store, dataFolder);
    SavedValuesHelper::DeleteSavedValues();
    // Done in a statement of its own: inside the condition below it would be skipped whenever
    // entries remained.
    const bool historyGone = ResetHistory(*store);
    // Success is judged by looking at the store again, not by trusting that the deletion worked.
    return store->Entries().empty() && historyGone ? 0 : 1;
}

} // namespace

CLI::Validator NonEmptySavePath() {
    return CLI::Validator(
        [](const std::string& path) {
            // An empty result means accepted, so the message is returned only for the empty path.
            return path.empty() ? std::string("an empty path names no save") : std::string();
        },
        "PATH");
}

void AddSaveCommands(CLI::App& app, SubcommandRun& run) {
    auto* save = app.add_subcommand("save", "Look at, check or wipe the saved game");
    // `save` alone is refused; one of the actions must be named.
    save->require_subcommand(1);
    struct Command {
        const char* name;
        const char* help;
        int (*action)(const std::string&);
    };
    // A new action needs only a row here and a function that takes the path and returns the exit
    // code.
    static const Command commands[] = {
        {"dump", "Print every stored key, its type and value, sorted by key", Dump},
        {"check", "Read every saved value as the game would and report the unreadable ones", Check},
        {"reset", "Delete every saved value", Reset},
    };
    for (const auto& c : commands) {
        auto* sub = save->add_subcommand(c.name, c.help);
        // Each subcommand has its own path, on the heap because the parser fills it after this
        // function has returned.
        auto path = std::make_shared<std::string>();
        sub->add_option("--save", *path, "Save database (default: the user's data folder)")
            ->check(NonEmptySavePath());
        auto action = c.action;
        // `pantheon --save PATH save dump` names the save before the subcommand; that counts too.
        sub->callback([&app, &run, action, path] {
            // The subcommand's own --save wins; the one before it only fills the gap.
            if (auto* top = app.get_option_no_throw("--save"); path->empty() && top && top->count() > 0)
                *path = top->as<std::string>();
            run = [action, path] { return action(*path); };
        });
    }
}
