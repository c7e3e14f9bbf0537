#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "platform/audiounit/AUEventListener.h"

namespace Vesk::Audio::AUHost {

// One parameter of a hosted Audio Unit as a Lumbra parameter (global scope, element 0). Values
// are read from and written to the unit directly; value and gesture events come from an event
// listener on the main run loop, so listeners hear them on the main thread, at most every 0.05 s.
// GetValue, SetValue and the captures may be called from any thread (the unit's parameter calls
// are thread-safe); Bind and Update are set-up calls on the main thread. Its information
// (`CAUParamInfoAdapter` of the product's design) is its own CParamInfo with a CAUParamValueToText.
class CAUHostParamAdapter : public DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> {
public:
    static constexpr float kNotificationInterval = 0.05f;

    CAUHostParamAdapter(Platform::AU::AudioUnit unit, Platform::AU::AudioUnitParameterID id);
    ~CAUHostParamAdapter() override;
    CAUHostParamAdapter(const CAUHostParamAdapter&) = delete;
    CAUHostParamAdapter& operator=(const CAUHostParamAdapter&) = delete;

    // Main thread: attaches the adapter to a parameter (null: to none, which ends its listener).
    void Bind(Platform::AU::AudioUnit unit, Platform::AU::AudioUnitParameterID id);
    // Main thread: reads the parameter's information from the unit.
    void Update();

    [[nodiscard]] double GetValue() const override;
    void SetValue(double value) override;
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_changed; }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    // The value's text, a blank and the unit text (when there is one); the caller frees it with delete[].
    char* GetValueText() const override;
    void SetValueFromText(const char* text) override;
    void BeginCapture() override;
    void EndCapture() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture; }
    bool IsCapturing() const override { return m_capturing.load(std::memory_order_acquire); }

    [[nodiscard]] Platform::AU::AudioUnitParameterID GetParameterID() const { return m_id; }

private:
    static void OnAUEvent(void* refCon, void* object, const Platform::AU::AudioUnitEvent* event, uint64_t hostTime,
                          Platform::AU::AudioUnitParameterValue value);
    void Send(uint32_t eventType);
    void DisposeListener();

    mutable System::CMTEventProvider m_changed;
    mutable System::CMTEventProvider m_beginCapture;
    mutable System::CMTEventProvider m_endCapture;
    Platform::AU::AudioUnit m_unit = nullptr;
    Platform::AU::AudioUnitParameterID m_id = 0;
    Platform::AU::AUEventListenerRef m_listener = nullptr;
    std::atomic<bool> m_capturing{false};
    DataModel::Objects::CParamInfo m_info;
};

} // namespace Vesk::Audio::AUHost
