#pragma once

#include <vector>

#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::Audio::Plugin {

// The global settings of a plug-in, stored in the XML file "global.pref" of the preferences
// folder (root "GlobalSettings"; any root is read). Default CC settings: inputs on any channel
// with controller = index when there are fewer than 128 parameters, else running through channel 1
// controllers 0-127, channel 2 ...; outputs running from channel 1 controller 1. Values read from
// the file are checked: a refresh rate outside 1 to 1000 Hz gives the default, a program change
// channel outside -1 to 16 gives -1; the CC lists keep one setting per parameter (at most
// kMaxCCSettings), whatever the file holds.
class CAudioPluginDefaultSettings : public IAudioPluginDefaultSettings, public virtual Serialization::ISerializable {
public:
    static constexpr std::int32_t kVersion = 4;
    static constexpr int kMaxCCSettings = 4096;
    static constexpr double kMinRefreshRate = 1.0;
    static constexpr double kMaxRefreshRate = 1000.0;

    // Main thread. paths is not owned and must outlive the settings.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath& paths);
    ~CAudioPluginDefaultSettings() override = default;
    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Main thread. Stores the rate; fires nothing.
    void SetDefaultOutputRefreshRate(double rate) { m_defaultRefreshRate = rate; }
    // Main thread. One default setting per parameter (at most kMaxCCSettings of each).
    void SetParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                       const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);

    void Load() override;
    void Save() override;
    void SetSkinFile(const char* path) override;
    void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetOutputRefreshRate(double rate) override;
    void SetProgramChangeChannel(int channel) override { m_programChangeChannel = channel; }
    void SetMidiOutForInputParamsEnabled(bool enabled) override;
    void GetSkinFile(char*& path) const override;
    void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
    void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
    double GetOutputRefreshRate() const override { return m_refreshRate; }
    int GetProgramChangeChannel() const override { return m_programChangeChannel; }
    bool IsMidiOutForInputParamsEnabled() const override { return m_midiOutEnabled; }
    void GetDefaultSkinFile(char*& path) const override;
    void MakeDefaultInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
    void MakeDefaultOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
    double GetDefaultOutputRefreshRate() const override { return m_defaultRefreshRate; }
    Core::IEventProvider& GetInputCCSettingsEvents() override { return m_inputEvents; }
    Core::IEventProvider& GetOutputCCSettingsEvents() override { return m_outputEvents; }
    Core::IEventProvider& GetReservedEvents() override { return m_reservedEvents; }
    Core::IEventProvider& GetOutputRefreshRateEvents() override { return m_refreshRateEvents; }
    Core::IEventProvider& GetMidiOutEvents() override { return m_midiOutEvents; }

private:
    // A parameter's values at positions 0 and 1: all a default setting takes from it.
    struct SRange {
        double min = 0.0;
        double max = 0.0;
    };
    using CRanges = std::vector<SRange>;

    static void TakeRanges(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& from, CRanges& to);
    // Resets skin, CC settings and refresh rate to their defaults.
    void Reset();
    [[nodiscard]] bool ReadSkinFile(const Serialization::IReadDataStream& stream);
    [[nodiscard]] bool ReadCCSettings(const Serialization::IReadDataStream& stream);
    [[nodiscard]] bool ReadScalars(const Serialization::IReadDataStream& stream, std::int32_t version);

    CMIDIController::CInputSettings m_inputSettings;
    CMIDIController::COutputSettings m_outputSettings;
    Core::CCharString m_skinFile;
    const IAudioPluginDataPath& m_paths;
    int m_programChangeChannel = -1;
    bool m_midiOutEnabled = false;
    System::CMTEventProvider m_inputEvents;
    System::CMTEventProvider m_outputEvents;
    System::CMTEventProvider m_reservedEvents;
    System::CMTEventProvider m_refreshRateEvents;
    System::CMTEventProvider m_midiOutEvents;
    CRanges m_inputRanges;
    CRanges m_outputRanges;
    mutable System::CCriticalSection m_inputLock;
    mutable System::CCriticalSection m_outputLock;
    mutable System::CCriticalSection m_skinLock;
    Core::CCharString m_dataFolder;
    double m_refreshRate = 50.0;
    double m_defaultRefreshRate = 50.0;
};

} // namespace Vesk::Audio::Plugin
