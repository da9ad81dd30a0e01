/*
 * Turns each content problem into one line of text, logs it at once and keeps it, so the list can
 * be handed on later without logging anything twice.
 */
#include "engine/content/ContentReport.h"

#include "engine/core/Log.h"

namespace engine::content {

void ContentReport::Warn(std::string_view file, std::string_view path, std::string_view problem,
                         std::string_view fallback) {
    std::string line = std::string(file) + ": ";
    // With an empty path the line goes straight from file to problem, without a stray ": " between
    // them.
    if (!path.empty()) line += std::string(path) + ": ";
    line += std::string(problem) + "; using " + std::string(fallback);
    Log::Warning(line);
    warnings_.push_back(std::move(line));
}

void ContentReport::Fail(std::string_view file, std::string_view problem, std::string_view fallback) {
    std::string line = std::string(file) + ": " + std::string(problem) + "; using " + std::string(fallback);
    Log::Error(line);
    warnings_.push_back(std::move(line));
}

void ContentReport::Append(const ContentReport& other) {
    warnings_.insert(warnings_.end(), other.warnings_.begin(), other.warnings_.end());
}

} // namespace engine::content
