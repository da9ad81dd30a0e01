/*
 * Treats an empty environment variable the same as an unset one.
 */
#include "game/data/ContentFolder.h"

#include <cstdlib>

std::string DefaultContentDir() {
    if (const char* env = std::getenv("PANTHEON_CONTENT_DIR"); env && *env) return env;
    return PANTHEON_SOURCE_CONTENT_DIR;
}
