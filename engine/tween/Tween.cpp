/*
 * Builds tweens, hands them to an engine's tween system and gives callers a handle to shape, stop
 * or combine them. The factories that animate an object wrap a getter and a setter in a node and
 * tie it to that object; Register then stamps the creation time and passes the node on. Copies of
 * a handle share the node, so a setter called on one affects them all, and setters on an empty
 * handle do nothing. A sequence is itself a node that places other tweens on its own timeline.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineMemory.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {
namespace {

// Nodes live in the running engine's recycler: a fight makes a few with every hit.
template <class N, class... Args> std::shared_ptr<N> NewNode(Args&&... args) {
    return std::allocate_shared<N>(RecyclingAllocator<N>(), std::forward<Args>(args)...);
}

template <class T> T LerpAny(T a, T b, float t) {
    // t is not clamped, so curves that overshoot carry the value past a or b.
    return a + (b - a) * t;
}

// A negative duration becomes 0, which ends a finite tween as soon as its delay is over. hasTarget
// is stored beside the reference so that a destroyed target can be told from no target at all.
template <class T>
std::shared_ptr<TweenNode> MakeNode(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                                    Object* target) {
    auto node = NewNode<ValueNode<T>>(std::move(get), std::move(set), end, LerpAny<T>);
    node->duration = std::max(0.0f, duration);
    if (target) {
        node->target = Ref<Object>(target);
        node->hasTarget = true;
    }
    return node;
}

Engine* EngineOf(Component& c) {
    return &c.engine();
}

// The tween system of the engine the object lives in (the running one for other objects).
TweenSystem* SystemOf(const Object& target) {
    Engine* e = nullptr;
    if (auto* c = dynamic_cast<const Component*>(&target))
        e = &c->engine();
    else if (auto* go = dynamic_cast<const GameObject*>(&target))
        e = &go->engine();
    else
        e = Engine::Current();
    return e ? e->FindSystem<TweenSystem>() : nullptr;
}

} // namespace

// A null engine means the running one. If there is none, the node is marked dead: the caller still
// gets a handle, but Goto and Kill do nothing with it.
void Tween::Register(const std::shared_ptr<TweenNode>& node, Engine* engine) {
    if (!engine) engine = Engine::Current();
    if (!engine) {
        Log::Error("A tween was made with no running engine; it will not play");
        node->alive = false;
        return;
    }
    node->createdTime = engine->time().preciseTime();
    engine->GetSystem<TweenSystem>().Add(node, engine->time().frameCount());
}

Tween Tween::Move(Transform& t, Vector3 end, float duration) {
    // The accessors keep a raw pointer. Passing the same object as the target is what lets
    // TargetGone report that the pointer must no longer be used.
    Transform* p = &t;
    auto n = MakeNode<Vector3>([p] { return p->position(); }, [p](Vector3 v) { p->set_position(v); }, end,
                               duration, p);
    Register(n, EngineOf(t));
    return Tween(n);
}

Tween Tween::LocalMove(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    auto n = MakeNode<Vector3>([p] { return p->localPosition(); },
                               [p](Vector3 v) { p->set_localPosition(v); }, end, duration, p);
    Register(n, EngineOf(t));
    return Tween(n);
}

Tween Tween::Rotate(Transform& t, Vector3 endEuler, float duration) {
    Transform* p = &t;
    // Each angle is interpolated by itself, not along the shortest arc: a start of 350 and an end
    // of 10 pass through 180.
    auto n = MakeNode<Vector3>([p] { return p->eulerAngles(); }, [p](Vector3 e) { p->set_eulerAngles(e); },
                               endEuler, duration, p);
    Register(n, EngineOf(t));
    return Tween(n);
}

Tween Tween::LocalRotate(Transform& t, Vector3 endEuler, float duration) {
    Transform* p = &t;
    auto n = MakeNode<Vector3>([p] { return p->localEulerAngles(); },
                               [p](Vector3 e) { p->set_localEulerAngles(e); }, endEuler, duration, p);
    Register(n, EngineOf(t));
    return Tween(n);
}

Tween Tween::Scale(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    auto n = MakeNode<Vector3>([p] { return p->localScale(); }, [p](Vector3 s) { p->set_localScale(s); }, end,
                               duration, p);
    Register(n, EngineOf(t));
    return Tween(n);
}

Tween Tween::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vector3(end, end, end), duration);
}

Tween Tween::Tint(SpriteRenderer& r, Color end, float duration) {
    SpriteRenderer* p = &r;
    auto n = MakeNode<Color>([p] { return p->color; }, [p](Color c) { p->color = c; }, end, duration, p);
    Register(n, EngineOf(r));
    return Tween(n);
}

Tween Tween::Tint(Graphic& g, Color end, float duration) {
    Graphic* p = &g;
    auto n = MakeNode<Color>([p] { return p->color; }, [p](Color c) { p->color = c; }, end, duration, p);
    Register(n, EngineOf(g));
    return Tween(n);
}

// Touches alpha alone, so other code may change the colour channels during the fade. A Tint on the
// same renderer writes alpha too, and the two would overwrite each other.
Tween Tween::Fade(SpriteRenderer& r, float alpha, float duration) {
    SpriteRenderer* p = &r;
    auto n =
        MakeNode<float>([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration, p);
    Register(n, EngineOf(r));
    return Tween(n);
}

Tween Tween::Fade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    auto n =
        MakeNode<float>([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration, p);
    Register(n, EngineOf(g));
    return Tween(n);
}

// No object is tied here, so the tween does not notice when whatever the accessors capture goes
// away; SetTarget adds that tie.
Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    auto n = MakeNode<float>(std::move(get), std::move(set), end, duration, nullptr);
    Register(n, nullptr);
    return Tween(n);
}

Tween Tween::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    auto n = MakeNode<Vector2>(std::move(get), std::move(set), end, duration, nullptr);
    Register(n, nullptr);
    return Tween(n);
}

Tween Tween::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    auto n = MakeNode<Vector3>(std::move(get), std::move(set), end, duration, nullptr);
    Register(n, nullptr);
    return Tween(n);
}

Tween Tween::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    auto n = MakeNode<Color>(std::move(get), std::move(set), end, duration, nullptr);
    Register(n, nullptr);
    return Tween(n);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto n = NewNode<ValueNode<float>>(nullptr, std::move(onValue), to, LerpAny<float>);
    n->SetFrom(from);
    n->duration = std::max(0.0f, duration);
    Register(n, nullptr);
    return Tween(n);
}

// The wait is the node's delay and the call is its completion callback. A plain Kill drops the
// call, a Kill with completion runs it early, and a later OnComplete replaces it.
Tween Tween::DelayedCall(float seconds, std::function<void()> call) {
    auto n = NewNode<ValueNode<float>>(nullptr, nullptr, 0.0f, LerpAny<float>);
    n->delay = std::max(0.0f, seconds);
    n->onComplete = std::move(call);
    Register(n, nullptr);
    return Tween(n);
}

Sequence Tween::NewSequence() {
    auto n = NewNode<SequenceNode>();
    Register(n, nullptr);
    return Sequence(n);
}

int Tween::KillTweensOf(const Object& target, bool complete) {
    auto* system = SystemOf(target);
    return system ? system->KillTweensOf(target, complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    auto* system = SystemOf(target);
    return system && system->IsTweening(target);
}

// ---- shaping ----------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (node_) {
        node_->ease = ease;
        // Eased prefers a curve whenever one is set, so an old one has to go or the new ease would
        // have no effect.
        node_->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (node_) node_->curve = curve;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (node_) node_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (node_) {
        // A negative count is stored as -1 and 0 is raised to 1, so -5 becomes -1 and 3 stays 3.
        node_->loops = loops < 0 ? -1 : std::max(loops, 1);
        node_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (node_) node_->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetFixedStep(bool fixedStep) {
    if (node_) node_->fixedStep = fixedStep;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (node_) node_->relative = relative;
    return *this;
}

// Replaces an earlier tie: a Move given another target is checked against that object from then
// on, not against its transform.
Tween& Tween::SetTarget(Object& target) {
    if (node_) {
        node_->target = Ref<Object>(&target);
        node_->hasTarget = true;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> f) {
    if (node_) node_->onStart = std::move(f);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> f) {
    if (node_) node_->onUpdate = std::move(f);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> f) {
    if (node_) node_->onComplete = std::move(f);
    return *this;
}

// ---- control ----------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (!node_ || !node_->alive) return;
    // Completion comes first, while the node is alive, because Complete returns at once on a dead
    // node. It is skipped for a destroyed target, whose setter must not run.
    if (complete && !node_->TargetGone()) node_->Complete();
    TweenSystem::Finish(*node_);
}

void Tween::Pause() {
    if (node_) node_->paused = true;
}

void Tween::Play() {
    if (node_) node_->paused = false;
}

// A nested tween is over once any sequence around it is dead. Reaching its own end is not enough,
// as Goto leaves it alive and the sequence can rewind it for another round.
bool Tween::IsActive() const {
    if (!node_ || !node_->alive) return false;
    for (TweenNode* p = node_->parent; p; p = p->parent)
        if (!p->alive) return false;
    return true;
}

bool Tween::IsPlaying() const {
    // Reads this node's own pause flag, not that of an enclosing sequence.
    return IsActive() && !node_->paused;
}

float Tween::Duration() const {
    return node_ ? static_cast<float>(node_->duration) : 0.0f;
}

float Tween::Elapsed() const {
    return node_ ? static_cast<float>(node_->elapsed) : 0.0f;
}

// ---- sequences --------------------------------------------------------------------------

bool Sequence::Adopt(const Tween& t) {
    auto& n = t.node();
    if (!seq_ || !n) return false;
    if (n.get() == seq_.get() || n->nested || n->started || !n->alive) {
        Log::Error("A tween that is running, finished or already in a sequence cannot join a sequence");
        return false;
    }
    return true;
}

Sequence& Sequence::Append(const Tween& t) {
    if (!Adopt(t)) return *this;
    // Saved before Add grows the duration, so that Join can find it. With a duration of 2, a 0.5 s
    // tween runs from 2 to 2.5; a 1 s Join then also starts at 2 and stretches the sequence to 3.
    seq_->lastStart = seq_->duration;
    // The tween's length is read at this moment, so its delay, loops and duration should be
    // settled before it is added.
    seq_->Add(seq_->duration, t.node());
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (!Adopt(t)) return *this;
    seq_->Add(seq_->lastStart, t.node());
    return *this;
}

// Leaves lastStart alone, so a following Join still lines up with the last appended item. A
// negative time becomes 0.
Sequence& Sequence::Insert(float at, const Tween& t) {
    if (!Adopt(t)) return *this;
    seq_->Add(std::max(0.0f, at), t.node());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (seq_) {
        seq_->duration += std::max(0.0f, seconds);
        // A Join after a pause starts where the pause ends.
        seq_->lastStart = seq_->duration;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    // The call sits at the current end and adds no length, so the next Append starts at the same
    // time but comes after it in order.
    if (seq_) seq_->AddCall(seq_->duration, std::move(call));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> call) {
    if (seq_) seq_->AddCall(std::max(0.0f, at), std::move(call));
    return *this;
}

} // namespace engine
