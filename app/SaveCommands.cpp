#include "app/Subcommands.h"

void AddSaveCommands(CLI::App&, SubcommandRun&) {}
