#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return RunCommandLine(argc, argv);
}
