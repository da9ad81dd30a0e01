/*
 * Hands out copies of a template and takes them back, so effects can be reused instead of built
 * each time. Copies move between two lists of references: GetObject takes the one that has waited
 * longest, or makes one, and ReturnObject puts it at the end of the waiting list. The references
 * do not keep objects alive, so GetObject and ResetToStartCount first drop those whose object is
 * gone. The two PooledObject hooks switch a copy on and off as it moves.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <string>
#include <vector>

// A component that can wait in an ObjectPool: handed out active, put back inactive.
class PooledObject : public engine::Component {
  public:
    virtual void OnInitPoolObj() { gameObject().SetActive(true); }
    virtual void OnReturnedPoolObj() { gameObject().SetActive(false); }
};

// A plain pool of copies of one template whose root carries a T. It grows without limit when
// empty; ResetToStartCount trims it back.
template <class T> class ObjectPool {
  public:
    // The address of the template is kept, so the template must outlive the pool. Copies that
    // cannot be made are skipped, so the pool may start with fewer than startCount.
    ObjectPool(const engine::Template& blueprint, int startCount, engine::Transform* pivot, bool changePivot)
        : blueprint_(&blueprint), pivot_(pivot), changePivot_(changePivot), startCount_(startCount) {
        for (int i = 0; i < startCount; ++i)
            if (T* t = CreateObj()) unusedObjects_.push_back(engine::Ref<T>(t));
    }

    // A new copy, waiting inactive under the pivot.
    T* CreateObj() {
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        engine::GameObject& go = e->Instantiate(*blueprint_, pivot_);
        T* t = go.GetComponent<T>();
        if (!t) {
            engine::Log::Error("Pooled template has no pooled component: " + blueprint_->name);
            return nullptr;
        }
        ++created_;
        // A new copy is hidden through the same hook as a returned one, so an override must cope
        // with a copy that was never handed out.
        t->OnReturnedPoolObj();
        return t;
    }

    T* GetObject() {
        Prune();
        T* t = nullptr;
        if (!unusedObjects_.empty()) {
            t = unusedObjects_.front().get();
            unusedObjects_.erase(unusedObjects_.begin());
        } else {
            t = CreateObj();
        }
        // Null reaches the caller when no engine is current or the template has no T.
        if (!t) return nullptr;
        usedObjects_.push_back(engine::Ref<T>(t));
        if (changePivot_) t->transform().SetParent(nullptr, true);
        // The hook runs last, when the copy is already listed as used and has its final parent.
        t->OnInitPoolObj();
        return t;
    }

    void ReturnObject(T* obj) {
        if (!obj) return;
        // A second return is refused, or the same copy would wait twice and be handed to two
        // callers.
        if (Contains(unusedObjects_, obj)) {
            engine::Log::Error("Returned object already in unused?");
            return;
        }
        if (!Contains(usedObjects_, obj)) engine::Log::Error("Returned object does not belong to this pool?");
        obj->transform().SetParent(pivot_, true);
        obj->OnReturnedPoolObj();
        std::erase_if(usedObjects_, [obj](const engine::Ref<T>& r) { return r.get() == obj; });
        unusedObjects_.push_back(engine::Ref<T>(obj));
    }

    void ForceReturnAllObjects() {
        // Walks backwards because ReturnObject erases from this list. The inner check covers a
        // hook that returns further copies: if the list shrinks from 3 to 1 at index 2, index 1 is
        // skipped and index 0 is still handled.
        for (size_t i = usedObjects_.size(); i-- > 0;)
            if (i < usedObjects_.size()) ReturnObject(usedObjects_[i].get());
    }

    void ForceDeleteAllUsed() {
        engine::Engine* e = engine::Engine::Current();
        for (size_t i = usedObjects_.size(); i-- > 0;)
            if (T* t = usedObjects_[i].get(); t && e) e->Destroy(t->gameObject());
        usedObjects_.clear();
    }

    void ResetToStartCount() {
        Prune();
        const int total = static_cast<int>(usedObjects_.size() + unusedObjects_.size());
        if (total <= startCount_) return;
        engine::Log::Info("Too many " + blueprint_->name + " " + std::to_string(total) + " / " +
                          std::to_string(startCount_));
        // Only waiting copies are deleted, never used ones. With a start count of 5, 8 used and 4
        // waiting, the surplus is 7 but n is 4, which leaves 8.
        const int n = std::min(total - startCount_, static_cast<int>(unusedObjects_.size()));
        if (n <= 0) return;
        engine::Log::Info("Delete " + blueprint_->name + ": " + std::to_string(n));
        engine::Engine* e = engine::Engine::Current();
        for (int i = 0; i < n; ++i) {
            if (T* t = unusedObjects_.back().get(); t && e) e->Destroy(t->gameObject());
            unusedObjects_.pop_back();
        }
    }

    const std::vector<engine::Ref<T>>& unusedObjects() const { return unusedObjects_; }
    const std::vector<engine::Ref<T>>& usedObjects() const { return usedObjects_; }
    // Copies made so far: after warm-up a pool that is big enough makes none.
    int created() const { return created_; }

  private:
    static bool Contains(const std::vector<engine::Ref<T>>& list, const T* obj) {
        return std::any_of(list.begin(), list.end(),
                           [obj](const engine::Ref<T>& r) { return r.get() == obj; });
    }
    // Copies destroyed with a parent they were handed to are gone for good.
    void Prune() {
        std::erase_if(unusedObjects_, [](const engine::Ref<T>& r) { return !r; });
        std::erase_if(usedObjects_, [](const engine::Ref<T>& r) { return !r; });
    }

    const engine::Template* blueprint_;
    engine::Transform* pivot_;
    bool changePivot_;
    int startCount_;
    int created_ = 0;
    std::vector<engine::Ref<T>> unusedObjects_, usedObjects_;
};
