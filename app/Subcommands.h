#pragma once
#include <CLI/CLI.hpp>
#include <functional>

// A maintainer subcommand registers itself on the app and sets `run` when it was chosen.
using SubcommandRun = std::function<int()>;

// Refuses `--save ""`: an empty path must never stand for the player's own save.
CLI::Validator NonEmptySavePath();
// `pantheon save dump|check|reset [--save PATH]`.
void AddSaveCommands(CLI::App& app, SubcommandRun& run);
// `pantheon lab fight ...`.
void AddLabCommands(CLI::App& app, SubcommandRun& run);
// `pantheon lab calibrate ...`, under the lab command.
void AddCalibrateCommand(CLI::App& lab, SubcommandRun& run);
// `pantheon content check [--content DIR]`.
void AddContentCommands(CLI::App& app, SubcommandRun& run);
