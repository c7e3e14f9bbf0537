#pragma once

#include "framework/core/system/CMessageLoop.h"

namespace Vesk::System {

// A message loop that runs from its construction.
class CMessageLoopThread : public CMessageLoop {
public:
    CMessageLoopThread() { Start(-1.0f); }
};

} // namespace Vesk::System
