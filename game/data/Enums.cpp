/*
 * Maps enum values to fixed names, and god names back to their values. A value outside the enum,
 * such as one cast from a bad saved integer, gives "?" instead of failing.
 */
#include "game/data/Enums.h"

const char* GodTypeName(Enums::GodType type) {
    // With no default case, compilers can warn when a new enumerator has no name here.
    switch (type) {
    case Enums::GodType::Default:
        return "Default";
    case Enums::GodType::GodOfWar:
        return "GodOfWar";
    case Enums::GodType::GodOfMagic:
        return "GodOfMagic";
    case Enums::GodType::GodOfShadows:
        return "GodOfShadows";
    case Enums::GodType::GodOfNature:
        return "GodOfNature";
    case Enums::GodType::GodOfProtection:
        return "GodOfProtection";
    case Enums::GodType::GodOfBlood:
        return "GodOfBlood";
    }
    return "?";
}

std::optional<Enums::GodType> GodTypeFromName(std::string_view name) {
    // Tries the integers 0 to 6, so god values must stay contiguous from 0 and kGodTypeCount must
    // grow with them; a god beyond the count would never be found. The match is exact, including
    // case.
    for (int i = 0; i < Enums::kGodTypeCount; ++i) {
        const auto god = static_cast<Enums::GodType>(i);
        if (name == GodTypeName(god)) return god;
    }
    return std::nullopt;
}

const char* UnitClassName(Enums::UnitClassType type) {
    switch (type) {
    case Enums::UnitClassType::Tank:
        return "Tank";
    case Enums::UnitClassType::Archer:
        return "Archer";
    case Enums::UnitClassType::Healer:
        return "Healer";
    // The filter value has a name too, so card rules can be printed like soldier classes.
    case Enums::UnitClassType::All:
        return "All";
    }
    return "?";
}

const char* UnitStateName(Enums::UnitState state) {
    switch (state) {
    case Enums::UnitState::Wander:
        return "Wander";
    case Enums::UnitState::Wait:
        return "Wait";
    case Enums::UnitState::MovingToIsland:
        return "MovingToIsland";
    case Enums::UnitState::Dead:
        return "Dead";
    case Enums::UnitState::Attacking:
        return "Attacking";
    case Enums::UnitState::Forming:
        return "Forming";
    case Enums::UnitState::Landing:
        return "Landing";
    case Enums::UnitState::Buffing:
        return "Buffing";
    }
    return "?";
}
