#pragma once
// A checker for scene set-ups: once every listed shared integer has been seen
// at its required value, it logs "Ho gya" every frame. Each entry counts once,
// even if its value moves away again afterwards.

#include "platform/core/Component.h"
#include "platform/core/SharedEvent.h"

#include <memory>
#include <vector>

struct MyStruct {
    std::shared_ptr<engine::SharedInt> t;
    int requiredAmount = 0;
    bool ok = false;
};

class TestScript : public engine::Component {
public:
    std::vector<MyStruct> myCondition;

    void onStart() override;
    void onUpdate() override;

private:
    int count = 0;
};
