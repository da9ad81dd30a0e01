/*
 * Runs one battle island: it keeps the roster of combatants standing there, lines them up before a
 * fight, starts the fight, and passes travel and rewards on to the game manager and the level's
 * screens. Most of the code serves a table of neighbours, attackers and possibly hurt units, keyed
 * by roster index. The first query in a fixed step builds that table, and the Note calls keep it
 * up to date as soldiers move, attack or get hurt within the step. Outside a fixed step, or with
 * literalScans on, the queries give null, false or -1, and the caller has to walk the roster
 * itself.
 */
#include "game/battle/Island.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/battle/AnimatorStates.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Unit.h"
#include "game/data/PlayerData.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/SoundManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

using engine::Vector2;
using engine::Vector3;
using Class = Enums::UnitClassType;

Island::Island() {
    // The island's rise out of the sea ends with a thud the camera feels.
    RegisterAnimationEvent("ScreenShake", [this] { ScreenShake(); });
}

// Hides the bar, marker and info, picks a random sprite and looks up the animator. The idle
// animation is started only while the main menu is shown.
void Island::Start() {
    if (auto* bar = infoBar.get()) bar->SetActive(false);
    if (auto* r = islandSpriteRenderer.get(); r && !islandSprites.empty())
        r->sprite = islandSprites[static_cast<size_t>(
            engine().random().Range(0, static_cast<int>(islandSprites.size())))];
    if (auto* marker = placeIndicator.get()) marker->SetActive(false);
    ShowIslandInfo(false);
    anim = GetComponent<engine::Animator>();
    if (auto* a = anim.get(); a && MainMenuShown()) a->Play(animator_states::IslandIdle);
    rewardParent = transform().Find("Pivot/Canvas/IslandRewards");
    // Cleared before the search, so a roster without a god leaves none; with several gods the
    // first in roster order is taken.
    islandGod.reset();
    for (auto& ref : UnitsOnIsland)
        if (auto* u = ref.get(); u && u->AsGod()) {
            islandGod = u->AsGod();
            break;
        }
}

namespace {

// The level's screens, when the level has a flow controller that was handed them.
LevelScreens* Screens() {
    // Null without a game manager, so callers test the result before using it.
    return GameManager::HasInstance() ? GameManager::Instance()->Screens() : nullptr;
}

} // namespace

bool Island::MainMenuShown() {
    auto* s = Screens();
    return s && s->MainMenuShown();
}

void Island::Appear() {
    gameObject().SetActive(true);
    if (auto* a = GetComponent<engine::Animator>()) a->Play(animator_states::IslandAppear, 0.0f);
}

void Island::ShowIslandInfo(bool aValue) {
    for (auto& ui : UI)
        if (auto* go = ui.get()) go->SetActive(aValue);
}

void Island::ShowInfoBar(bool show) {
    if (auto* bar = infoBar.get()) bar->SetActive(show);
}

void Island::ScreenShake() {
    FeedbackManager::CameraShake2D(0.25f, 0.2f, 3);
    Haptics::Play(HapticPreset::HeavyImpact);
}

// ---- geometry -------------------------------------------------------------------------------

Vector2 Island::GetCenter() const {
    if (auto* c = Center.get()) return c->transform().position().xy();
    return transform().position().xy();
}

// Stretches a random point of the unit circle by the two radii, which gives a point in the
// island's ellipse. With Radius (4, 2) and a scale of 0.5, the circle point (1, 0) lands 2 to the
// right of the centre.
Vector2 Island::GetRandomPointOnIsland(float aScale) const {
    Vector2 c = GetCenter();
    Vector2 p = engine().random().insideUnitCircle();
    return {c.x + p.x * Radius.x * aScale, c.y + p.y * Radius.y * aScale};
}

// Tests against the ellipse of the scaled radii, its edge included. With Radius (4, 2) an offset
// of (2, 1) gives 0.25 + 0.25 and is inside, while (4, 1) gives 1 + 0.25 and is outside.
bool Island::ContainsPoint(Vector2 worldPos, float scale) const {
    Vector2 c = GetCenter();
    float dx = worldPos.x - c.x, dy = worldPos.y - c.y;
    // The floor keeps a zero radius from dividing by zero.
    float ax = std::max(Radius.x * scale, 0.0001f), ay = std::max(Radius.y * scale, 0.0001f);
    return dx * dx / (ax * ax) + dy * dy / (ay * ay) <= 1;
}

