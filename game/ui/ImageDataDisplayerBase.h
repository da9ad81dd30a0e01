#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

// A picture kept in step with game data: it shows the sprite its subclass picks for `data` and
// looks again when told the data changed. Subclasses decide what `data` means.
template <class T> class ImageDataDisplayerBase : public engine::Component {
  public:
    T data{};

    engine::Image* image() {
        if (!_image) _image = gameObject().template GetComponent<engine::Image>();
        return _image.get();
    }

    void OnEnable() override {
        SubscribeOnChangedEvent();
        OnDataChanged();
    }
    void OnDisable() override { UnsubscribeOnChangedEvent(); }

    virtual void SubscribeOnChangedEvent() {}
    virtual void UnsubscribeOnChangedEvent() {}
    virtual void OnDataChanged() {
        if (auto* img = image()) img->sprite = GetSprite();
        SetupImageSettings();
    }
    virtual engine::SpritePtr GetSprite() = 0;
    virtual void SetupImageSettings() {}

  private:
    engine::Ref<engine::Image> _image;
};
