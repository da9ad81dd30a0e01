#pragma once
#include "engine/ui/Graphic.h"

// A picture that draws nothing: it keeps its rectangle, so it still takes taps. Used to make a
// larger area tappable without covering what lies under it.
class NoImage : public engine::Graphic {};
