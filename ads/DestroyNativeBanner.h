#pragma once
// Removes the banners and the native panel when the button on its object is pressed.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class DestroyNativeBanner : public engine::Component {
public:
    void OnButtonClick();
    void onEnable() override;
    void onDisable() override;

private:
    engine::Connection click_;
};
