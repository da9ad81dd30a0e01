/*
 * Owns the objects, scenes and systems of one world and drives them frame by frame. Step advances
 * time, runs starts, fixed steps, updates, routines and rendering, and only then frees destroyed
 * objects and performs a requested scene load. Components sit in one dispatch list per hook and
 * remember their index in it; removal leaves a null hole that FlushDestroyed squeezes out later.
 * Awake and OnEnable come on activation, or when the outermost build ends, while Start waits in a
 * queue of its own.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
thread_local Engine* gCurrent = nullptr;
// Engines alive on this thread, oldest first: "current" only ever falls back to one of them.
thread_local std::vector<Engine*> gLive;
// Keeps the looks' stream apart from the game's for the same seed.
constexpr uint64_t kPresentationSeedMix = 0x6c6f6f6b73ULL;

} // namespace

Engine::Engine(std::unique_ptr<Platform> platform, uint64_t seed)
    : platform_(platform ? std::move(platform) : std::make_unique<HeadlessPlatform>()), random_(seed),
      presentationRandom_(seed ^ kPresentationSeedMix), routines_(time_) {
    gLive.push_back(this);
    gCurrent = this;
    // Index -1 marks a scene without an entry in the scene list; LoadScene refuses such an index.
    activeScene_ = std::make_unique<Scene>(*this, "Untitled", -1);
    survivorScene_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Tear down while the engine is still current, so OnDestroy hooks can reach it.
    Engine* saved = gCurrent;
    gCurrent = this;
    Unload(*activeScene_);
    Unload(*survivorScene_);
    // Prune reads the destroyed_ flag of each tracked component, so it has to run before the
    // graveyards free them.
    tracker_.Prune();
    graveyard_.clear();
    componentGraveyard_.clear();
    // Systems go after the objects, since both Unload calls above still notify them.
    systems_.clear();
    std::erase(gLive, this);
    // Destroying an engine that was not current leaves the current one in place; otherwise the
    // newest one still alive takes over, or none.
    if (saved == this)
        gCurrent = gLive.empty() ? nullptr : gLive.back();
    else
        gCurrent = saved;
}

Engine* Engine::Current() {
    return gCurrent;
}
void Engine::MakeCurrent() {
    gCurrent = this;
}

// ---- scenes ---------------------------------------------------------------------------

int Engine::AddScene(std::string name, SceneBuilder builder) {
    sceneList_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(sceneList_.size()) - 1;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the scene list");
        return;
    }
    // Only noted here: Step does the load at the end of the frame, and a later request in the same
    // frame replaces this one.
    pendingLoad_ = buildIndex;
}

void Engine::LoadScene(std::string_view name) {
    // When two scenes share a name, the one added first is loaded.
    for (size_t i = 0; i < sceneList_.size(); ++i)
        if (sceneList_[i].name == name) {
            pendingLoad_ = static_cast<int>(i);
            return;
        }
    Log::Error("Scene '" + std::string(name) + "' is not in the scene list");
}

void Engine::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the scene list");
        return;
    }
    Unload(*activeScene_);
    // Frees the old objects before the scene they point to is replaced.
    FlushDestroyed();
    activeScene_->loaded_ = false;
    activeScene_ =
        std::make_unique<Scene>(*this, sceneList_[static_cast<size_t>(buildIndex)].name, buildIndex);
    // While the scope is open, new components only queue for Awake, so the builder finishes the
    // whole scene before the first one runs.
    BuildScope scope(*this);
    sceneList_[static_cast<size_t>(buildIndex)].builder(*this, *activeScene_);
}

void Engine::Unload(Scene& scene) {
    for (auto* root : scene.GetRootGameObjects())
        DestroyImmediate(*root);
    // A copy: a load may be asked for while a phase walks the list.
    std::vector<EngineSystem*> systems = RunningSystems();
    // Systems are told once the scene's root objects have been destroyed, so they should not
    // expect to find them any more.
    for (EngineSystem* s : systems)
        s->OnSceneUnloaded(*this, scene);
}

// Each object holds its own scene pointer, so the whole subtree has to be rewritten.
void Engine::SetSceneRecursive(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    for (auto* child : go.transform().children())
        SetSceneRecursive(child->gameObject(), scene);
}

void Engine::DontDestroyOnLoad(GameObject& go) {
    // Only a whole tree can survive: the root is moved, children come with it.
    SetSceneRecursive(go.transform().root().gameObject(), *survivorScene_);
}

// ---- objects --------------------------------------------------------------------------

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    return CreateGameObjectWith<Transform>(std::move(name), parent);
}

void Engine::LearnType(Component& c) {
    // Components of one exact type share a record, so a cast answer learned through one serves the
    // others. Without a known type, type_ stays null.
    if (c.typeKey_ && !c.type_) c.type_ = &componentTypes_[c.typeKey_];
}

GameObject& Engine::CreateWithTransform(std::string name, Transform* parent,
                                        std::unique_ptr<Transform> transform) {
    // A child joins its parent's scene, so something created under a surviving object survives
    // too.
    Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
    auto owned = std::make_unique<GameObject>(*this, scene, std::move(name), std::move(transform));
    GameObject& go = *owned;
    LearnType(go.transform());
    // The slot is the object's index in objects_, which lets ReleaseGameObject find its owner
    // without a search.
    go.slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    tracker_.Added(go.transform());
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

GameObject& Engine::Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    BuildScope scope(*this);
    GameObject& go = tmpl.build(*this, parent);
    // Placed before the scope closes, so Awake already sees this position and rotation.
    go.transform().set_position(position);
    go.transform().set_rotation(rotation);
    return go;
}

GameObject& Engine::Instantiate(const Template& tmpl, Transform* parent) {
    BuildScope scope(*this);
    return tmpl.build(*this, parent);
}

void Engine::Destroy(GameObject& go, float delay) {
    if (go.destroyed_) return;
    // The flag counts at once, whatever the delay: Activate refuses the object from here on. At
    // time 5 a delay of 2 makes the entry due at 7, and a negative delay counts as 0.
    go.destroyPending_ = true;
    destroyQueue_.push_back({Ref<GameObject>(go), {}, time_.time() + std::max(0.0f, delay)});
}

void Engine::Destroy(Component& component, float delay) {
    if (component.destroyed_) return;
    if (&component == &component.gameObject().transform()) {
        Log::Error("A transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    component.destroyPending_ = true;
    destroyQueue_.push_back({{}, Ref<Component>(component), time_.time() + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(GameObject& go) {
    if (go.destroyed_) return;
    // Set before any hook runs, so a hook that destroys this object again returns at the check
    // above.
    go.destroyed_ = true;
    go.destroyPending_ = true;
    for (auto& c : go.components_) {
        if (c->enableDelivered_) {
            c->enableDelivered_ = false;
            c->OnDisable();
        }
        c->StopAllRoutines();
    }
    // Every component has been disabled before the first OnDestroy, and one that never woke gets
    // none.
    for (auto& c : go.components_)
        if (c->awoken_ && c.get() != go.transform_) c->OnDestroy();
    // Children follow once this object's own hooks are done, so a parent's OnDestroy still finds
    // them alive.
    auto children = go.transform().children();
    for (auto* child : children)
        DestroyImmediate(child->gameObject());
    go.transform().DetachFromParent();
    ReleaseGameObject(go);
}

void Engine::ReleaseGameObject(GameObject& go) {
    for (auto& c : go.components_) {
        c->destroyed_ = true;
        c->token_.reset();
        RemoveFromDispatch(*c);
    }
    go.token_.reset();
    // The memory goes at the end of the frame: the caller may still be running inside it.
    graveyard_.push_back(std::move(objects_[go.slot_]));
    // The slot now holds null instead of being erased, which keeps the slot_ of every other object
    // right until FlushDestroyed compacts the list.
    ++objectHoles_;
}

void Engine::DestroyImmediate(Component& c) {
    if (c.destroyed_) return;
    GameObject& go = c.gameObject();
    // Unlike the queued Destroy, which refuses a transform, this takes the whole object with it.
    if (&c == go.transform_) {
        DestroyImmediate(go);
        return;
    }
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
    }
    c.StopAllRoutines();
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    c.token_.reset();
    RemoveFromDispatch(c);
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end()) {
        // One of the component's own methods may be the caller, so its memory is kept until the
        // next flush. Erasing the entry keeps the order of the remaining components.
        componentGraveyard_.push_back(std::move(*it));
        go.components_.erase(it);
    }
}

GameObject* Engine::Find(std::string_view name) const {
    // Among objects of the same name the earliest created wins, because compaction keeps the order
    // of objects_.
    for (auto& go : objects_)
        if (go && !go->destroyed_ && go->activeInHierarchy_ && go->name() == name) return go.get();
    return nullptr;
}

std::vector<GameObject*> Engine::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& go : objects_)
        if (go && !go->destroyed_ && (includeInactive || go->activeInHierarchy_)) out.push_back(go.get());
    return out;
}

size_t Engine::objectCount() const {
    // With 100 slots and 7 holes this gives 93.
    return objects_.size() - objectHoles_;
}

// ---- lifecycle ------------------------------------------------------------------------

void Engine::RemoveFromDispatch(Component& c) {
    for (size_t hook = 0; hook < dispatch_.size(); ++hook) {
        auto& list = dispatch_[hook];
        // kNoSlot is the largest size_t, so a component that is not in this list fails the test as
        // well.
        if (c.dispatchIndex_[hook] < list.items.size()) {
            list.items[c.dispatchIndex_[hook]] = nullptr;
            c.dispatchIndex_[hook] = Component::kNoSlot;
            ++list.holes;
        }
    }
}

void Engine::OnComponentAttached(Component& c) {
    LearnType(c);
    tracker_.Added(c);
    for (size_t hook = 0; hook < dispatch_.size(); ++hook) {
        // Bit positions follow the Hook enum: a hooks_ of 0b010 enters the Update list alone.
        if (!(c.hooks_ & (1u << hook))) continue;
        c.dispatchIndex_[hook] = dispatch_[hook].items.size();
        dispatch_[hook].items.push_back(&c);
    }
    // The dispatch entry made above does no harm while Awake is pending, as Dispatch skips
    // components that have not started.
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(c);
        return;
    }
    if (c.gameObject().activeInHierarchy()) Activate(c);
}

void Engine::Activate(Component& c) {
    // Something on its way out gets no lifecycle start.
    if (c.destroyed_ || c.destroyPending_ || c.gameObject().destroyPending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or deactivated its object, and then OnEnable must
        // not follow.
        if (c.destroyed_ || !c.gameObject().activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enableDelivered_) {
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching OnDisable through Deactivate.
        c.enableDelivered_ = true;
        c.OnEnable();
        if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(c);
        }
    }
}

void Engine::Deactivate(Component& c) {
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
    }
}

void Engine::EndBuild() {
    // Inner builds only count down; the outermost one delivers the queued activations.
    if (--buildDepth_ > 0) return;
    // The lists trade places, so both keep their room and a build allocates nothing for them;
    // a build nested in an Awake finds the spare list taken and uses a fresh one.
    auto pending = std::move(awakeSpare_);
    pending.swap(pendingAwake_);
    // A component may be queued twice, by attachment and by its object becoming active; the flags
    // checked in Activate make the second entry do nothing.
    for (auto& ref : pending)
        if (auto* c = ref.get(); c && c->gameObject().activeInHierarchy()) Activate(*c);
    pending.clear();
    awakeSpare_ = std::move(pending);
}

void Engine::OnEnabledChanged(Component& c) {
    // Before the first Awake, or on an inactive object, the change just stays in enabled_, which
    // Activate reads later.
    if (!c.gameObject().activeInHierarchy() || !c.awoken_) return;
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Engine::OnActiveChanged(GameObject& go) {
    Transform* parent = go.transform().parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActive(go, parent ? parent->gameObject().activeInHierarchy() : true, 0);
}

void Engine::RefreshActive(GameObject& go, bool parentActive, size_t siblingHint) {
    bool now = parentActive && go.activeSelf_;
    bool was = go.activeInHierarchy_;
    // Stored before the hooks below run, since Activate and StartRoutine both consult it.
    go.activeInHierarchy_ = now;
    go.transform().NoteActiveInParent(siblingHint);
    if (now != was && !go.destroyed_) {
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component& c = *go.components_[i];
            if (&c == go.transform_) continue;
            if (now) {
                if (buildDepth_ > 0)
                    pendingAwake_.emplace_back(c);
                else
                    Activate(c);
            } else {
                Deactivate(c);
                // Routines stop only when the object goes inactive; disabling the component alone
                // goes through OnEnabledChanged and leaves them running.
                c.StopAllRoutines();
            }
        }
    }
    auto children = go.transform().children();
    // Children are visited even if this object did not change; each compares its own old and new
    // state, so an unchanged one gets no hooks.
    for (size_t i = 0; i < children.size(); ++i)
        RefreshActive(children[i]->gameObject(), now, i);
}

void Engine::StopRoutinesOf(Component& c) {
    c.StopAllRoutines();
}

void Engine::RunPendingStarts() {
    // A Start may create components whose own starts land in startQueue_, so the loop repeats
    // until none are left.
    while (!startQueue_.empty()) {
        auto queue = std::move(startSpare_);
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled while waiting loses its entry, but with startQueued_ clear
            // again the next Activate queues a new one.
            if (c->started_ || !c->enableDelivered_) continue;
            c->started_ = true;
            c->Start();
        }
        queue.clear();
        startSpare_ = std::move(queue);
    }
}

// ---- systems --------------------------------------------------------------------------

void Engine::AddSystem(TypeKey key, std::unique_ptr<EngineSystem> system) {
    // A second system under the same key takes over the lookup, while the first stays in systems_
    // and keeps running.
    systemIndex_[key] = system.get();
    systems_.push_back(std::move(system));
    systemsChanged_ = true;
}

const std::vector<EngineSystem*>& Engine::RunningSystems() {
    // order() is read only during this rebuild, so a system that changes its order later keeps its
    // place until another is added.
    if (systemsChanged_) {
        systemsChanged_ = false;
        running_.clear();
        for (auto& s : systems_)
            running_.push_back(s.get());
        // Stable, so systems of equal order run in the order they were added.
        std::stable_sort(running_.begin(), running_.end(), [](const EngineSystem* a, const EngineSystem* b) {
            return a->order() < b->order();
        });
    }
    return running_;
}

// ---- the loop -------------------------------------------------------------------------

template <class Call> void Engine::Dispatch(Component::Hook hook, Call call) {
    // By index and up to the size at the start: a hook may attach components (they wait for
    // the next pass) or destroy some (their slots read null).
    auto& items = dispatch_[hook].items;
    // Both flags are read right before the call, so a component disabled by an earlier one in the
    // same pass is skipped.
    for (size_t i = 0, n = items.size(); i < n; ++i)
        if (Component* c = items[i]; c && c->started_ && c->enableDelivered_) call(*c);
}

void Engine::Step() {
    // Restored at the end, so one engine can be stepped from within another's frame.
    Engine* saved = gCurrent;
    gCurrent = this;

    time_.BeginFrame(platform_->BeginFrame(*this));
    for (EngineSystem* system : RunningSystems())
        system->OnFrameStart(*this);
    RunPendingStarts();

    // Runs no times, once or several times a frame, depending on the time that has built up.
    while (time_.FixedStepDue()) {
        time_.BeginFixedStep();
        // What the step before made (an arrow, a meteorite) starts on this one, whatever the
        // frame rate, and its waits count fixed steps.
        RunPendingStarts();
        for (EngineSystem* system : RunningSystems())
            system->OnFixedStep(*this);
        Dispatch(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        routines_.RunFixedStep();
        time_.EndFixedStep();
    }

    // Fixed steps may have attached components, and these need their Start before this frame's
    // Update.
    RunPendingStarts();
    Dispatch(Component::kUpdateHook, [](Component& c) { c.Update(); });
    routines_.RunFrame();
    for (EngineSystem* system : RunningSystems())
        system->OnUpdate(*this);
    Dispatch(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    for (EngineSystem* system : RunningSystems())
        system->OnLateUpdate(*this);
    for (EngineSystem* system : RunningSystems())
        system->OnRender(*this);
    platform_->EndFrame(*this);
    routines_.RunEndOfFrame();

    FlushDestroyed();
    if (pendingLoad_) {
        int index = *pendingLoad_;
        // Cleared before loading, so a LoadScene called while the new scene is built is kept for
        // the next frame.
        pendingLoad_.reset();
        LoadSceneNow(index);
    }
    gCurrent = saved;
}

void Engine::FlushDestroyed() {
    if (!destroyQueue_.empty()) {
        // Spare lists trade places with the queue, so a frame with destroys allocates nothing.
        auto later = std::move(destroyLaterSpare_);
        auto queue = std::move(destroySpare_);
        queue.swap(destroyQueue_);
        for (auto& d : queue) {
            // The small allowance lets a destroy that is due right now run despite rounding.
            if (d.at > time_.time() + 1e-9) {
                later.push_back(d);
                continue;
            }
            // An entry names an object or a component, not both. One queued twice is still
            // destroyed once, as DestroyImmediate ignores what is already destroyed.
            if (auto* go = d.object.get()) DestroyImmediate(*go);
            if (auto* c = d.component.get()) DestroyImmediate(*c);
        }
        // Destroys requested by OnDestroy hooks run next frame, after those kept for later.
        later.insert(later.end(), destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.swap(later);
        later.clear();
        queue.clear();
        destroyLaterSpare_ = std::move(later);
        destroySpare_ = std::move(queue);
    }
    if (!graveyard_.empty() || !componentGraveyard_.empty()) tracker_.Prune();
    graveyard_.clear();
    componentGraveyard_.clear();
    // Holes are skipped where the lists are read, so squeezing them out can wait until they
    // are a quarter of a list: a destroy per frame then costs no walk over every object.
    for (size_t hook = 0; hook < dispatch_.size(); ++hook) {
        auto& list = dispatch_[hook];
        // In a list of 100, 25 holes are left alone and 26 are squeezed out.
        if (list.holes * 4 <= list.items.size()) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.items.size(); ++r) {
            if (!list.items[r]) continue;
            // The stored index must move with the entry, or RemoveFromDispatch would later blank
            // another component's place.
            list.items[r]->dispatchIndex_[hook] = w;
            list.items[w++] = list.items[r];
        }
        list.items.resize(w);
        list.holes = 0;
    }
    if (objectHoles_ * 4 > objects_.size()) {
        size_t w = 0;
        for (size_t r = 0; r < objects_.size(); ++r) {
            if (!objects_[r]) continue;
            // Survivors keep their relative order, so tracker lists sorted by slot stay sorted.
            objects_[r]->slot_ = w;
            objects_[w++] = std::move(objects_[r]);
        }
        objects_.resize(w);
        objectHoles_ = 0;
    }
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested(); ++i)
        Step();
}

void Engine::RunSeconds(float seconds) {
    // The slack prevents an extra frame when the summed frame times fall just short of the target
    // through rounding.
    double end = time_.realtimeSinceStartup() + seconds - 1e-6;
    while (time_.realtimeSinceStartup() < end && !quitRequested())
        Step();
}

} // namespace engine
