/*
 * Copies the profile's four values to their labels every frame, so the change and load methods
 * only alter fields and the next update shows the result.
 */
#include "game/progress/Player.h"

#include "game/play/WrappingMath.h"
#include "game/progress/SaveSystem.h"

#include "platform/ui/Text.h"

#include <charconv>
#include <string>

namespace {

// Shortest text that reads back as the same value: 50, -10, 12.5.
std::string decimal(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void show(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

} // namespace

void Player::onUpdate() {
    show(txtHealth, std::to_string(health));
    show(txtLevel, std::to_string(level));
    show(txtStamina, decimal(stamina));
    show(txtXp, std::to_string(xp));
}

void Player::SavePlayer() { SaveSystem::SavePlayer(*this); }

bool Player::LoadPalyer() {
    const auto data = SaveSystem::LoadPlayer(engine());
    // Checked before the first assignment, so a failed load can't leave a mix of old and stored
    // values.
    if (!data) return false;
    level = data->level;
    health = data->health;
    xp = data->xp;
    stamina = data->stamina;
    return true;
}

void Player::ChangeLevel(int amount) { level = wrappingAdd(level, amount); }
void Player::ChangeHealth(int amount) { health = wrappingAdd(health, amount); }
void Player::ChangeXp(int amount) { xp = wrappingAdd(xp, amount); }
// Stamina is a float, so this sum doesn't wrap as the integer ones do.
void Player::Changestamina(int amount) { stamina += static_cast<float>(amount); }
