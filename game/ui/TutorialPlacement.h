#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <functional>

// Keep a tutorial step's cut-out and title over the control it asks for. The cut-out and the
// title are rectangles of the step's overlay, anchored at its middle.

// A fixed cut-out: the title stands offsetY above it.
class TutorialBasic : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> cutout;
    engine::Ref<engine::RectTransform> title;
    float offsetY = 0;
    void OnEnable() override;
};

// A cut-out that follows its target control every frame.
class TutorialOpenCards : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> cutout;
    engine::Ref<engine::RectTransform> title;
    float offsetY = 0;
    engine::Ref<engine::RectTransform> target;
    // The cut-out shows the target's picture instead of its ring.
    bool useTargetSprite = false;
    // Finds the target when the control is made later than the overlay (a card, a go button).
    std::function<engine::RectTransform*()> findTarget;

    void OnEnable() override;
    void Update() override { Place(); }
    // The control highlighted now, if there is one.
    engine::RectTransform* Target();

  protected:
    // Puts the cut-out over the target, `widen` units wider, and the title above it.
    void Place(float widen = 0);
};

// The same, with the cut-out a little wider than its target.
class TutorialWeapon : public TutorialOpenCards {
  public:
    void Update() override { Place(50); }
};

// A cut-out over an entry of the armory's list, which is scrolled to bring it into view.
class TutorialClickHero : public TutorialOpenCards {
  public:
    // Scrolls the armory's list to the entry (the scene sets it).
    std::function<void()> scrollToTarget;
    void OnEnable() override;
    void Update() override;
};

// The same frame step as TutorialClickHero, without the scroll when it is enabled.
class TutorialClickEquip : public TutorialClickHero {
  public:
    void OnEnable() override {}
};

// Lays the dim around a step's cut-out (four rectangles that take the taps around the hole) and
// bobs the pointing hand towards it.
class TutorialOverlayArt : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> cutout;
    engine::Ref<engine::RectTransform> dimTop, dimBottom, dimLeft, dimRight;
    engine::Ref<engine::RectTransform> hand;
    void LateUpdate() override;
};
