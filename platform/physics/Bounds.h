#pragma once
// One box type serves physics and drawing alike.
#include "platform/math/Bounds.h"
