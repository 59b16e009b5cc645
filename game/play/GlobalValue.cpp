/*
 * Typed getters and setters for the player's saved numbers, all funnelled through one read and one
 * write. Each accessor only ties a key to its value, and a getter also supplies the default for
 * that key. The checks for an absent store therefore sit in two places, and a new saved value
 * needs just one more pair of one-line accessors.
 */
#include "game/play/GlobalValue.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

#include <string>

// `absent` answers for a missing key and for a missing store alike, so a caller can't tell the two
// apart: CurrentLevel gives 1 in both cases.
int GlobalValue::read(const engine::Engine& engine, std::string_view key, int absent) {
    const engine::PrefsStore* store = engine.prefs();
    return store ? store->getInt(key, absent) : absent;
}

void GlobalValue::write(const engine::Engine& engine, std::string_view key, int value) {
    engine::PrefsStore* store = engine.prefs();
    if (!store) {
        engine::Log::warning("GlobalValue: no store, \"{}\" not saved", key);
        return;
    }
    store->setInt(key, value);
}

int GlobalValue::Cash(const engine::Engine& engine) { return read(engine, Coins, defaultCash); }
void GlobalValue::setCash(const engine::Engine& engine, int value) { write(engine, Coins, value); }

int GlobalValue::PlayerId(const engine::Engine& engine) { return read(engine, PlayerIndex, defaultPlayerId); }
void GlobalValue::setPlayerId(const engine::Engine& engine, int value) { write(engine, PlayerIndex, value); }

int GlobalValue::CurrentLevel(const engine::Engine& engine) { return read(engine, LevelNo, defaultCurrentLevel); }
void GlobalValue::setCurrentLevel(const engine::Engine& engine, int value) { write(engine, LevelNo, value); }

int GlobalValue::SeekerRockets(const engine::Engine& engine) {
    return read(engine, GuidedRockets, defaultSeekerRockets);
}
void GlobalValue::setSeekerRockets(const engine::Engine& engine, int value) { write(engine, GuidedRockets, value); }
