#include "app/Subcommands.h"

void AddLabCommands(CLI::App&, SubcommandRun&) {}