// ---- roster ---------------------------------------------------------------------------------

void Island::AddToRoster(UnitBase* unit) {
    // A unit is listed once at most: a soldier remembers a single roster index, and the table
    // assumes one entry for each unit.
    if (unit && !RosterContains(unit)) {
        UnitsOnIsland.emplace_back(unit);
        ForgetNeighbours();
    }
}

void Island::RemoveFromRoster(const UnitBase* unit) {
    // The grid files entries by roster index: one leaving and another arriving within a step
    // keep the size but move the indices.
    ForgetNeighbours();
    // Every matching entry goes, and a null unit removes the entries that resolve to null.
    std::erase_if(UnitsOnIsland, [unit](const engine::Ref<UnitBase>& r) { return r.get() == unit; });
}

bool Island::RosterContains(const UnitBase* unit) const {
    return std::any_of(UnitsOnIsland.begin(), UnitsOnIsland.end(),
                       [unit](auto& r) { return r.get() == unit; });
}

// The farthest a soldier can walk in one fixed step: its speed eases towards the wanted speed of
// its state, so it never exceeds the larger of the two (a little more for rounding).
static float LargestStepOf(const Unit& s, float dt) {
    float wanted = std::fabs(s.MoveSpeed) * 1.2f;
    if (s._state == Enums::UnitState::Forming) wanted = std::fabs(s.MoveSpeed) * 7;
    if (s._state == Enums::UnitState::MovingToIsland) wanted = std::max(wanted, 8.0f);
    // The present speed counts because a soldier slowing down still covers more ground than its
    // state asks for. At a present speed of 14 with 2.4 wanted, a step of 0.02 gives 14 * 0.02 *
    // 1.01, about 0.28.
    return std::max(std::fabs(s.currentSpeed), wanted) * dt * 1.01f;
}

namespace {

// Where a target's list would sit in a table of `size` places (a power of two).
size_t HomeOf(const UnitBase* target, size_t size) {
    // Pointers share their low bits through alignment, so the key is multiplied and higher bits
    // are taken to spread the targets. The mask stands in for a modulo only because the size is a
    // power of two.
    auto key = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(target));
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
}

} // namespace

