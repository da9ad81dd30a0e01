#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

void SortEvents(AnimatorState& s) {
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::string Where(std::string_view source, const std::string& field) {
    return std::string(source) + ": " + field;
}

// Reads an optional number; a value of the wrong type is reported and the default kept.
float Number(const nlohmann::json& o, const char* key, float fallback, std::string_view source,
             const std::string& at) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) {
        Log::Warning(Where(source, at + "." + key) + " must be a number; using " + std::to_string(fallback));
        return fallback;
    }
    return it->get<float>();
}

std::string Text(const nlohmann::json& o, const char* key, std::string_view source, const std::string& at) {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (!it->is_string()) {
        Log::Warning(Where(source, at + "." + key) + " must be text; ignored");
        return {};
    }
    return it->get<std::string>();
}

// Reads a state's "motion": an object of channel names, each a list of keys [time, value] or
// [time, value, inTangent, outTangent] over the state's normalised time.
MotionClip ReadMotion(const nlohmann::json& motion, std::string_view source, const std::string& at) {
    MotionClip clip;
    if (!motion.is_object()) {
        Log::Warning(Where(source, at) + " must be an object of curves; ignored");
        return clip;
    }
    for (auto& [name, keys] : motion.items()) {
        std::string cat = at + "." + name;
        auto channel = MotionClip::ChannelFromName(name);
        if (!channel) {
            Log::Warning(Where(source, cat) + " is not a motion channel; ignored");
            continue;
        }
        if (!keys.is_array() || keys.empty()) {
            Log::Warning(Where(source, cat) + " must be a list of keys; ignored");
            continue;
        }
        std::vector<Keyframe> frames;
        for (size_t k = 0; k < keys.size(); ++k) {
            const auto& key = keys[k];
            bool numbers = key.is_array() && (key.size() == 2 || key.size() == 4) &&
                           std::all_of(key.begin(), key.end(), [](const auto& v) { return v.is_number(); });
            if (!numbers) {
                Log::Warning(Where(source, cat + "[" + std::to_string(k) + "]") +
                             " must be [time, value] or [time, value, in, out]; key skipped");
                continue;
            }
            Keyframe f{key[0].get<float>(), key[1].get<float>(), 0, 0};
            if (key.size() == 4) {
                f.inTangent = key[2].get<float>();
                f.outTangent = key[3].get<float>();
            }
            frames.push_back(f);
        }
        if (!frames.empty()) clip.SetCurve(*channel, AnimationCurve(std::move(frames)));
    }
    return clip;
}

} // namespace

