#pragma once
#include <string>

// The content folder: PANTHEON_CONTENT_DIR when set, else the source tree's.
std::string DefaultContentDir();
