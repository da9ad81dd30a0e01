#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// What a shell command printed (standard output and error together) and how it exited.
struct CommandRun {
    std::string output;
    int exitCode = -1;
};

// Runs `command` through the shell, its standard error joined to its output.
inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
