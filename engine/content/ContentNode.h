#pragma once
#include "engine/content/ContentReport.h"
#include "engine/math/Vector.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

// A record that is used whole or not at all (a sound recipe, say). Its nodes report only the
// first problem found anywhere inside it, with the record's fallback in place of the field's
// default, and mark it failed so the reader drops it.
struct WholeRecord {
    std::string fallback;
    bool failed = false;
};

// One value of a content file that knows where it sits ("soldiers[0].MaxHealth" in
// "units.json"), so every problem it reports names the file and the field.
//
// The Read calls take the member they fill: a missing key leaves the member as declared, so the
// record's own initialiser is its one default; a bad value is reported with that default and
// leaves it too. A node refers into its document, which must outlive it.
class ContentNode {
  public:
    ContentNode(const nlohmann::json& value, std::string file, std::string path, ContentReport& report);

    const nlohmann::json& value() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    ContentReport& report() const { return *report_; }
    bool IsObject() const { return value_->is_object(); }
    bool IsArray() const { return value_->is_array(); }
    size_t size() const { return value_->size(); }

    // This node read as (part of) a record used whole: its problems, and those of every node
    // reached from it, go through `record`, which must outlive them.
    ContentNode Whole(WholeRecord& record) const;
    // True once a problem was found in the whole record this node belongs to.
    bool failed() const { return whole_ && whole_->failed; }

    // The path of a key below this node ("soldiers[0]" + "MaxHealth").
    std::string PathOf(std::string_view key) const;
    // Present and not null.
    bool Has(std::string_view key) const;
    // The value under a key, when present.
    std::optional<ContentNode> Child(std::string_view key) const;
    // Entry `i` of a list.
    ContentNode Item(size_t i) const;
    // The list under a key; a value that is not a list is reported with `fallback`, and so is
    // a missing one when `required`.
    std::optional<ContentNode> List(std::string_view key, bool required, std::string_view fallback) const;
    // The object under a key, reported the same way.
    std::optional<ContentNode> Object(std::string_view key, bool required, std::string_view fallback) const;

    // Reports a problem of a key below this node (or of the node itself for an empty key).
    void Warn(std::string_view key, std::string_view problem, std::string_view fallback) const;
    // Reports every key of this record that no call above asked for, nor `alsoKnown` names;
    // "notes" is the designers' comment and always known. Call it once the record is read.
    void ReportUnknown(std::initializer_list<std::string_view> alsoKnown = {}) const;

    void Read(std::string_view key, float& out, float min, float max) const;
    void Read(std::string_view key, int& out, int min, int max) const;
    void Read(std::string_view key, bool& out) const;
    // A null counts as missing.
    void Read(std::string_view key, std::string& out) const;
    // A list of names; a bad entry is reported and left out.
    void Read(std::string_view key, std::vector<std::string>& out) const;
    // [x, y].
    void Read(std::string_view key, Vector2& out) const;
    // [x, y, z].
    void Read(std::string_view key, Vector3& out) const;
    // An enum written as its whole-number value, 0 to count - 1.
    template <class E> void ReadEnum(std::string_view key, E& out, int count) const {
        int value = static_cast<int>(out);
        Read(key, value, 0, count - 1);
        out = static_cast<E>(value);
    }
    // A text when present and one; nothing otherwise (a non-text is reported).
    std::optional<std::string> OptionalString(std::string_view key) const;

    // Numbers as the messages print them (%g).
    static std::string Format(float v);
    static std::string Format(Vector2 v);
    static std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

  private:
    const nlohmann::json* Find(std::string_view key) const;
    // A node inside this one, in the same whole record.
    ContentNode Below(const nlohmann::json& value, std::string path) const;

    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
    ContentReport* report_;
    WholeRecord* whole_ = nullptr;
    // Keys asked for so far, so the ones nobody reads can be reported.
    mutable std::vector<std::string> asked_;
};

// Reads a JSON file (comments allowed). A file that cannot be read or parsed is reported as a
// failure with `fallback`, and gives nothing.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string_view fileLabel,
                                           std::string_view fallback, ContentReport& report);

} // namespace engine::content
