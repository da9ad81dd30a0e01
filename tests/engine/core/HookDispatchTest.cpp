/*
 * Checks which components receive FixedUpdate, Update and LateUpdate, and in what order. Small
 * component types append their object's name and the hook to a shared list. The tests clear that
 * list right before each step they compare, so it holds the calls of one frame only.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class LateOnly : public engine::Component {
  public:
    explicit LateOnly(Calls& c) : calls(c) {}
    void LateUpdate() override { calls.push_back(name() + ".late"); }
    Calls& calls;
};
// The override is hidden from the outside; it must still be called.
class Hidden : public engine::Component {
  public:
    explicit Hidden(Calls& c) : calls(c) {}

  protected:
    void Update() override { calls.push_back(name() + ".update"); }
    void FixedUpdate() override { calls.push_back(name() + ".fixed"); }

  private:
    Calls& calls;
};
// Inherits its overrides from a base.
class Every : public engine::Component {
  public:
    explicit Every(Calls& c) : calls(c) {}
    void FixedUpdate() override { calls.push_back(name() + ".fixed"); }
    void Update() override { calls.push_back(name() + ".update"); }
    void LateUpdate() override { calls.push_back(name() + ".late"); }
    Calls& calls;
};
// Declares no hook itself, so a check that looked only at the most derived class would miss all
// three.
class EveryChild : public Every {
  public:
    using Every::Every;
};
class Idle : public engine::Component {};

} // namespace

TEST(HookDispatch, EachHookReachesTheComponentsThatOverrideItInAttachOrder) {
    engine::Engine e;
    Calls calls;
    e.CreateGameObject("a").AddComponent<EveryChild>(calls);
    e.CreateGameObject("b").AddComponent<Idle>();
    e.CreateGameObject("c").AddComponent<LateOnly>(calls);
    e.CreateGameObject("d").AddComponent<Hidden>(calls);
    auto& late = e.CreateGameObject("e");
    late.AddComponent<Every>(calls);
    // One fixed step per frame.
    e.time().set_fixedDeltaTime(static_cast<float>(engine::HeadlessPlatform::kFrameSeconds));
    // The components' first frame; its calls are dropped so that an ordinary frame is compared.
    e.Step();
    calls.clear();
    e.Step();
    // Calls are grouped by hook, not by object: the last FixedUpdate comes before the first
    // Update. "b" overrides nothing and is absent, and "c" appears in the late group alone.
    EXPECT_EQ(calls, (Calls{"a.fixed", "d.fixed", "e.fixed", "a.update", "d.update", "e.update", "a.late",
                            "c.late", "e.late"}));

    // A destroyed component leaves every list; the others keep their order.
    e.DestroyImmediate(late);
    e.CreateGameObject("f").AddComponent<LateOnly>(calls);
    e.Step();
    calls.clear();
    e.Step();
    EXPECT_EQ(calls, (Calls{"a.fixed", "d.fixed", "a.update", "d.update", "a.late", "c.late", "f.late"}));
}

TEST(HookDispatch, DestroyingOnePerFrameLeavesExactlyTheRestInOrder) {
    engine::Engine e;
    e.time().set_fixedDeltaTime(static_cast<float>(engine::HeadlessPlatform::kFrameSeconds));
    Calls calls;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 12; ++i) {
        objects.push_back(&e.CreateGameObject(std::to_string(i)));
        objects.back()->AddComponent<LateOnly>(calls);
    }
    e.Step();
    // Out of order, so holes open at the front, middle and back.
    const std::vector<int> order{5, 0, 11, 6, 1, 10, 7, 2, 9, 3, 8};
    // The order above names eleven of these twelve, so "4" is the one that survives.
    std::vector<int> alive{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int victim : order) {
        e.Destroy(*objects[static_cast<size_t>(victim)]);
        // Destruction waits for the end of this frame, so the victim may still be called in it.
        // The list is cleared afterwards and the next step is compared.
        e.Step();
        std::erase(alive, victim);
        Calls want;
        for (int i : alive)
            want.push_back(std::to_string(i) + ".late");
        calls.clear();
        e.Step();
        EXPECT_EQ(calls, want) << "after destroying " << victim;
        // The object count, the type search and the name search must all have dropped the victim.
        // After "5" goes first, eleven objects and eleven components remain.
        EXPECT_EQ(e.objectCount(), alive.size());
        EXPECT_EQ(e.FindObjectsOfType<LateOnly>().size(), alive.size());
        EXPECT_EQ(e.Find(std::to_string(victim)), nullptr);
    }
    ASSERT_NE(e.Find("4"), nullptr);
}
