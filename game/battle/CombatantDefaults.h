#pragma once

// The walking speed of a soldier or god whose record names none; the records and the
// combatants both start from it.
inline constexpr float kDefaultMoveSpeed = 2.2f;
