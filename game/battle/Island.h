#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/NeighbourGrid.h"
#include "game/battle/UnitBase.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Unit;
class God;

// One elliptical patch of ground in the sea: the roster of combatants standing on it, the
// islands reachable from it, the two anchors where the armies line up, and its own interface.
class Island : public engine::Component, public engine::AnimationEventReceiver {
  public:
    Island();
    engine::Ref<engine::GameObject> Center;
    engine::Vector2 Radius{3, 3};
    engine::Ref<engine::SpriteRenderer> islandSpriteRenderer;
    std::vector<engine::SpritePtr> islandSprites;
    engine::Ref<engine::GameObject> g1; // the player side's anchor
    engine::Ref<engine::GameObject> g2; // the enemy side's anchor
    std::vector<engine::Ref<UnitBase>> UnitsOnIsland;
    std::vector<engine::Ref<Island>> ConnectedIslands; // 0 left, 1 right
    std::vector<engine::Ref<engine::GameObject>> UI;
    engine::Ref<engine::GameObject> infoBar;
    engine::Ref<engine::GameObject> placeIndicator;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> rewardParent;
    engine::Ref<God> islandGod;

    // The start step: hides the info bar and marker, picks a ground picture, finds the god.
    void Start() override;

    void Appear();
    // Whether the main menu panel is showing (the islands idle only under it).
    static bool MainMenuShown();
    void ScreenShake();
    void ShowIslandInfo(bool aValue);
    void ShowInfoBar(bool show);

    // The player taps the go button towards ConnectedIslands[dir] (0 left, 1 right): the army
    // travels there, lines up and the fight starts.
    void ClickGo(int dir);
    // Plays the rewards shown on this island's info bar, one after another (the level's screens
    // hold them); warns when there are none. `onPaid` runs once every one has been granted.
    // Returns how many there are.
    std::size_t GiveIslandRewards(std::function<void()> onPaid = {});

    // Starts the fight on this island.
    void ComabatStart();
    // Lines up the enemy army and god before the player's army arrives.
    void SetStartPosition();
    // Gives the player's arrived soldiers their formation spots.
    void SetStartPositionPlayerUnits();
    // The player formation: assigns targets the soldiers walk to themselves.
    void PositionInRows(const std::vector<Unit*>& units, float baseYOffset, float rowHeight, float spacing,
                        engine::Vector3 godPos, int rowOffset = 0, float healerGapMultiplier = 2.0f);
    // The enemy formation: moves the soldiers there directly.
    void PositionInRowsDown(const std::vector<Unit*>& units, float baseYOffset, float rowHeight,
                            float spacing, engine::Vector3 godPos);
    // The god of the first enemy on the roster, or none.
    God* GetEnemyGod() const;

    engine::Vector2 GetRandomPointOnIsland(float aScale = 1.0f) const;
    engine::Vector2 GetCenter() const;
    bool ContainsPoint(engine::Vector2 worldPos, float scale = 1.0f) const;
    bool IsOutsidePoint(engine::Vector2 worldPos) const { return !ContainsPoint(worldPos, 1); }

    // Roster upkeep: appends once, removes keeping the order of the rest.
    void AddToRoster(UnitBase* unit);
    void RemoveFromRoster(const UnitBase* unit);
    bool RosterContains(const UnitBase* unit) const;