// Takes the whole table anew from the roster. Each per-unit array has the roster's size and order,
// so one index serves them all. FreshNeighbours sets the step time before calling this.
void Island::RebuildNeighbours() const {
    NeighbourCache& c = neighbours_;
    c.entries.clear();
    c.always.clear();
    // Holds until a soldier that stands between other islands is found, or the attack lists run
    // out of room.
    c.attacksKept = true;
    size_t places = 16;
    // At least two places for each roster entry, so probing soon meets an empty one: 20 entries
    // need 40 and get 64.
    while (places < 2 * UnitsOnIsland.size())
        places *= 2;
    c.attackLists.assign(places, {});
    c.listsUsed = 0;
    c.listedUnder.assign(UnitsOnIsland.size(), NeighbourCache::kNone);
    c.nextAttacker.assign(UnitsOnIsland.size(), NeighbourCache::kNone);
    c.prevAttacker.assign(UnitsOnIsland.size(), NeighbourCache::kNone);
    c.soldiers.assign(UnitsOnIsland.size(), nullptr);
    c.units.assign(UnitsOnIsland.size(), nullptr);
    c.places.assign(UnitsOnIsland.size(), nullptr);
    c.at.assign(UnitsOnIsland.size(), {});
    c.kept.assign(UnitsOnIsland.size(), 0);
    // One bit for each roster entry, rounded up to whole words: 64 entries take one word, 65 take
    // two.
    size_t words = (UnitsOnIsland.size() + 63) / 64;
    for (auto& h : c.hurt)
        h.assign(words, 0);
    c.kept_.first.assign(words, 0);
    c.kept_.second.assign(words, 0);
    c.kept_.a.resize(UnitsOnIsland.size());
    c.kept_.b.resize(UnitsOnIsland.size());
    c.kept_.c.resize(UnitsOnIsland.size());
    float dt = engine().time().fixedDeltaTime();
    for (size_t i = 0; i < UnitsOnIsland.size(); ++i) {
        UnitBase* u = UnitsOnIsland[i].get();
        // An empty entry keeps its index with null pointers, so the indices after it still match
        // the roster.
        if (!u) continue;
        c.units[i] = u;
        c.places[i] = &u->Place();
        // Null for a god, which is therefore marked as possibly hurt whatever its health. The
        // health test is written as a negation so that a ratio that is not a number also counts as
        // hurt. Roster index 70 is bit 6 of word 1.
        Unit* s = u->AsUnit();
        // A soldier at full health (or above) is no one's to heal until a hit tells otherwise.
        if (auto t = static_cast<size_t>(u->team);
            t < std::size(c.hurt) && (!s || !(u->GetHealthRatio() >= 1)))
            c.hurt[t][i / 64] |= uint64_t{1} << (i % 64);
        Vector2 p = u->position2();
        // Gods can be put back on their island or land anywhere within a step, and an entry
        // without a finite place cannot be filed: every search gets those.
        if (!s || !std::isfinite(p.x) || !std::isfinite(p.y)) {
            c.always.push_back(i);
            continue;
        }
        // Files the place of this moment together with the farthest the soldier may walk from it
        // during the step.
        c.entries.push_back({i, p, LargestStepOf(*s, dt)});
        // A soldier tells the islands it stands between when it starts attacking or moves; one
        // filed on a roster that is neither leaves this step's table unkept and its place
        // read live.
        bool between = s->_island.get() == this || s->_prevIsland.get() == this;
        // One such soldier is enough to give up the attack lists for the whole island, since its
        // change of target might go unreported here.
        if (!between) c.attacksKept = false;
        c.at[i] = p;
        c.kept[i] = between;
        // A soldier tells one grid of its moves: filed on two at once, both read it live.
        const Island* other = s->filedOn_;
        if (between && other && other != this &&
            (other == s->_island.get() || other == s->_prevIsland.get()) && other->NeighboursCurrent() &&
            s->filedIndex_ < other->neighbours_.kept.size() &&
            other->neighbours_.units[s->filedIndex_] == s) {
            // NoteMoved updates only the grid the soldier is filed on, so the place copied into
            // either grid could go stale. The checks above make sure the other index still means
            // this soldier before its mark is cleared.
            other->neighbours_.kept[s->filedIndex_] = 0;
            c.kept[i] = 0;
        }
        // The island that rebuilds last owns the filing; the other one then finds the soldier's
        // index by searching its roster.
        s->filedOn_ = this;
        s->filedIndex_ = i;
        c.soldiers[i] = s;
        // The soldier pointer is stored before this, because walking an attack list reads it.
        // Indices rise through the loop, so each soldier goes straight to the tail of its list.
        if (s->_state == Enums::UnitState::Attacking)
            ListAttacker(static_cast<uint32_t>(i), s->_attackTarget.get());
    }
    c.grid.Rebuild(c.entries, c.always, 1.5f, 0);
    c.rosterSize = UnitsOnIsland.size();
}

// Only asks whether the table holds for this very step and never builds it, so the Note calls cost
// little when nobody has queried yet. The size comparison catches a changed roster; a swap that
// keeps the size relies on ForgetNeighbours.
bool Island::NeighboursCurrent() const {
    const engine::Time& time = engine().time();
    const NeighbourCache& c = neighbours_;
    return !literalScans && time.inFixedStep() && c.stepTime == time.preciseTime() &&
           c.rosterSize == UnitsOnIsland.size();
}

void Island::NoteMoved(const Unit& soldier) const {
    NeighbourCache& c = neighbours_;
    size_t i = soldier.filedIndex_;
    if (soldier.filedOn_ != this || i >= c.units.size() || c.units[i] != &soldier || !NeighboursCurrent())
        return;
    // Refreshes the copied place only; the grid keeps the soldier filed where it stood at the
    // rebuild.
    c.at[i] = soldier.position2();
}

// Entry point of the queries: builds the table on first use in a step and reuses it afterwards.
// False means there is no table, which is different from an empty answer.
bool Island::FreshNeighbours() const {
    const engine::Time& time = engine().time();
    if (literalScans || !time.inFixedStep()) return false;
    NeighbourCache& c = neighbours_;
    if (c.stepTime != time.preciseTime() || c.rosterSize != UnitsOnIsland.size()) {
        c.stepTime = time.preciseTime();
        RebuildNeighbours();
    }
    return true;
}

