#pragma once
// The persistent player values: cash, the level to play, the player index and
// the stock of guided rockets. Nothing is cached here; every get reads the
// engine's PrefsStore and every set writes it at once, so all parts of the
// game see the same value without passing it around. Callers change values
// as read-modify-write (there is no increment on purpose).
//
// Without a store (a world that never opened one) gets return the defaults
// and sets are dropped with a logged line.

#include <string_view>

namespace engine {
class Engine;
}

class GlobalValue {
public:
    GlobalValue() = delete;

    static constexpr std::string_view Coins = "coins";
    static constexpr std::string_view PlayerIndex = "PlayerIndex";
    static constexpr std::string_view LevelNo = "CurrentLevel";
    static constexpr std::string_view GuidedRockets = "SeekerRockets";

    // The values an absent key reads as; they are never written back.
    static constexpr int defaultCash = 0;
    static constexpr int defaultPlayerId = 0;
    static constexpr int defaultCurrentLevel = 1;
    static constexpr int defaultSeekerRockets = 1;

    static int Cash(const engine::Engine& engine);
    static void setCash(const engine::Engine& engine, int value);

    static int PlayerId(const engine::Engine& engine);
    static void setPlayerId(const engine::Engine& engine, int value);

    // One-based number of the level to play next.
    static int CurrentLevel(const engine::Engine& engine);
    static void setCurrentLevel(const engine::Engine& engine, int value);

    static int SeekerRockets(const engine::Engine& engine);
    static void setSeekerRockets(const engine::Engine& engine, int value);

private:
    static int read(const engine::Engine& engine, std::string_view key, int absent);
    static void write(const engine::Engine& engine, std::string_view key, int value);
};
