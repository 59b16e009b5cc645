#pragma once
// Shows a banner and the native panel while its object is active.

#include "platform/core/Component.h"

class ShowNativeBanner : public engine::Component {
public:
    int Nativeargu = 0;
    int BanerArgue = 0;

    void onEnable() override;
    void onDisable() override;
};
