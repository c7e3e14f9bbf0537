#pragma once

#include "framework/core/core/IDisconnect.h"

namespace Vesk::DataModel {

// A follower that can also stop for a while: Pause (true) stops following, Pause (false)
// resumes with a fresh write.
class IDisconnectAndPause : public virtual Core::IDisconnect {
public:
    virtual void Pause(bool pause) = 0;
};

} // namespace Vesk::DataModel
