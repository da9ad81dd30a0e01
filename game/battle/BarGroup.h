#pragma once
#include "engine/core/Component.h"

// Fades a world-space bar as a whole: everything under this object draws with `alpha`.
class BarGroup : public engine::Component {
public:
    float alpha = 1;
};
