#pragma once

#include "framework/core/core/ICapture.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::Core {

// The capture state as a flag (not a count): BeginCapture notifies only when not capturing,
// EndCapture only when capturing, and the flag changes before the notification so that listeners
// read the new state. No lock; destruction notifies nothing.
class CCapture : public virtual ICapture {
public:
    CCapture() = default;
    CCapture(CCapture const&) = delete;
    CCapture& operator=(CCapture const&) = delete;

    IEventProvider& GetBeginCaptureEventProvider() const override;
    IEventProvider& GetEndCaptureEventProvider() const override;
    bool IsCapturing() const override;
    ~CCapture() override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    bool m_capturing = false;
    mutable CEventProvider m_begin;
    mutable CEventProvider m_end;
};

} // namespace Vesk::Core
