#pragma once
#include "engine/core/ComponentTracker.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Builds the contents of a scene when it is loaded.
using SceneBuilder = std::function<void(Engine&, Scene&)>;

// The running world: scenes and their objects, clocks, routines, resources, systems and the
// frame loop. One frame: input, fixed steps, starts, Update, routines, systems (tweens,
// animators), LateUpdate, drawing, end-of-frame routines, deferred destruction, scene load.
class Engine {
  public:
    explicit Engine(std::unique_ptr<Platform> platform = nullptr, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that class-level lookups (singletons, helpers) work against: the most
    // recently constructed one that is still alive, unless another was made current. When the
    // current one goes, the newest engine still alive takes over (or none).
    static Engine* Current();
    void MakeCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    // Draws for floating texts only (their sizes and tilts): their own stream, seeded from the run's
    // seed, so how much is shown never changes what happens in the game.
    Random& presentationRandom() { return presentationRandom_; }
    Resources& resources() { return resources_; }
    RoutineScheduler& routines() { return routines_; }
    Platform& platform() { return *platform_; }
    bool isPlaying() const { return playing_; }
    void set_isPlaying(bool p) { playing_ = p; }

    // Scenes, in build order.
    int AddScene(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(sceneList_.size()); }
    // Replaces the active scene at the end of this frame (survivors stay).
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Replaces the active scene now. Not for use from inside a component callback.
    void LoadSceneNow(int buildIndex);
    Scene& activeScene() { return *activeScene_; }
    Scene& survivorScene() { return *survivorScene_; }
    void DontDestroyOnLoad(GameObject& go);

    // Objects.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Creates with a transform of the given type (a RectTransform for interface objects).
    template <class T> GameObject& CreateGameObjectWith(std::string name, Transform* parent = nullptr) {
        auto transform = std::make_unique<T>();
        transform->typeKey_ = TypeKeyOf<T>();
        return CreateWithTransform(std::move(name), parent, std::move(transform));
    }
    GameObject& CreateWithTransform(std::string name, Transform* parent,
                                    std::unique_ptr<Transform> transform);
    GameObject& Instantiate(const Template& tmpl, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Destruction happens at the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(GameObject& go, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    // Destroys now: callbacks run and references read as gone at once.
    void DestroyImmediate(GameObject& go);
    void DestroyImmediate(Component& component);

    // The first T on an active object (any object with includeInactive), in creation order.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : Tracked<T>())
            if (Visible(*c, includeInactive)) return c->template As<T>();
        return nullptr;
    }
    // Every T on active objects (on any object with includeInactive), in creation order of
    // the objects, then in order on each object.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same, into a list the caller keeps (it is cleared first), so a pass every frame
    // allocates nothing.
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : Tracked<T>())
            if (Visible(*c, includeInactive)) out.push_back(c->template As<T>());
    }
    // The first active object with this name.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
    size_t objectCount() const;

    // A build scope defers creation steps until the whole tree is assembled, so builders can
    // set fields after AddComponent and Awake still sees them.
    class BuildScope {
      public:
        explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& engine_;
    };

    // Systems: one of each type, created on first use.
    template <class S> S& GetSystem() {
        const TypeKey key = TypeKeyOf<S>();
        auto it = systemIndex_.find(key);
        if (it != systemIndex_.end()) return static_cast<S&>(*it->second);
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddSystem(key, std::move(owned));
        return ref;
    }
    template <class S> S* FindSystem() const {
        auto it = systemIndex_.find(TypeKeyOf<S>());
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // The loop.
    void Step();
    void RunFrames(int frames);
    // Runs frames until this much real (unscaled) time has passed.
    void RunSeconds(float seconds);
    void Quit() { quitRequested_ = true; }
    // Game frames played for each frame shown (the battle speed: 1, 2 or 4). A window draws
    // only the last of them; every one is the same frame a 1x run makes. Headless shows none.
    int framesPerShownFrame() const { return framesPerShownFrame_; }
    void set_framesPerShownFrame(int frames) { framesPerShownFrame_ = frames < 1 ? 1 : frames; }
    bool quitRequested() const { return quitRequested_ || platform_->QuitRequested(); }

    // Component plumbing, used by GameObject and Component.
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& go);
    void OnEnabledChanged(Component& c);
    void StopRoutinesOf(Component& c);

  private:
    template <class T> const std::vector<Component*>& Tracked() const {
        return tracker_.Of(
            TypeKeyOf<T>(), [](Component& c) { return c.template As<T>() != nullptr; }, objects_);
    }
    static bool Visible(const Component& c, bool includeInactive) {
        const GameObject& go = c.gameObject();
        return !c.destroyed_ && !go.destroyed_ && (includeInactive || go.activeInHierarchy_);
    }
    void EndBuild();
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RefreshActive(GameObject& go, bool parentActive, size_t siblingHint);
    void RunPendingStarts();
    void FlushDestroyed();
    void Unload(Scene& scene);
    void AddSystem(TypeKey key, std::unique_ptr<EngineSystem> system);
    // The systems in running order, as fixed at the start of a phase.
    const std::vector<EngineSystem*>& RunningSystems();
    void ReleaseGameObject(GameObject& go);
    void SetSceneRecursive(GameObject& go, Scene& scene);
    void LearnType(Component& c);

    std::unique_ptr<Platform> platform_;
    Time time_;
    Random random_;
    Random presentationRandom_;
    Resources resources_;
    RoutineScheduler routines_;
    bool playing_ = true;
    bool quitRequested_ = false;
    int framesPerShownFrame_ = 1;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> sceneList_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> survivorScene_;
    std::optional<int> pendingLoad_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // The lists the type lookups read, kept as components come and go.
    mutable ComponentTracker tracker_;
    // Per hook, the components whose type overrides it, in the order they were attached.
    struct DispatchList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    std::array<DispatchList, Component::kHookCount> dispatch_;
    void RemoveFromDispatch(Component& c);
    template <class Call> void Dispatch(Component::Hook hook, Call call);
    size_t objectHoles_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> pendingAwake_;
    int buildDepth_ = 0;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    // Emptied lists kept for reuse by the queues above.
    std::vector<PendingDestroy> destroySpare_, destroyLaterSpare_;
    std::vector<Ref<Component>> startSpare_, awakeSpare_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // By the address of a per-type variable: hashing a pointer is far cheaper than a type's name.
    std::unordered_map<TypeKey, EngineSystem*> systemIndex_;
    // Node-based, so the records stay put while components point at them.
    std::unordered_map<TypeKey, ComponentType> componentTypes_;
    // A system made during a phase joins at the next phase, so none runs twice in one.
    std::vector<EngineSystem*> running_;
    bool systemsChanged_ = false;
};

} // namespace engine
