/*
 * Writes and reads a replay as text with one JSON object to a line: a header, then events in frame
 * order, then an optional end. Parse hands the first line with content to ReadHeader and later
 * ones to ReadEvent, which fill the same ReplayFile. The first problem stops the reading and comes
 * back as a message with its line number. The writers return single lines and leave joining them
 * to the caller.
 */
#include "game/devtools/ReplayFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;

// These names are the "type" values ReadEvent compares against. A new kind needs a case here and
// in EventLine, and a branch in ReadEvent.
const char* KindName(ReplayFile::Event::Kind k) {
    switch (k) {
    case ReplayFile::Event::Kind::Tap:
        return "tap";
    case ReplayFile::Event::Kind::Key:
        return "key";
    case ReplayFile::Event::Kind::Level:
        return "level";
    case ReplayFile::Event::Kind::Check:
        return "check";
    }
    return "tap";
}

// A field of a line, or a message saying why it is not there.
template <class T> bool Field(const json& j, const char* name, T& out, std::string& error) {
    auto it = j.find(name);
    if (it == j.end()) {
        error = std::string("no \"") + name + "\"";
        return false;
    }
    // get throws when the JSON value cannot become a T, such as a string where a number belongs.
    // The exception ends here and turns into a message.
    try {
        out = it->template get<T>();
    } catch (const json::exception&) {
        error = std::string("\"") + name + "\" has the wrong type";
        return false;
    }
    return true;
}

bool ReadHeader(const json& j, ReplayFile& f, std::string& error) {
    std::string type;
    // Replaces whatever Field reported, so a missing, mistyped or different "type" gives the same
    // message.
    if (!Field(j, "type", type, error) || type != "header") {
        error = "the first line is not the header";
        return false;
    }
    if (!Field(j, "seed", f.seed, error)) return false;
    // Options may be left out as a whole or one by one; the fields then keep the defaults of
    // ReplayFile. One that is present must have the right type.
    json options = json::object();
    if (j.contains("options") && !Field(j, "options", options, error)) return false;
    if (options.contains("content") && !Field(options, "content", f.content, error)) return false;
    if (options.contains("odds") && !Field(options, "odds", f.odds, error)) return false;
    json save = json::array();
    // Field accepts a value of any kind when asked for json, so the list check is separate. With
    // "save": 5 it leaves error empty and the message is set below.
    if (!Field(j, "save", save, error) || !save.is_array()) {
        if (error.empty()) error = "\"save\" is not a list";
        return false;
    }
    for (const auto& v : save) {
        engine::StoreEntry e;
        if (!v.is_object() || !Field(v, "key", e.key, error) || !Field(v, "type", e.type, error) ||
            !Field(v, "value", e.value, error)) {
            error = "a saved value: " + (error.empty() ? std::string("not an object") : error);
            return false;
        }
        // Type names are checked while reading, so a bad one is reported with its line and not
        // when the values are put to use.
        if (!engine::StoreTypeFromName(e.type)) {
            error = "a saved value of an unknown type \"" + e.type + "\"";
            return false;
        }
        f.save.push_back(std::move(e));
    }
    return true;
}

bool ReadEvent(const json& j, ReplayFile& f, std::string& error) {
    std::string type;
    int frame = 0;
    if (!Field(j, "type", type, error) || !Field(j, "frame", frame, error)) return false;
    if (frame < 0) {
        error = "a negative frame";
        return false;
    }
    // Lines may share a frame but not go back: 10, 10, 12 is accepted, while 9 after 10 is
    // refused. The first event is compared with 0.
    const int last = f.events.empty() ? 0 : f.events.back().frame;
    if (f.endFrame) {
        error = "a line after the end";
        return false;
    }
    if (frame < last) {
        error = "frame " + std::to_string(frame) + " comes after frame " + std::to_string(last);
        return false;
    }
    if (type == "end") {
        // The end is kept in its own fields, not in events. Once set, it makes the check above
        // refuse further lines.
        f.endFrame = frame;
        // The hash is optional when reading, although EndLine always writes it.
        if (j.contains("stateHash")) {
            uint64_t hash = 0;
            if (!Field(j, "stateHash", hash, error)) return false;
            f.endStateHash = hash;
        }
        return true;
    }
    ReplayFile::Event e;
    e.frame = frame;
    if (type == "tap") {
        e.kind = ReplayFile::Event::Kind::Tap;
        if (!Field(j, "path", e.target, error)) return false;
    } else if (type == "key") {
        e.kind = ReplayFile::Event::Kind::Key;
        if (!Field(j, "key", e.target, error)) return false;
    } else if (type == "level") {
        e.kind = ReplayFile::Event::Kind::Level;
        if (!Field(j, "level", e.level, error) || !Field(j, "result", e.result, error) ||
            !Field(j, "stateHash", e.stateHash, error))
            return false;
    } else if (type == "check") {
        e.kind = ReplayFile::Event::Kind::Check;
        if (!Field(j, "stateHash", e.stateHash, error)) return false;
    } else {
        // An unknown type is an error, not skipped, so a replay is not accepted with a step
        // missing.
        error = "an unknown line type \"" + type + "\"";
        return false;
    }
    f.events.push_back(std::move(e));
    return true;
}

} // namespace

std::string ReplayFile::HeaderLine() const {
    json values = json::array();
    // A braced list of pairs that each begin with a string becomes a JSON object, so each entry
    // turns into an object with three fields.
    for (const auto& e : save)
        values.push_back({{"key", e.key}, {"type", e.type}, {"value", e.value}});
    // dump without an indent keeps the object on one line and escapes line breaks inside strings,
    // which Parse needs because it reads line by line.
    return json{{"type", "header"},
                {"seed", seed},
                {"options", {{"content", content}, {"odds", odds}}},
                {"save", values}}
        .dump();
}

std::string ReplayFile::EventLine(const Event& e) {
    // ordered_json keeps the order of insertion, so lines start with type and frame, followed by
    // the fields of their kind.
    json j{{"type", KindName(e.kind)}, {"frame", e.frame}};
    switch (e.kind) {
    case Event::Kind::Tap:
        j["path"] = e.target;
        break;
    case Event::Kind::Key:
        j["key"] = e.target;
        break;
    case Event::Kind::Level:
        j["level"] = e.level;
        j["result"] = e.result;
        j["stateHash"] = e.stateHash;
        break;
    case Event::Kind::Check:
        j["stateHash"] = e.stateHash;
        break;
    }
    return j.dump();
}

std::string ReplayFile::EndLine(int frame, uint64_t stateHash) {
    return json{{"type", "end"}, {"frame", frame}, {"stateHash", stateHash}}.dump();
}

std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, std::string& error) {
    ReplayFile f;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in a message matches the line in a
        // text editor.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, bad JSON gives a discarded value, which is tested below.
        const json j = json::parse(line, nullptr, false);
        std::string problem;
        if (j.is_discarded() || !j.is_object())
            problem = "not a JSON object";
        else if (!header)
            header = ReadHeader(j, f, problem);
        else
            ReadEvent(j, f, problem);
        // The message alone decides whether to stop, and ReadEvent's result is not looked at. Both
        // readers must therefore set it whenever they return false.
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
    }
    // Reached with empty or blank text; a wrong first line has already returned above.
    if (!header) {
        error = "no header line";
        return std::nullopt;
    }
    // An end line is not required: a recording that breaks off after a whole line still parses,
    // with endFrame unset.
    return f;
}

std::optional<ReplayFile> ReplayFile::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The message leaves out the path, so a caller that reports it has to add the name.
        error = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}
