#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// One parameter of a hosted VST 2 plug-in as a Lumbra parameter: a value from 0 to 1 read from
// and written to the plug-in. Changes from either side are announced by the value-changed
// provider: Lumbra's through the host callback's automation notice, the plug-in's through the
// host callback itself. Any thread. Its information (`CVSTParamInfoAdapter` of the product's
// design) is its own CParamInfo, with the texts of GetValueString.
class CVSTHostParamAdapter : public DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> {
public:
    // With cockos, values read and parse through the plug-in's Cockos texts when it serves them.
    CVSTHostParamAdapter(Platform::Vst2::AEffect* effect, Platform::Vst2::HostCallback host, int32_t index, bool cockos = false);
    ~CVSTHostParamAdapter() override;
    CVSTHostParamAdapter(const CVSTHostParamAdapter&) = delete;
    CVSTHostParamAdapter& operator=(const CVSTHostParamAdapter&) = delete;

    [[nodiscard]] double GetValue() const override;
    void SetValue(double value) override;
    char* GetValueText() const override;
    void SetValueFromText(const char* text) override;
    // The text a value of this parameter reads as, in the plug-in's words when it says.
    [[nodiscard]] std::string GetValueString() const;
    [[nodiscard]] bool SetValueFromString(const char* text);

    // Called by the host callback for the plug-in's own gestures and edits.
    void NotifyChanged() { m_changed.Notify(); }
    void PluginBeginEdit();
    void PluginEndEdit();

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_changed; }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    void BeginCapture() override;
    void EndCapture() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture; }
    bool IsCapturing() const override { return m_capturing.load(std::memory_order_acquire) != 0; }

private:
    std::string Dispatch(int32_t opcode, std::size_t capacity) const;

    Platform::Vst2::AEffect* m_effect;
    Platform::Vst2::HostCallback m_host;
    int32_t m_index;
    std::string m_label;
    DataModel::Objects::CParamInfo m_info;
    std::atomic<int32_t> m_capturing{0};
    mutable System::CMTEventProvider m_changed;
    mutable System::CMTEventProvider m_beginCapture;
    mutable System::CMTEventProvider m_endCapture;
};

// The parameters of a hosted VST 2 plug-in, one adapter each; the count never changes.
class CVSTHostParamsAdapter : public Plugin::IAudioProcessor::CParamsVector {
public:
    using CParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;
    // The most parameters read from a plug-in; a plug-in declaring more offers the first ones.
    static constexpr int32_t kMaxParameters = 100000;

    // Set-up only.
    void Build(Platform::Vst2::AEffect* effect, Platform::Vst2::HostCallback host, bool cockos);

    int GetCount() const override { return static_cast<int>(m_params.size()); }
    CParam& GetAt(int index) override { return *m_params[static_cast<size_t>(index)]; }
    const CParam& GetAt(int index) const override { return *m_params[static_cast<size_t>(index)]; }
    [[nodiscard]] CVSTHostParamAdapter& GetParam(int index) { return *m_params[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CVSTHostParamAdapter>> m_params;
};

} // namespace Vesk::Audio::VSTHost
