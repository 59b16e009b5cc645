#pragma once
// A small player profile (level, health, experience, stamina) shown on four
// labels, changed by buttons, and saved to / loaded from "/player.dat" through
// SaveSystem. Nothing else in the game reads it.

#include "platform/core/Component.h"

namespace engine {
class Text;
}

class Player : public engine::Component {
public:
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Text> txtHealth;
    engine::Ref<engine::Text> txtStamina;
    engine::Ref<engine::Text> txtXp;
    int level = 3;
    int health = 40;
    int xp = 10;
    float stamina = 50;

    void onUpdate() override;

    void SavePlayer();
    // True when a stored profile was read; otherwise the values stay.
    bool LoadPalyer();
    // No limits: values may go negative (and wrap, like any 32-bit counter).
    void ChangeLevel(int amount);
    void ChangeHealth(int amount);
    void ChangeXp(int amount);
    void Changestamina(int amount);
};
