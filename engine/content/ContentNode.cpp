/*
 * Reads typed fields out of a JSON value and reports problems with the file and the full path of
 * the field. A field that is absent or wrong leaves the caller's value as it was, so callers set
 * defaults first. Lookups by key go through Find, which notes each key asked for; ReportUnknown
 * compares the record with that list and so must run after the reads. Nodes made through Whole,
 * and those below them, share one failure flag. A node only points to its JSON value and report,
 * which must outlive it.
 */
#include "engine/content/ContentNode.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine::content {

using nlohmann::json;

ContentNode::ContentNode(const json& value, std::string file, std::string path, ContentReport& report)
    : value_(&value), file_(std::move(file)), path_(std::move(path)), report_(&report) {}

ContentNode ContentNode::Whole(WholeRecord& record) const {
    // Built afresh, so the new node has its own list of asked keys: fields read through the
    // original count as unknown here. The record is held by pointer and must outlive the node.
    ContentNode node(*value_, file_, path_, *report_);
    node.whole_ = &record;
    return node;
}

ContentNode ContentNode::Below(const json& value, std::string path) const {
    ContentNode node(value, file_, std::move(path), *report_);
    // Passing the record on is what lets a problem deep inside fail the whole of it.
    node.whole_ = whole_;
    return node;
}

std::string ContentNode::PathOf(std::string_view key) const {
    if (key.empty()) return path_;
    if (path_.empty()) return std::string(key);
    return path_ + "." + std::string(key);
}

const json* ContentNode::Find(std::string_view key) const {
    if (!value_->is_object()) return nullptr;
    // Noted before the lookup and even when the field is absent, once per key. This is why a const
    // read changes the node.
    if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) asked_.emplace_back(key);
    auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

bool ContentNode::Has(std::string_view key) const {
    const json* v = Find(key);
    // An explicit null counts as not there, whereas Child would still return a node for it.
    return v && !v->is_null();
}

std::optional<ContentNode> ContentNode::Child(std::string_view key) const {
    if (const json* v = Find(key)) return Below(*v, PathOf(key));
    return std::nullopt;
}

ContentNode ContentNode::Item(size_t i) const {
    // The value must be a list and `i` within it, as neither is checked. The path becomes, for
    // example, "layers[2]".
    return Below((*value_)[i], path_ + "[" + std::to_string(i) + "]");
}

std::optional<ContentNode> ContentNode::List(std::string_view key, bool required,
                                             std::string_view fallback) const {
    // An absent list is a problem only when required, but a value of the wrong type is reported
    // either way.
    const json* v = Find(key);
    if (!v) {
        if (required) Warn(key, "missing list", fallback);
        return std::nullopt;
    }
    if (!v->is_array()) {
        Warn(key, "expected a list", fallback);
        return std::nullopt;
    }
    return Below(*v, PathOf(key));
}

std::optional<ContentNode> ContentNode::Object(std::string_view key, bool required,
                                               std::string_view fallback) const {
    const json* v = Find(key);
    if (!v) {
        if (required) Warn(key, "missing record", fallback);
        return std::nullopt;
    }
    if (!v->is_object()) {
        Warn(key, "expected a record", fallback);
        return std::nullopt;
    }
    return Below(*v, PathOf(key));
}

void ContentNode::Warn(std::string_view key, std::string_view problem, std::string_view fallback) const {
    if (whole_) {
        // The record is dropped at its first problem; what follows would only repeat it.
        if (whole_->failed) return;
        whole_->failed = true;
        // Whatever the caller would have fallen back to no longer applies, since the entire record
        // is given up.
        fallback = whole_->fallback;
    }
    report_->Warn(file_, PathOf(key), problem, fallback);
}

void ContentNode::ReportUnknown(std::initializer_list<std::string_view> alsoKnown) const {
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        const std::string& key = it.key();
        // "notes" is accepted in every record without being read. `alsoKnown` is for fields that
        // are handled without asking this node.
        if (key == "notes" || std::find(asked_.begin(), asked_.end(), key) != asked_.end() ||
            std::find(alsoKnown.begin(), alsoKnown.end(), key) != alsoKnown.end())
            continue;
        // In a node made by Whole this goes through the same Warn, so an unknown field fails the
        // record instead of being ignored.
        Warn(key, "unknown field", "nothing (ignored)");
    }
}

