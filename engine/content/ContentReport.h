#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

// The problems found while reading content. Every line has one form,
// "FILE: PATH: PROBLEM; using DEFAULT", is logged at warning level when added and kept, so a
// loader can hand the whole list back.
class ContentReport {
  public:
    // Adds "file: path: problem; using fallback".
    void Warn(std::string_view file, std::string_view path, std::string_view problem,
              std::string_view fallback);
    // A file that cannot be used at all: "file: problem; using fallback", logged as an error.
    void Fail(std::string_view file, std::string_view problem, std::string_view fallback);

    // Takes in the lines of another report, which were logged already.
    void Append(const ContentReport& other);

    const std::vector<std::string>& warnings() const { return warnings_; }
    int count() const { return static_cast<int>(warnings_.size()); }
    bool clean() const { return warnings_.empty(); }

  private:
    std::vector<std::string> warnings_;
};

} // namespace engine::content