// Finds a target's list by linear probing from its home place, wrapping at the end of the table.
// With make set it claims the first empty place when the target has none; without it, an unknown
// target gives null.
Island::NeighbourCache::AttackList* Island::AttackListOf(const UnitBase* target, bool make) const {
    NeighbourCache& c = neighbours_;
    if (!target || c.attackLists.empty()) return nullptr;
    // Lists are never taken out, and there are places for two a roster entry. Only targets
    // off the roster could fill half of them: the table is then given up until it is taken
    // again, and the callers walk the roster.
    if (make && 2 * (c.listsUsed + 1) > c.attackLists.size()) {
        // With 16 places, eight lists may be in use; the next request to make one ends up here.
        c.attacksKept = false;
        return nullptr;
    }
    size_t mask = c.attackLists.size() - 1;
    for (size_t at = HomeOf(target, c.attackLists.size());; at = (at + 1) & mask) {
        NeighbourCache::AttackList& l = c.attackLists[at];
        if (l.target == target) return &l;
        if (l.target) continue;
        // An empty place proves the target has no list, because lists are never taken out and so
        // leave no gaps in a probe run.
        if (!make) return nullptr;
        l.target = target;
        ++c.listsUsed;
        return &l;
    }
}

// Moves roster entry i from the list it is in, if any, to the list of the given target. A null
// target only takes it out.
void Island::ListAttacker(uint32_t i, const UnitBase* target) const {
    NeighbourCache& c = neighbours_;
    constexpr uint32_t kNone = NeighbourCache::kNone;
    if (c.listedUnder[i] != kNone) {
        NeighbourCache::AttackList& l = c.attackLists[c.listedUnder[i]];
        if (l.target == target) return;
        // Joins the two neighbours to each other, or moves the head or tail when there is none on
        // that side. A list emptied this way keeps its place in the table, with its target still
        // set.
        uint32_t prev = c.prevAttacker[i], next = c.nextAttacker[i];
        (prev == kNone ? l.head : c.nextAttacker[prev]) = next;
        (next == kNone ? l.tail : c.prevAttacker[next]) = prev;
        c.listedUnder[i] = c.prevAttacker[i] = c.nextAttacker[i] = kNone;
    }
    NeighbourCache::AttackList* l = AttackListOf(target, true);
    if (!l) return;
    // Soldiers are listed in roster order; most come in that order, so the walk is short.
    uint32_t before = l->tail;
    // Walks back from the tail to the last index below i. Putting 7 into 2, 5, 9 passes 9 and
    // stops at 5, so 7 goes between 5 and 9.
    while (before != kNone && before > i)
        before = c.prevAttacker[before];
    uint32_t after = before == kNone ? l->head : c.nextAttacker[before];
    c.prevAttacker[i] = before;
    c.nextAttacker[i] = after;
    (before == kNone ? l->head : c.nextAttacker[before]) = i;
    (after == kNone ? l->tail : c.prevAttacker[after]) = i;
    // Stored as a position in the table, which is what the unlinking above looks up.
    c.listedUnder[i] = static_cast<uint32_t>(l - c.attackLists.data());
}

// Uses the index the soldier remembers when it is filed here, and otherwise searches the roster. A
// soldier not on the roster gives the roster's size, so callers must check the bound.
size_t Island::RosterIndexOf(const Unit& soldier) const {
    const NeighbourCache& c = neighbours_;
    size_t i = soldier.filedIndex_;
    if (soldier.filedOn_ == this && i < c.units.size() && c.units[i] == &soldier) return i;
    // Filed on the other island it stands between.
    auto it = std::find_if(UnitsOnIsland.begin(), UnitsOnIsland.end(),
                           [&](const engine::Ref<UnitBase>& r) { return r.get() == &soldier; });
    return static_cast<size_t>(it - UnitsOnIsland.begin());
}

// To be called after a soldier's state or target has changed: it reads both as they are now. A
// soldier no longer attacking is taken off its list.
void Island::NoteAttack(Unit& soldier) const {
    // A change before the table is taken this step is read live when it is.
    if (!NeighboursCurrent()) return;
    NeighbourCache& c = neighbours_;
    size_t i = RosterIndexOf(soldier);
    if (i >= c.soldiers.size() || c.soldiers[i] != &soldier) return;
    ListAttacker(static_cast<uint32_t>(i),
                 soldier._state == Enums::UnitState::Attacking ? soldier._attackTarget.get() : nullptr);
}

