#pragma once

#include <cstddef>

#include "framework/datamodel/objects/CIndexedCaptureNotices.h"

namespace Vesk::Audio::Plugin {

// Hands the gestures and value changes of a core processor's parameters
// (CCoreProcessor::GetParamNotices) to the host adapter of the same index: one listener for a
// format's whole list of adapters instead of three on each parameter. Adapters is a random-access
// list of pointers (raw or owning) to adapters with OnBeginCapture, OnEndCapture and
// OnValueChanged; an index past its end or a null entry is passed over. Listen and Stop are
// main-thread calls; the relay stops at its end, and it is stopped before the list changes.
template <class Adapters>
class TParamNoticeRelay final : public DataModel::Objects::IIndexedCaptureListener {
public:
    explicit TParamNoticeRelay(const Adapters& adapters) : m_adapters(adapters) {}
    ~TParamNoticeRelay() override { Stop(); }
    TParamNoticeRelay(const TParamNoticeRelay&) = delete;
    TParamNoticeRelay& operator=(const TParamNoticeRelay&) = delete;

    void Listen(DataModel::Objects::CIndexedCaptureNotices& notices)
    {
        Stop();
        m_notices = &notices;
        notices.Add(*this);
    }
    void Stop()
    {
        if (m_notices == nullptr)
            return;
        m_notices->Remove(*this);
        m_notices = nullptr;
    }

    // The gesture's thread (any thread).
    void OnCaptureBegun(int index) override
    {
        if (auto* adapter = At(index))
            adapter->OnBeginCapture();
    }
    void OnCaptureEnded(int index) override
    {
        if (auto* adapter = At(index))
            adapter->OnEndCapture();
    }
    void OnValueChanged(int index) override
    {
        if (auto* adapter = At(index))
            adapter->OnValueChanged();
    }

private:
    [[nodiscard]] auto* At(int index) const
    {
        const bool inside = index >= 0 && static_cast<size_t>(index) < m_adapters.size();
        return inside && m_adapters[static_cast<size_t>(index)] ? &*m_adapters[static_cast<size_t>(index)] : nullptr;
    }

    const Adapters& m_adapters;
    DataModel::Objects::CIndexedCaptureNotices* m_notices = nullptr;
};

} // namespace Vesk::Audio::Plugin
