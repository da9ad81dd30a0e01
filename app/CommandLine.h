#pragma once
#include <functional>
#include <iostream>

// The command line read: what to run, or nothing and the exit code when reading it ended the
// program (help, the version, a bad option; each already printed).
struct CommandLineParse {
    std::function<int()> run;
    int exitCode = 0;
};

// Reads the command line and changes nothing: the run it asks for is only returned. Help goes
// to `out`, errors to `err`.
CommandLineParse ParseCommandLine(int argc, const char* const* argv, std::ostream& out = std::cout,
                                  std::ostream& err = std::cerr);

// Parses the command line and runs what it asks for; returns the process exit code.
int RunCommandLine(int argc, char** argv);