// Visits the listed attackers in roster order. The next index is read after the visit, so a
// visitor must not relist the soldier it is given: that would break the walk.
template <class Visit> void Island::ForEachAttackerOf(const UnitBase* target, Visit visit) const {
    const NeighbourCache& c = neighbours_;
    const NeighbourCache::AttackList* l = AttackListOf(target, false);
    if (!l) return;
    for (uint32_t i = l->head; i != NeighbourCache::kNone; i = c.nextAttacker[i]) {
        Unit* s = c.soldiers[i];
        // State and target are checked again, so an entry that lags behind the soldier is passed
        // over.
        if (s->_state == Enums::UnitState::Attacking && s->_attackTarget.get() == target) visit(*s);
    }
}

bool Island::KeepsAttackTable() const {
    // The order matters: the first call may rebuild the table and thereby set the flag that the
    // second part reads.
    return FreshNeighbours() && neighbours_.attacksKept;
}

// False means the answer is not known, not that nobody attacks; the output is emptied in both
// cases.
bool Island::AttackersOf(const UnitBase* target, std::vector<Unit*>& out) const {
    out.clear();
    // Soldiers whose target is gone attack no one a list is kept for: those walk the roster.
    if (!target || !KeepsAttackTable()) return false;
    ForEachAttackerOf(target, [&](Unit& s) { out.push_back(&s); });
    return true;
}

// Leaves the asker out of the count: three attackers with the asker among them give 2. -1 means
// not known, and the caller has to count for itself.
int Island::CountAttackersOf(const UnitBase* target, const UnitBase* asker) const {
    if (!target || !KeepsAttackTable()) return -1;
    int n = 0;
    ForEachAttackerOf(target, [&](Unit& s) { n += &s != asker; });
    return n;
}

// Gives roster indices rather than units. Null means there is no table to ask, while an empty list
// is a real answer.
const std::vector<size_t>* Island::NearbyOnRoster(Vector2 at, float radius) const {
    if (!FreshNeighbours()) return nullptr;
    return &neighbours_.grid.QueryInOrder(at, radius);
}

// A set bit means only that the unit may be hurt: bits are added during a step but not cleared by
// healing, so the caller still checks health. The bits belong to the table and are overwritten by
// the next rebuild.
const std::vector<uint64_t>* Island::MaybeHurtOnRoster(UnitBase::Team team) const {
    auto t = static_cast<size_t>(team);
    if (t >= std::size(neighbours_.hurt) || !FreshNeighbours()) return nullptr;
    return &neighbours_.hurt[t];
}

void Island::NoteHurt(const Unit& soldier) const {
    if (!NeighboursCurrent()) return;
    NeighbourCache& c = neighbours_;
    auto t = static_cast<size_t>(soldier.team);
    size_t i = RosterIndexOf(soldier);
    if (t >= std::size(c.hurt) || i >= c.units.size()) return;
    c.hurt[t][i / 64] |= uint64_t{1} << (i % 64);
}

// The roster indices the grid could not file by place: gods, and soldiers without a finite
// position.
const std::vector<size_t>* Island::UnfiledOnRoster() const {
    if (!FreshNeighbours()) return nullptr;
    return &neighbours_.always;
}

// Same search as NearbyOnRoster, for callers to whom the order of the indices does not matter.
const std::vector<size_t>* Island::NearbyInAnyOrder(Vector2 at, float radius) const {
    if (!FreshNeighbours()) return nullptr;
    return &neighbours_.grid.Query(at, radius);
}

God* Island::GetEnemyGod() const {
    for (auto& ref : UnitsOnIsland) {
        UnitBase* u = ref.get();
        if (u && u->team == UnitBase::Team::Enemy)
            if (God* g = u->AsGod()) return g;
    }
    return nullptr;
}

// ---- formations -----------------------------------------------------------------------------

namespace {

// Sorts soldiers into the three groups of a formation; any class other than healer or archer joins
// the tanks.
struct ByClass {
    std::vector<Unit*> healers, archers, tanks;
    void Add(Unit* u) {
        if (u->unitClass == Class::Healer)
            healers.push_back(u);
        else if (u->unitClass == Class::Archer)
            archers.push_back(u);
        else
            tanks.push_back(u);
    }
};

// Rows of eight needed for n soldiers: 0 gives 0, 8 gives 1, 9 gives 2.
float RowsOf(size_t n) {
    return std::ceil(static_cast<float>(n) / 8.0f);
}

} // namespace