const AnimatorState* AnimatorController::defaultState() const {
    if (auto* s = FindState(defaultState_)) return s;
    return states_.empty() ? nullptr : &states_.front();
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<AnimationClipInfo> AnimatorController::clips() const {
    std::vector<AnimationClipInfo> out;
    out.reserve(states_.size());
    for (auto& s : states_)
        out.push_back({s.name, s.length});
    return out;
}

float AnimatorController::ClipLength(std::string_view state) const {
    auto* s = FindState(state);
    return s ? s->length : 0.0f;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& record,
                                                                 std::string_view source) {
    if (!record.is_object()) {
        Log::Error(std::string(source) + ": an animator controller must be an object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name_ = Text(record, "name", source, "controller");
    c->defaultState_ = Text(record, "defaultState", source, "controller");
    auto states = record.find("states");
    if (states == record.end() || !states->is_array()) {
        Log::Error(Where(source, "states") + " must be a list of states");
        return nullptr;
    }
    for (size_t i = 0; i < states->size(); ++i) {
        const auto& js = (*states)[i];
        std::string at = "states[" + std::to_string(i) + "]";
        if (!js.is_object()) {
            Log::Error(Where(source, at) + " must be an object; state skipped");
            continue;
        }
        AnimatorState s;
        s.name = Text(js, "name", source, at);
        if (s.name.empty()) {
            Log::Error(Where(source, at + ".name") + " is missing; state skipped");
            continue;
        }
        if (c->FindState(s.name)) {
            Log::Error(Where(source, at + ".name") + " repeats state '" + s.name + "'; state skipped");
            continue;
        }
        s.length = Number(js, "length", 1, source, at);
        if (s.length <= 0) {
            Log::Warning(Where(source, at + ".length") + " must be above 0; using 1");
            s.length = 1;
        }
        s.speed = Number(js, "speed", 1, source, at);
        if (auto loop = js.find("loop"); loop != js.end()) {
            if (loop->is_boolean())
                s.loop = loop->get<bool>();
            else
                Log::Warning(Where(source, at + ".loop") + " must be true or false; using false");
        }
        if (auto events = js.find("events"); events != js.end() && events->is_array()) {
            for (size_t k = 0; k < events->size(); ++k) {
                const auto& je = (*events)[k];
                std::string eat = at + ".events[" + std::to_string(k) + "]";
                AnimationEvent e;
                e.function = je.is_object() ? Text(je, "function", source, eat) : "";
                if (e.function.empty()) {
                    Log::Error(Where(source, eat + ".function") + " is missing; event skipped");
                    continue;
                }
                e.time = std::clamp(Number(je, "time", 0, source, eat), 0.0f, s.length);
                e.stringParameter = Text(je, "string", source, eat);
                e.floatParameter = Number(je, "float", 0, source, eat);
                e.intParameter = static_cast<int>(Number(je, "int", 0, source, eat));
                s.events.push_back(std::move(e));
            }
        }
        SortEvents(s);
        if (auto motion = js.find("motion"); motion != js.end())
            s.motion = ReadMotion(*motion, source, at + ".motion");
        c->states_.push_back(std::move(s));
    }
    if (c->states_.empty()) {
        Log::Error(Where(source, "states") + " holds no usable state");
        return nullptr;
    }
    if (!c->defaultState_.empty() && !c->FindState(c->defaultState_)) {
        Log::Error(Where(source, "defaultState") + " names state '" + c->defaultState_ +
                   "' that is not defined");
        c->defaultState_.clear();
    }
    if (auto transitions = record.find("transitions");
        transitions != record.end() && transitions->is_array()) {
        for (size_t i = 0; i < transitions->size(); ++i) {
            const auto& jt = (*transitions)[i];
            std::string at = "transitions[" + std::to_string(i) + "]";
            if (!jt.is_object()) continue;
            AnimatorTransition t;
            t.from = Text(jt, "from", source, at);
            if (t.from == "*" || t.from == "Any" || t.from == "AnyState") t.from.clear();
            t.to = Text(jt, "to", source, at);
            t.trigger = Text(jt, "trigger", source, at);
            if (jt.contains("exitTime")) t.exitTime = Number(jt, "exitTime", 1, source, at);
            t.duration = std::max(0.0f, Number(jt, "duration", 0, source, at));
            t.offset = Number(jt, "offset", 0, source, at);
            bool bad = false;
            for (auto [field, name] : {std::pair<const char*, std::string*>{"from", &t.from}, {"to", &t.to}})
                if ((!name->empty() || std::string(field) == "to") && !c->FindState(*name)) {
                    Log::Error(Where(source, at + "." + field) + " names state '" + *name +
                               "' that is not defined");
                    bad = true;
                }
            if (t.trigger.empty() && !t.exitTime) {
                Log::Error(Where(source, at) + " needs a trigger or an exit time");
                bad = true;
            }
            if (!bad) c->transitions_.push_back(std::move(t));
        }
    }
    return c;
}

std::vector<std::shared_ptr<AnimatorController>> AnimatorController::LoadFile(const std::string& path) {
    std::vector<std::shared_ptr<AnimatorController>> out;
    std::ifstream in(path);
    if (!in) {
        Log::Error(path + ": cannot be read");
        return out;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error(path + ": is not valid JSON");
        return out;
    }
    if (doc.is_object() && doc.contains("states")) {
        if (auto c = FromJson(doc, path)) out.push_back(c);
        return out;
    }
    if (!doc.is_object()) {
        Log::Error(path + ": must hold a controller or an object of controllers");
        return out;
    }
    for (auto& [key, value] : doc.items()) {
        auto c = FromJson(value, path + ": " + key);
        if (!c) continue;
        if (c->name_.empty()) c->name_ = key;
        out.push_back(c);
    }
    return out;
}

// ---- builder ----------------------------------------------------------------------------

AnimatorController::Builder::Builder(std::string name) : c_(std::make_shared<AnimatorController>()) {
    c_->name_ = std::move(name);
}

AnimatorController::Builder& AnimatorController::Builder::State(std::string name, float length, bool loop,
                                                                float speed) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length > 0 ? length : 1;
    s.loop = loop;
    s.speed = speed;
    c_->states_.push_back(std::move(s));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Event(float time, std::string function,
                                                                std::string stringParameter) {
    if (c_->states_.empty()) return *this;
    auto& s = c_->states_.back();
    AnimationEvent e;
    e.time = std::clamp(time, 0.0f, s.length);
    e.function = std::move(function);
    e.stringParameter = std::move(stringParameter);
    s.events.push_back(std::move(e));
    SortEvents(s);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Motion(MotionChannel channel,
                                                                 std::vector<std::array<float, 2>> keys) {
    if (c_->states_.empty()) return *this;
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (auto [t, v] : keys)
        frames.push_back({t, v, 0, 0});
    c_->states_.back().motion.SetCurve(channel, AnimationCurve(std::move(frames)));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::DefaultState(std::string name) {
    c_->defaultState_ = std::move(name);
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Transition(AnimatorTransition t) {
    c_->transitions_.push_back(std::move(t));
    return *this;
}

std::shared_ptr<AnimatorController> AnimatorController::Builder::Build() {
    return c_;
}

} // namespace engine
