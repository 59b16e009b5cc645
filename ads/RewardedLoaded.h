#pragma once
// Which networks have a rewarded video loaded, for the whole run. The rewarded
// adapters write the flags and the sequencer reads them; the button component
// adAvailable, whose names they carry, shows them.

struct RewardedLoaded {
    static inline bool UnityRewardLoaded = false;
    static inline bool AdmobRewardLoaded = false;
    static inline bool FbRewardLoaded = false;
};