// Moves the enemy god to the anchor and lines the soldiers up below it, healers nearest, then
// archers, then tanks. The roster is not filtered by team here, so every soldier on it takes part.
void Island::SetStartPosition() {
    Vector3 anchor = g2 ? g2->transform().position() : transform().position();
    if (God* god = GetEnemyGod()) {
        // The tween callbacks run later, when the god may be gone, so they hold a reference and
        // test it.
        engine::Ref<God> g(god);
        engine::Tween::Move(god->transform(), anchor, 0.8f)
            .SetEase(engine::Ease::OutQuad)
            .OnStart([g] {
                if (g) g->PlayAnim(animator_states::Walk);
            })
            .OnComplete([g] {
                if (!g) return;
                g->PlayAnim(animator_states::Idle);
                g->_state = Enums::UnitState::Wander;
                g->PickNewTarget();
            });
    }
    ByClass groups;
    for (auto& ref : UnitsOnIsland) {
        UnitBase* u = ref.get();
        Unit* s = u ? u->AsUnit() : nullptr;
        if (!s) continue;
        // Holds the soldiers in formation until ComabatStart sets the pause back to zero.
        s->PauseTime = 99;
        groups.Add(s);
    }
    float h = RowsOf(groups.healers.size()), a = RowsOf(groups.archers.size());
    PositionInRowsDown(groups.healers, -1.2f, 0.75f, 0.9f, anchor);
    PositionInRowsDown(groups.archers, -1.2f - h * 0.75f, 0.75f, 0.9f, anchor);
    // Each group starts below the full rows of those before it. Ten healers and three archers make
    // two rows and one, so archers start at -2.7 and tanks at -3.45 from the anchor.
    PositionInRowsDown(groups.tanks, -1.2f - (h + a) * 0.75f, 0.75f, 0.9f, anchor);
}

void Island::PositionInRowsDown(const std::vector<Unit*>& units, float baseYOffset, float rowHeight,
                                float spacing, Vector3 godPos) {
    if (units.empty()) return;
    size_t next = 0;
    for (int i = 0; next < units.size(); ++i) {
        size_t n = std::min<size_t>(units.size() - next, 8);
        float y = godPos.y + baseYOffset - static_cast<float>(i) * rowHeight;
        // Centres each row on the anchor by its own count. With a spacing of 0.9, a row of eight
        // starts 3.15 to the left and a last row of two starts 0.45 to the left.
        float x0 = godPos.x - static_cast<float>(n - 1) * spacing / 2;
        for (size_t j = 0; j < n; ++j, ++next) {
            Unit* u = units[next];
            auto& rnd = engine().random();
            // Random delays and durations keep the soldiers from moving as one block; with both at
            // their largest, a soldier arrives after 1.15 seconds.
            float delay = rnd.Range(0.0f, 0.25f);
            float duration = rnd.Range(0.6f, 0.9f);
            engine::Ref<Unit> ref(u);
            engine::Tween::Move(u->transform(), {x0 + static_cast<float>(j) * spacing, y, 0}, duration)
                .SetEase(engine::Ease::OutQuad)
                .SetDelay(delay)
                .OnStart([ref] {
                    if (ref) ref->PlayAnim(animator_states::Walk);
                })
                .OnComplete([ref] {
                    if (ref) ref->PlayAnim(animator_states::Idle);
                });
        }
    }
}

// Lines the player's side up above its anchor. Unlike the enemy side, nothing is tweened: each
// soldier gets a target and the Forming state, and walks there itself.
void Island::SetStartPositionPlayerUnits() {
    Vector3 anchor = g1 ? g1->transform().position() : transform().position();
    ByClass groups;
    for (auto& ref : UnitsOnIsland) {
        UnitBase* u = ref.get();
        Unit* s = u ? u->AsUnit() : nullptr;
        if (s && s->team != UnitBase::Team::Enemy) groups.Add(s);
    }
    int h = static_cast<int>(RowsOf(groups.healers.size())),
        a = static_cast<int>(RowsOf(groups.archers.size()));
    // The last two numbers are the first row and the width of the gap in the middle. The gap
    // applies to row 0 alone, so archers or tanks use theirs only when no group before them has
    // filled that row.
    PositionInRows(groups.healers, 1.2f, 0.75f, 0.9f, anchor, 0, 4);
    PositionInRows(groups.archers, 1.2f, 0.75f, 0.9f, anchor, h, 2);
    PositionInRows(groups.tanks, 1.2f, 0.75f, 0.9f, anchor, h + a, 2);
}

