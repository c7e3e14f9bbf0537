#pragma once

#include <atomic>

#include "audio/pluginhost/vst3/IThreadUpdateNotifier.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

// One parameter of a hosted VST3 plug-in as a Lumbra parameter: plain values in, plain values
// out, converted through the plug-in's controller; the normalised value lives in its collection's
// array, from which the audio thread sends it. Value reads and writes may come from any thread;
// the controller is written only on the update thread (at once there, else on request). Its
// information (`CVST3ParamInfoAdapter` of the product's design) is its own CParamInfo.
class CVST3HostParamAdapter : public DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> {
public:
    // controller, value and changes are the collection's and outlive the adapter until Detach;
    // changes (may be null) counts every store into value.
    CVST3HostParamAdapter(Steinberg::Vst::IEditController* controller, const Steinberg::Vst::ParameterInfo& info,
                          std::atomic<double>* value, IThreadUpdateNotifier* notifier, std::atomic<uint64_t>* changes = nullptr);
    ~CVST3HostParamAdapter() override;
    CVST3HostParamAdapter(const CVST3HostParamAdapter&) = delete;
    CVST3HostParamAdapter& operator=(const CVST3HostParamAdapter&) = delete;

    // Any thread.
    [[nodiscard]] double GetValue() const override;
    // Any thread: plain value; listeners are told unless the value is the one the plug-in holds.
    void SetValue(double value) override;
    // Any thread: as SetValue, without the equality test and without telling listeners.
    void SetValueQuietly(double value);
    // Any thread: a normalised value the plug-in itself set; listeners are told.
    void ApplyPluginEdit(double normalized);
    // Update thread: writes the value to the controller when a write is pending.
    void WritePendingToController();
    // Set-up only: forgets the controller and the value slot; afterwards values read 0.
    void Detach();

    [[nodiscard]] const Steinberg::Vst::ParameterInfo& GetPluginInfo() const { return m_pluginInfo; }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_changed; }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override;
    void SetValueFromText(const char* text) override;
    void BeginCapture() override;
    void EndCapture() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture; }
    bool IsCapturing() const override { return m_capturing.load(std::memory_order_acquire) != 0; }

private:
    void StoreAndForward(double normalized);
    void NotifyChanged();

    Steinberg::Vst::IEditController* m_controller;
    Steinberg::Vst::ParameterInfo m_pluginInfo;
    std::atomic<double>* m_value;
    std::atomic<uint64_t>* m_changes;
    IThreadUpdateNotifier* m_notifier;
    DataModel::Objects::CParamInfo m_info;
    std::atomic<int32_t> m_pendingWrite{0};
    std::atomic<int32_t> m_capturing{0};
    std::atomic<int32_t> m_notifying{0};
    mutable System::CMTEventProvider m_changed;
    mutable System::CMTEventProvider m_beginCapture;
    mutable System::CMTEventProvider m_endCapture;
};

} // namespace Vesk::Audio::VST3Host
