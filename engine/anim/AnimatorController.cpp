/*
 * Builds animator controllers from JSON or through Builder, and answers lookups on them. Reading
 * goes on past bad parts: a warning is reported and the part is skipped or given a default, while
 * a record without a usable state gives no controller. States are read first, because the default
 * state and the transitions are checked against their names. LinkTransitions then turns the names
 * in transitions into indices, and must run again whenever states or transitions change.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/content/ContentNode.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The animator walks events in list order, so this sets the order of calls within a round. The
// stable sort keeps events of equal time as they were written.
void SortEvents(AnimatorState& s) {
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

using content::ContentNode;

// Passed to Read as both limits for numbers whose range is left open or settled here after
// reading.
constexpr float kAnyNumber = std::numeric_limits<float>::max();

// Reads a state's "motion": an object of channel names, each a list of keys [time, value] or
// [time, value, inTangent, outTangent] over the state's normalised time.
MotionClip ReadMotion(const ContentNode& motion) {
    MotionClip clip;
    if (!motion.IsObject()) {
        motion.Warn("", "expected an object of curves", "no motion");
        return clip;
    }
    for (auto& [name, keys] : motion.value().items()) {
        auto channel = MotionClip::ChannelFromName(name);
        if (!channel) {
            motion.Warn(name, "not a motion channel", "nothing (ignored)");
            continue;
        }
        if (!keys.is_array() || keys.empty()) {
            motion.Warn(name, "expected a list of keys", "nothing (ignored)");
            continue;
        }
        std::vector<Keyframe> frames;
        for (size_t k = 0; k < keys.size(); ++k) {
            const auto& key = keys[k];
            // The shape is checked first because get<float> throws on a value that is not a
            // number. Two or four numbers pass; three do not, as a lone tangent has no meaning
            // here.
            bool numbers = key.is_array() && (key.size() == 2 || key.size() == 4) &&
                           std::all_of(key.begin(), key.end(), [](const auto& v) { return v.is_number(); });
            if (!numbers) {
                motion.Warn(name + "[" + std::to_string(k) + "]",
                            "expected [time, value] or [time, value, in, out]", "nothing (key skipped)");
                continue;
            }
            Keyframe f{key[0].get<float>(), key[1].get<float>(), 0, 0};
            if (key.size() == 4) {
                f.inTangent = key[2].get<float>();
                f.outTangent = key[3].get<float>();
            }
            frames.push_back(f);
        }
        // A channel whose keys were all skipped gets no curve, rather than an empty one.
        if (!frames.empty()) clip.SetCurve(*channel, AnimationCurve(std::move(frames)));
    }
    return clip;
}

// Needs the state's final length, since the event's time is held within it: time 5 in a 2 second
// state becomes 2. Beyond the end, a one-shot state would not reach the event.
std::optional<AnimationEvent> ReadEvent(const ContentNode& je, float length) {
    AnimationEvent e;
    je.Read("function", e.function);
    if (e.function.empty()) {
        je.Warn("function", "missing", "nothing (event skipped)");
        return std::nullopt;
    }
    je.Read("time", e.time, -kAnyNumber, kAnyNumber);
    e.time = std::clamp(e.time, 0.0f, length);
    je.Read("string", e.stringParameter);
    je.Read("float", e.floatParameter, -kAnyNumber, kAnyNumber);
    float number = 0;
    je.Read("int", number, -kAnyNumber, kAnyNumber);
    // The number is read as a float and its fraction is cut off, so 2.9 becomes 2.
    e.intParameter = static_cast<int>(number);
    je.ReportUnknown();
    return e;
}

std::optional<AnimatorState> ReadState(const ContentNode& js) {
    AnimatorState s;
    js.Read("name", s.name);
    if (s.name.empty()) {
        js.Warn("name", "missing", "nothing (state skipped)");
        return std::nullopt;
    }
    s.length = 1;
    js.Read("length", s.length, -kAnyNumber, kAnyNumber);
    // The animator divides by the length to get normalised time, so it must stay above 0. This is
    // settled before the events are read, because they are clamped to it.
    if (s.length <= 0) {
        js.Warn("length", "must be above 0", "1");
        s.length = 1;
    }
    js.Read("speed", s.speed, -kAnyNumber, kAnyNumber);
    js.Read("loop", s.loop);
    if (auto events = js.Child("events"); events && events->IsArray())
        for (size_t k = 0; k < events->size(); ++k) {
            ContentNode je = events->Item(k);
            if (!je.IsObject()) {
                je.Warn("function", "missing", "nothing (event skipped)");
                continue;
            }
            if (auto e = ReadEvent(je, s.length)) s.events.push_back(std::move(*e));
        }
    SortEvents(s);
    if (auto motion = js.Child("motion")) s.motion = ReadMotion(*motion);
    js.ReportUnknown();
    return s;
}

} // namespace

// An empty or unknown default name falls back to the first state; the result is null when there
// are no states.
const AnimatorState* AnimatorController::defaultState() const {
    if (auto* s = FindState(defaultState_)) return s;
    return states_.empty() ? nullptr : &states_.front();
}

// Returns the first match. The pointer leads into states_, so it holds until that list changes or
// the controller is destroyed.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// An index past the links gives two nulls. Pointers are made from this object's own states_ on
// each call, not stored.
AnimatorController::TransitionStates AnimatorController::transitionStates(size_t i) const {
    if (i >= transitionLinks_.size()) return {};
    auto state = [this](int index) { return index < 0 ? nullptr : &states_[static_cast<size_t>(index)]; };
    return {state(transitionLinks_[i][0]), state(transitionLinks_[i][1])};
}

// Fills one pair per transition, at the same position as in transitions_. With the states idle and
// run, a transition from any state to run becomes {-1, 1}. An unknown source also gives -1, so
// callers tell the two apart by whether the transition's from is empty.
void AnimatorController::LinkTransitions() {
    auto index = [this](const std::string& name) {
        const AnimatorState* s = FindState(name);
        return s ? static_cast<int>(s - states_.data()) : -1;
    };
    transitionLinks_.clear();
    transitionLinks_.reserve(transitions_.size());
    for (const AnimatorTransition& t : transitions_)
        transitionLinks_.push_back({t.from.empty() ? -1 : index(t.from), index(t.to)});
}

std::vector<AnimationClipInfo> AnimatorController::clips() const {
    std::vector<AnimationClipInfo> out;
    out.reserve(states_.size());
    for (auto& s : states_)
        out.push_back({s.name, s.length});
    return out;
}

// Lengths are kept above 0, so a result of 0 means that the state was not found.
float AnimatorController::ClipLength(std::string_view state) const {
    auto* s = FindState(state);
    return s ? s->length : 0.0f;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& record,
                                                                 std::string_view source) {
    content::ContentReport report;
    return FromJson(ContentNode(record, std::string(source), "", report));
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const ContentNode& record) {
    if (!record.IsObject()) {
        record.Warn("", "expected a record", "no controller");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    record.Read("name", c->name_);
    record.Read("defaultState", c->defaultState_);
    auto states = record.List("states", true, "no controller");
    if (!states) return nullptr;
    for (size_t i = 0; i < states->size(); ++i) {
        ContentNode js = states->Item(i);
        if (!js.IsObject()) {
            js.Warn("", "expected a record", "nothing (state skipped)");
            continue;
        }
        auto s = ReadState(js);
        if (!s) continue;
        // The first state of a name wins, so a name in a transition has one meaning.
        if (c->FindState(s->name)) {
            js.Warn("name", "repeats state " + ContentNode::Quote(s->name), "nothing (state skipped)");
            continue;
        }
        c->states_.push_back(std::move(*s));
    }
    if (c->states_.empty()) {
        record.Warn("states", "holds no usable state", "no controller");
        return nullptr;
    }
    // An empty default is accepted without a warning. An unknown one is cleared, which makes
    // defaultState() choose the first state.
    if (!c->defaultState_.empty() && !c->FindState(c->defaultState_)) {
        record.Warn("defaultState", "unknown state " + ContentNode::Quote(c->defaultState_),
                    "the first state");
        c->defaultState_.clear();
    }
    if (auto transitions = record.Child("transitions"); transitions && transitions->IsArray())
        for (size_t i = 0; i < transitions->size(); ++i) {
            ContentNode jt = transitions->Item(i);
            if (!jt.IsObject()) continue;
            if (auto t = c->ReadTransition(jt)) c->transitions_.push_back(std::move(*t));
        }
    c->LinkTransitions();
    // "extends" names the controller a record was merged onto; it is read before this.
    record.ReportUnknown({"extends"});
    return c;
}

// Checks names against states_, so the states must be complete before this is called. Problems are
// collected in bad instead of returning at the first, so that one load reports them all.
std::optional<AnimatorTransition> AnimatorController::ReadTransition(const ContentNode& jt) const {
    AnimatorTransition t;
    jt.Read("from", t.from);
    if (t.from == "*" || t.from == "Any" || t.from == "AnyState") t.from.clear();
    jt.Read("to", t.to);
    jt.Read("trigger", t.trigger);
    // Presence matters: without the field, exitTime stays empty and does not hold the transition
    // back, while a value of 1 would make it wait for the state's end.
    if (jt.value().contains("exitTime")) {
        float exit = 1;
        jt.Read("exitTime", exit, -kAnyNumber, kAnyNumber);
        t.exitTime = exit;
    }
    jt.Read("duration", t.duration, -kAnyNumber, kAnyNumber);
    t.duration = std::max(0.0f, t.duration);
    jt.Read("offset", t.offset, -kAnyNumber, kAnyNumber);
    jt.ReportUnknown();
    bool bad = false;
    // An empty source is allowed and means any state, but a destination must name a known one.
    for (auto [field, name] : {std::pair<const char*, const std::string*>{"from", &t.from}, {"to", &t.to}})
        if ((!name->empty() || std::string(field) == "to") && !FindState(*name)) {
            jt.Warn(field, "unknown state " + ContentNode::Quote(*name), "nothing (transition skipped)");
            bad = true;
        }
    // With neither condition, the transition would be taken as soon as its source state was
    // advanced.
    if (t.trigger.empty() && !t.exitTime) {
        jt.Warn("", "needs a trigger or an exit time", "nothing (transition skipped)");
        bad = true;
    }
    if (bad) return std::nullopt;
    return t;
}

std::vector<std::shared_ptr<AnimatorController>> AnimatorController::LoadFile(const std::string& path) {
    std::vector<std::shared_ptr<AnimatorController>> out;
    content::ContentReport report;
    auto doc = content::ReadJsonFile(path, path, "no controllers", report);
    if (!doc) return out;
    const ContentNode root(*doc, path, "", report);
    // A top-level "states" field marks the file as a single record, so a file of several
    // controllers cannot use that word as a key.
    if (doc->is_object() && doc->contains("states")) {
        if (auto c = FromJson(root)) out.push_back(c);
        return out;
    }
    if (!doc->is_object()) {
        root.Warn("", "must hold a controller or an object of controllers", "no controllers");
        return out;
    }
    for (auto& [key, value] : doc->items()) {
        auto c = FromJson(ContentNode(value, path, key, report));
        if (!c) continue;
        // The key is a fallback; a name given inside the record wins.
        if (c->name_.empty()) c->name_ = key;
        out.push_back(c);
    }
    return out;
}

// ---- builder ----------------------------------------------------------------------------

AnimatorController::Builder::Builder(std::string name) : c_(std::make_shared<AnimatorController>()) {
    c_->name_ = std::move(name);
}

// A length that is not above 0 becomes 1. Repeated names are not refused here, and lookups find
// the one added first. Linking again lets a transition added earlier find a state added now.
AnimatorController::Builder& AnimatorController::Builder::State(std::string name, float length, bool loop,
                                                                float speed) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length > 0 ? length : 1;
    s.loop = loop;
    s.speed = speed;
    c_->states_.push_back(std::move(s));
    c_->LinkTransitions();
    return *this;
}

// Does nothing before the first State call. Sorting after each addition lets events be given in
// any order.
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

// The name is not checked, so it may be set before its state is added.
AnimatorController::Builder& AnimatorController::Builder::DefaultState(std::string name) {
    c_->defaultState_ = std::move(name);
    return *this;
}

// Unlike ReadTransition, this takes the transition unchecked. One with an unknown destination
// stays in the list, and the animator passes over it until a state of that name is added.
AnimatorController::Builder& AnimatorController::Builder::Transition(AnimatorTransition t) {
    c_->transitions_.push_back(std::move(t));
    c_->LinkTransitions();
    return *this;
}

// Hands out the controller being built, not a copy. Further calls on this builder would change it,
// and State may move the states that an animator points at, so finish building first.
std::shared_ptr<AnimatorController> AnimatorController::Builder::Build() {
    return c_;
}

} // namespace engine