void Island::PositionInRows(const std::vector<Unit*>& units, float baseYOffset, float rowHeight,
                            float spacing, Vector3 godPos, int rowOffset, float healerGapMultiplier) {
    if (units.empty()) return;
    float halfGap = spacing * healerGapMultiplier * 0.5f;
    auto& rnd = engine().random();
    // The small random offset keeps the rows from looking ruled. It changes the target only, not
    // the soldier's present place.
    auto place = [&](Unit* u, float x, float y) {
        float jx = rnd.Range(-0.15f, 0.15f);
        float jy = rnd.Range(-0.1f, 0.1f);
        u->_target = {x + jx, y + jy};
        u->_state = Enums::UnitState::Forming;
    };
    size_t next = 0;
    for (int i = 0; next < units.size(); ++i) {
        int n = static_cast<int>(std::min<size_t>(units.size() - next, 8));
        int r = rowOffset + i;
        if (r != 0) {
            float y = godPos.y + baseYOffset + static_cast<float>(r) * rowHeight;
            for (int j = 0; j < n; ++j, ++next)
                place(units[next],
                      godPos.x - static_cast<float>(n - 1) * spacing / 2 + static_cast<float>(j) * spacing,
                      y);
        } else {
            // Row 0 is split to leave room in the middle. Five healers with a half gap of 1.8
            // stand at -2.7, -1.8, 1.8, 2.7 and 3.6 from the anchor: the odd one goes right.
            float y = godPos.y + baseYOffset;
            int left = n / 2;
            for (int k = left - 1; k >= 0; --k, ++next)
                place(units[next], godPos.x - halfGap - static_cast<float>(k) * spacing, y);
            for (int j = 0; j < n - left; ++j, ++next)
                place(units[next], godPos.x + halfGap + static_cast<float>(j) * spacing, y);
        }
    }
}

void Island::ComabatStart() {
    // Walks a copy, so a roster changed by a god's ability at the start of the fight cannot upset
    // the loop.
    for (auto& ref : std::vector<engine::Ref<UnitBase>>(UnitsOnIsland)) {
        UnitBase* u = ref.get();
        if (!u) continue;
        if (God* g = u->AsGod()) {
            g->ComabatStart();
        } else if (Unit* s = u->AsUnit()) {
            s->PauseTime = 0;
            s->_state = Enums::UnitState::Wander;
            s->_healsGiven = 0;
        }
    }
    // The HUD's balance bar; a fight without screens (the lab, tests) goes on without it.
    if (auto* s = Screens()) s->ShowCombatStatusBar();
}

// ---- travel ---------------------------------------------------------------------------------

void Island::ClickGo(int dir) {
    // Covers a negative or too large direction as well as a connection that is empty.
    if (dir < 0 || static_cast<size_t>(dir) >= ConnectedIslands.size() || !ConnectedIslands[dir]) {
        engine::Log::Warning("No island to go to in direction " + std::to_string(dir));
        return;
    }
    auto* s = Screens();
    auto& tutorial = PlayerData::Tutorials::ShouldSelectEnemy();
    // The tutorial is marked as done only if its step was really hidden; otherwise the flag stays
    // set for a later click.
    if (tutorial.value() && s && s->HideTutorialStep("SelectFirstEnemy")) tutorial.set_value(false);
    SoundManager::PlaySound("ButtonClick_pop");
    // The kept cards make way for the journey; they can still be played on the way.
    if (s) s->PutCardHandAway();
    if (GameManager::HasInstance()) GameManager::Instance()->Travel(*this, *ConnectedIslands[dir], dir);
}

// Starts the rewards and returns how many there are. The callback is copied into the lambda
// because it may run after this call has returned. Without screens the count is 0 and onPaid is
// not called, so a caller waiting for it must check the count.
std::size_t Island::GiveIslandRewards(std::function<void()> onPaid) {
    auto* s = Screens();
    const std::size_t count = s ? s->PlayIslandRewards(*this,
                                                       [onPaid] {
                                                           engine::Log::Info("✅ All island rewards granted!");
                                                           if (onPaid) onPaid();
                                                       })
                                : 0;
    if (count == 0) engine::Log::Warning("No rewards found on infoBar for this island.");
    return count;
}
