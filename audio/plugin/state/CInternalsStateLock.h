#pragma once

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "framework/core/system/ILock.h"

namespace Vesk::Audio::Plugin {

// The state lock a plug-in face hands out: a nestable state change of the internals (Lock begins
// one, Unlock ends it), so that a host brackets loading a state or preset with it. Lock and
// Unlock of one change run on one thread, never the audio thread. `IObjectStateLock` of the
// product's design, the plug-in face's state lock, is this class.
class CInternalsStateLock : public Core::ILock {
public:
    explicit CInternalsStateLock(CAudioPluginInternalsBase& internals) : m_internals(internals) {}

    void Lock() override { m_internals.BeginStateChange(); }
    void Unlock() override { m_internals.EndStateChange(); }
    // False when another thread is inside a state change.
    bool TryLock() override { return m_internals.TryBeginStateChange(); }

private:
    CAudioPluginInternalsBase& m_internals;
};

} // namespace Vesk::Audio::Plugin
