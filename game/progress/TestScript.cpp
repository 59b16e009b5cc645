/*
 * Counts entries as they first match, using ok as a latch, and compares that count with the list
 * size.
 */
#include "game/progress/TestScript.h"

#include "platform/core/Log.h"

void TestScript::onStart() { count = 0; }

void TestScript::onUpdate() {
    for (MyStruct& condition : myCondition) {
        if (condition.t && condition.t->value == condition.requiredAmount && !condition.ok) {
            condition.ok = true;
            ++count;
        }
    }
    // An empty list satisfies this at once, as 0 equals 0.
    if (static_cast<std::size_t>(count) == myCondition.size()) engine::Log::info("Ho gya");
}