    // Every neighbour search walks the whole roster when set: the reference the grid is held to.
    bool literalScans = false;
    // Roster indices, ascending, of every entry that may stand within `radius` of `at` at any
    // moment of the current fixed step (a superset: test each on its live position). None, so
    // the caller walks the whole roster, outside a fixed step or with literalScans.
    const std::vector<size_t>* NearbyOnRoster(engine::Vector2 at, float radius) const;
    // The same entries in no particular order, for searches that do not need roster order or
    // sort only what they keep.
    const std::vector<size_t>* NearbyInAnyOrder(engine::Vector2 at, float radius) const;
    // Roster indices, ascending, of every entry the grid does not file (every god among them),
    // or none outside a fixed step or with literalScans.
    const std::vector<size_t>* UnfiledOnRoster() const;
    // A bit per roster index, for every entry of `team` that may stand below its full health
    // now: every soldier hurt when the grid was taken or since (Unit::TakeDamage tells the
    // grid), and every entry that is not a soldier. None outside a fixed step or with
    // literalScans. A soldier can only fall below full health by a hit: heals, regeneration,
    // cards and talents never lower the share of health it has.
    const std::vector<uint64_t>* MaybeHurtOnRoster(UnitBase::Team team) const;
    // A combatant on this roster lost health within the fixed step.
    void NoteHurt(const Unit& soldier) const;
    // What a neighbour search keeps, by roster index, for sums taken in roster order: a bit
    // per index in each of two sets, and up to three terms per index. Sized to the roster
    // when the grid is taken; a search leaves every bit clear when it is done.
    struct KeptByIndex {
        std::vector<uint64_t> first, second;
        std::vector<engine::Vector2> a, b, c;
    };
    KeptByIndex& SearchScratch() const { return neighbours_.kept_; }
    // Within a fixed step, for a roster index a search above returned: the entry as the grid
    // took it (none when it was gone then) and where it stands now. They read no weak handle
    // and walk no chain of objects, so a search over many candidates stays in a few arrays.
    UnitBase* FiledAt(size_t i) const { return neighbours_.units[i]; }
    engine::Vector2 LiveAt(size_t i) const {
        const NeighbourCache& c = neighbours_;
        return c.kept[i] ? c.at[i] : c.places[i]->position().xy();
    }
    // A soldier filed on this grid moved within the fixed step: its kept place follows.
    void NoteMoved(const Unit& soldier) const;
    // Drops the grid, so the next search takes it again (a combatant on it is destroyed).
    void ForgetNeighbours() const { neighbours_.stepTime = -1; }
    // Whether the last NearbyOnRoster returned the whole roster.
    bool LastNearbyHeldAll() const { return neighbours_.grid.LastQueryHeldAll(); }
    // Whether the island keeps an attack table this fixed step (it takes the grid if need be);
    // without one, the callers below get no answer and walk the roster.
    bool KeepsAttackTable() const;
    // The soldiers on the roster attacking `target` now, in roster order, from a table kept
    // through the fixed step; false, so the caller walks the roster, when there is no table.
    bool AttackersOf(const UnitBase* target, std::vector<Unit*>& out) const;
    // How many soldiers other than `asker` attack `target` now; -1 when there is no table.
    int CountAttackersOf(const UnitBase* target, const UnitBase* asker) const;
    // A soldier calls this whenever it starts attacking or changes target within a fixed step.
    void NoteAttack(Unit& soldier) const;

  private:
    // The grid over the roster, taken at the first search of each fixed step and again when the
    // roster changes size within it.
    struct NeighbourCache {
        NeighbourGrid grid;
        double stepTime = -1;
        size_t rosterSize = 0;
        std::vector<NeighbourGrid::Entry> entries;
        std::vector<size_t> always;
        // By roster index: the entry and its transform when the grid was taken.
        std::vector<UnitBase*> units;
        std::vector<const engine::Transform*> places;
        // Where each soldier stands, kept here through the step: a soldier moves by its own
        // walk, which tells the grid. Entries not kept (gods, who move themselves in other
        // ways) are read from their transform.
        std::vector<engine::Vector2> at;
        std::vector<unsigned char> kept;
        std::vector<uint64_t> hurt[3]; // by UnitBase::Team: a bit per roster index
        // Who attacks whom: each soldier attacking someone is listed, by roster index, under
        // its target, in roster order. The lists are taken with the grid and kept as soldiers
        // note new targets; a soldier that stopped attacking stays listed until it notes
        // again, so every entry is checked live when read.
        struct AttackList {
            const UnitBase* target = nullptr; // none: a free place in the table
            uint32_t head = kNone, tail = kNone;
        };
        static constexpr uint32_t kNone = UINT32_MAX;
        std::vector<AttackList> attackLists; // open addressing by target, a power of two long
        size_t listsUsed = 0;
        std::vector<uint32_t> listedUnder; // by roster index: the list holding it, or kNone
        std::vector<uint32_t> nextAttacker, prevAttacker;
        std::vector<Unit*> soldiers; // by roster index: the soldier filed there, or none
        bool attacksKept = false;
        KeptByIndex kept_; // scratch of SearchScratch
    };
    mutable NeighbourCache neighbours_;
    void RebuildNeighbours() const;
    // Rebuilds the cache when it belongs to an earlier fixed step; false outside a fixed step
    // or with literalScans.
    bool FreshNeighbours() const;
    // Where a soldier stands on the roster while the grid is current; past the end when it
    // is not on it.
    size_t RosterIndexOf(const Unit& soldier) const;
    // Whether the grid belongs to this fixed step and roster (it is not taken again here).
    bool NeighboursCurrent() const;
    // The attack list of `target`, made when `make` is set; none when there is none.
    NeighbourCache::AttackList* AttackListOf(const UnitBase* target, bool make) const;
    // Moves roster entry `i` to the list of `target` (none: out of every list).
    void ListAttacker(uint32_t i, const UnitBase* target) const;
    template <class Visit> void ForEachAttackerOf(const UnitBase* target, Visit visit) const;
};
