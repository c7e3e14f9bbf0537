#pragma once

#include <atomic>
#include <cstdint>

#include "framework/core/core/ICapture.h"
#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::DataModel {

// A capture state that any thread may begin and end. It does not nest: of two threads that begin
// at once exactly one notifies, and one EndCapture ends the capture. Destruction notifies nothing.
class CMTCapture : public virtual Core::ICapture {
public:
    CMTCapture() = default;
    CMTCapture(const CMTCapture&) = delete;
    CMTCapture& operator=(const CMTCapture&) = delete;

    // Any thread.
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_begin; }
    // Any thread.
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_end; }
    // Any thread.
    bool IsCapturing() const override { return m_state.load() == 1; }
    ~CMTCapture() override = default;
    // Any thread. The listeners run on the thread that begins.
    void BeginCapture() override;
    // Any thread. The listeners run on the thread that ends.
    void EndCapture() override;

private:
    mutable System::CMTEventProvider m_begin;
    mutable System::CMTEventProvider m_end;
    std::atomic<std::int32_t> m_state{0};
};

} // namespace Vesk::DataModel
