#pragma once

#include <cstdint>

#include "audio/dsp/core/CAudioInitInfo.h"
#include "audio/dsp/core/CProcessorIOMap.h"
#include "audio/dsp/core/IAudioInitConfig.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessingOptions.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/core/core/MTRefCountItem.h"
#include "framework/core/core/OwnedPtr.h"

namespace Vesk::Serialization {
class IDeSerialize;
class IReadDataStream;
class ISerialize;
class IWriteDataStream;
} // namespace Vesk::Serialization

namespace Vesk::Audio::PluginHost {

using PluginHolder = Core::MTRefCountItem<Plugin::IAudioPlugin*, Core::OwnedPtr<Plugin::IAudioPlugin>>;
using InitConfigHolder = Core::MTRefCountItem<DSP::IAudioInitConfig&, Core::OwnedPtr<DSP::IAudioInitConfig>>;

// The common part of every slot value (built-in effects and each plug-in format): the live
// plug-in in a holder that every copy shares (counted atomically, so copies and the audio
// side's slot records may be made and dropped on different threads), the IO map, the
// oversampling and processing options, the audio-init records and the "AudioInitConfig" link.
// Everything else runs on the main thread; callers never run Init, SetIOMap, the oversampling
// setters and Load on one value at the same time. Never created on its own.
class CAudioPluginPropertyValue : public virtual IAudioPluginPropertyValue, public Plugin::IAudioProcessingOptions {
public:
    static constexpr const char* ClassId = "{5E522DDD-C426-466f-ACBD-6CBAA35C2FE6}";
    static constexpr const char* kIOMapId = "{9CBE95AB-0FFA-4D53-BDC3-E36467C9CCC0}";
    static constexpr const char* kStateLockId = "{6F363D38-016B-4C39-9FB4-A18240CE86B9}";
    // The ratios a slot offers; stored ratios are brought to the nearest of them.
    static constexpr double kMaxOversamplingRatio = 16.0;
    // The largest latency override a stored value may give (samples; about 22 s at 48 kHz).
    static constexpr int32_t kMaxLatencyOverride = 1 << 20;

    CAudioPluginPropertyValue& operator=(const CAudioPluginPropertyValue&) = delete;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    // Slot values never compare equal: every set counts as a change.
    bool Equals(const IDynamicPropertyValue&) const override { return false; }

    Core::IRefCountItem<Plugin::IAudioPlugin*>* GetPlugin() const override { return m_plugin; }
    const DSP::CProcessorIOMap& GetIOMap() const override { return m_ioMap; }
    void SetIOMap(const DSP::CProcessorIOMap& map) override;
    void SetOversampling(double ratio, int32_t quality) override;
    double GetOversamplingRatio() const override { return m_ratio; }
    int32_t GetOversamplingQuality() const override { return m_quality; }
    void SetOfflineOversampling(double ratio, int32_t quality) override;
    double GetOfflineOversamplingRatio() const override { return m_offlineRatio; }
    int32_t GetOfflineOversamplingQuality() const override { return m_offlineQuality; }
    void ConnectMetadata(const Runtime::INamedObjectsFactory& metadata) override;
    void DisconnectMetadata(const Runtime::INamedObjectsFactory& metadata) override;
    void Init(const DSP::CAudioInitInfo& params) override;

    void SetInfiniteTail(bool infinite) override { m_infiniteTail = infinite; }
    bool IsInfiniteTail() const override { return m_infiniteTail; }
    void SetLatency(int32_t latency) override { m_latency = latency; }
    int32_t GetLatency() const override { return m_latency; }

    const DSP::CAudioInitInfo& GetRequestedInit() const { return m_requested; }

    // A stored ratio brought to the offered ones (1, 2, 4, 8, 16); NaN, 0 and fractions give 1.
    static double OfferedRatio(double ratio);

protected:
    CAudioPluginPropertyValue();
    // Shares the plug-in and the init-config link; copies the rest.
    CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other);
    ~CAudioPluginPropertyValue() override;

    // Holds plugin (owned from now on, not null) in a new holder, wrapped for oversampling when
    // the settings ask for it; drops the previous holder. Does not prepare.
    void SetPlugin(Plugin::IAudioPlugin* plugin);
    // Drops the plug-in holder; the slot is empty.
    void ReleasePlugin();
    // Prepares the held processor for the current records and IO map; nothing without a plug-in.
    void ReinitProcessor(bool leading);
    // "ioMap", "oversamplingRatio", "oversamplingQuality", "offRatio" (when not 0),
    // "offQuality" (when not -1), "infiniteTail", "latency". True when every write succeeded.
    [[nodiscard]] bool SaveProcessingOptions(Serialization::IWriteDataStream& stream) const;
    // True when the IO map or an oversampling setting changed.
    [[nodiscard]] bool LoadProcessingOptions(const Serialization::IReadDataStream& stream);
    Plugin::IAudioPlugin* GetHeldPlugin() const;
    // Whether a document read from the stream may load plug-ins: not when the stream's context
    // has "loadExternalResources" = "false" (descriptions, previews).
    [[nodiscard]] static bool LoadsExternalResources(const Serialization::IReadDataStream& stream);
    // Hands a state document from one object to another (a plug-in and the state a slot keeps
    // while it has none); true when the document was written and read.
    static bool CopyStateDocument(const Serialization::ISerialize& from, Serialization::IDeSerialize& to);

private:
    DSP::CAudioInitInfo Adapted(const DSP::CAudioInitInfo& requested) const;
    bool LoadIOMap(const Serialization::IReadDataStream& stream);
    bool LoadOversampling(const Serialization::IReadDataStream& stream);
    const void* Find(const char* id, bool withStateLock) const;

    PluginHolder* m_plugin = nullptr;
    DSP::CProcessorIOMap m_ioMap;
    double m_ratio = 1.0;
    int32_t m_quality = 1;
    double m_offlineRatio = 0.0;
    int32_t m_offlineQuality = -1;
    bool m_infiniteTail = false;
    int32_t m_latency = -1;
    InitConfigHolder* m_initConfig = nullptr;
    DSP::CAudioInitInfo m_requested = EmptyInit();
    DSP::CAudioInitInfo m_effective = EmptyInit();

    static DSP::CAudioInitInfo EmptyInit();
};

// Copies counts, maps and the mute option of one IO map into another.
void CopyIOMap(const DSP::CProcessorIOMap& from, DSP::CProcessorIOMap& to);

} // namespace Vesk::Audio::PluginHost