void ContentNode::Read(std::string_view key, float& out, float min, float max) const {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) {
        Warn(key, "expected a number", Format(out));
        return;
    }
    const float value = v->get<float>();
    // Both limits are allowed values. The comparison is made after narrowing to float, on the very
    // number that would be stored.
    if (value < min || value > max) {
        Warn(key, "must lie in [" + Format(min) + ", " + Format(max) + "]", Format(out));
        return;
    }
    out = value;
}

void ContentNode::Read(std::string_view key, int& out, int min, int max) const {
    const json* v = Find(key);
    if (!v) return;
    // 3.0 is refused, as JSON keeps it as a floating-point number. The limits are checked as long
    // long, so 5000000000 is reported instead of being cut down to an int.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
        Warn(key, "expected a whole number in [" + std::to_string(min) + ", " + std::to_string(max) + "]",
             std::to_string(out));
        return;
    }
    out = v->get<int>();
}

void ContentNode::Read(std::string_view key, bool& out) const {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) {
        Warn(key, "expected true or false", out ? "true" : "false");
        return;
    }
    out = v->get<bool>();
}

void ContentNode::Read(std::string_view key, std::string& out) const {
    const json* v = Find(key);
    // For texts a null means the same as leaving the field out; the number and list readers report
    // it.
    if (!v || v->is_null()) return;
    if (!v->is_string()) {
        Warn(key, "expected a text", Quote(out));
        return;
    }
    out = v->get<std::string>();
}

// Unlike the Read for texts, this lets the caller tell an absent field from an empty text.
std::optional<std::string> ContentNode::OptionalString(std::string_view key) const {
    const json* v = Find(key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string()) {
        Warn(key, "expected a text", "none");
        return std::nullopt;
    }
    return v->get<std::string>();
}

void ContentNode::Read(std::string_view key, std::vector<std::string>& out) const {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) {
        Warn(key, "expected a list of names", "none");
        return;
    }
    // The list replaces the names already there, so an empty list clears them.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        // A bad item is left out and reported by its index, and the others are kept, so positions
        // in `out` may differ from those in the file.
        if ((*v)[i].is_string())
            out.push_back((*v)[i].get<std::string>());
        else
            Warn(std::string(key) + "[" + std::to_string(i) + "]", "expected a name", "none");
    }
}

void ContentNode::Read(std::string_view key, Vector2& out) const {
    const json* v = Find(key);
    if (!v) return;
    // Everything is checked before the assignment, so `out` is never half changed. The size test
    // comes before the items are touched.
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        Warn(key, "expected [x, y]", Format(out));
        return;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

void ContentNode::Read(std::string_view key, Vector3& out) const {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number()) {
        Warn(key, "expected [x, y, z]",
             "[" + Format(out.x) + ", " + Format(out.y) + ", " + Format(out.z) + "]");
        return;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

std::string ContentNode::Format(float v) {
    char buf[32];
    // %g drops trailing zeros, so a message shows 0.5 and not 0.500000. Six significant digits fit
    // the buffer with room to spare.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string ContentNode::Format(Vector2 v) {
    return "[" + Format(v.x) + ", " + Format(v.y) + "]";
}

std::optional<json> ReadJsonFile(const std::string& path, std::string_view fileLabel,
                                 std::string_view fallback, ContentReport& report) {
    std::ifstream in(path);
    if (!in) {
        report.Fail(fileLabel, "cannot read " + path, fallback);
        return std::nullopt;
    }
    try {
        // The arguments after the stream are no callback, exceptions on, and comments allowed in
        // the file.
        return json::parse(in, nullptr, true, true);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ...": the place
        // and the reason are what a designer needs. A number too large for a double (1e999)
        // comes as an out_of_range error.
        std::string reason = e.what();
        // Cuts the library's bracketed error code from the front; a message without one is kept
        // whole.
        if (const size_t at = reason.find("] "); at != std::string::npos) reason.erase(0, at + 2);
        report.Fail(fileLabel, "not valid JSON (" + path + "): " + reason, fallback);
        return std::nullopt;
    }
}

} // namespace engine::content
