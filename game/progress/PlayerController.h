#pragma once
// A placeholder component of the profile scene; it has no fields and does nothing.

#include "platform/core/Component.h"

class PlayerController : public engine::Component {};
