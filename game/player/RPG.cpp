#include "game/player/RPG.h"
