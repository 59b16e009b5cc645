#pragma once
// Makes the button on its object usable only while some rewarded video is
// loaded. The flags are written by the rewarded adapters and shared by the
// whole run.

#include "platform/core/Component.h"

class adAvailable : public engine::Component {
public:
    static inline bool UnityRewardLoaded = false;
    static inline bool AdmobRewardLoaded = false;
    static inline bool FbRewardLoaded = false;

    void onUpdate() override;
};
