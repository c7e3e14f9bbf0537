#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "audio/dsp/core/CMultiCoreFilterParallelizer.h"
#include "framework/core/core/CCharString.h"
#include "product/mixer/MixerSlotChains.h"

namespace Vesk::Audio::MIDI {
class CMIDIRouter;
class CMIDIRouterClient;
} // namespace Vesk::Audio::MIDI

namespace Vesk::Audio::DSP::Filters {

class CFileRecorder;
class CPluginsChainFilter;

// The eight input strips that feed one bus of the mixer, run side by side on the worker pool and
// summed. Strip k takes channels k*C .. k*C + C - 1 of the input and runs channel pick, "Trim",
// recorder, four plug-in slots, pan, fader, "Mute" and meter; its names start with
// "<name>-<k+1> ". A soloed active strip mutes every other active strip. Only the first
// active-count strips run; the owner sets that count.
// Property changes and blocks come from the owner's processing context (audio thread); the
// construction and the analysis of MIDI dependencies are set-up work.
class CLumbraSubMixer : public CMultiCoreFilterParallelizer {
public:
    static constexpr int32_t kStrips = 8;
    static constexpr int32_t kSlotsPerStrip = 4;

    // router: the mixer's MIDI router (not owned); channels: C; firstSlot: router slot number
    // of strip 1's first slot; name: the bus name ("B1").
    // Set-up only (not while processing).
    CLumbraSubMixer(MIDI::CMIDIRouter* router, int32_t channels, int32_t firstSlot, const char* name);
    // A copy has strip MIDI nodes of its own on the same router, its strips' slot chains bound
    // to them, and its own slot list and recorders.
    // Set-up only (not while processing).
    CLumbraSubMixer(const CLumbraSubMixer& other);
    CLumbraSubMixer& operator=(const CLumbraSubMixer&) = delete;
    ~CLumbraSubMixer() override;

    // Set-up only (not while processing).
    IFilter* Clone() const override { return new CLumbraSubMixer(*this); }

    // Audio thread: no allocation, no lock.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    // Audio thread: no allocation, no lock.
    void Process(const CProcessData& data) noexcept override;
    // Audio thread: no allocation, no lock.
    bool ProcessIfNeeded(const CProcessData& data) noexcept override;
    // Also publishes the active strip count as "<name> Busses". Audio thread: no allocation, no lock.
    bool UpdateOutputParams() override;

    // Audio thread: no allocation, no lock.
    void ApplySolo(const IConstFilterProperties& values) noexcept;

    int32_t GetMuteIndex() const { return m_muteIndex; }
    int32_t GetParamsPerStrip() const { return m_paramsPerStrip; }
    int32_t GetBussesOutputIndex() const { return m_bussesIndex; }
    int32_t GetFirstSlot() const { return m_firstSlot; }
    const char* GetName() const { return m_name.GetString(); }
    SlotList& GetSlots() { return m_slots; }
    // The recorder of strip k, so that the owner can give it the latency offsets.
    CFileRecorder* GetRecorder(int32_t strip) const { return m_recorders[static_cast<size_t>(strip)]; }

    // The strips' slot chains share the sub-mixer's latency room agent and are given their
    // room with its own.
    void SetLatencyRoomAgent(Core::ICommand* agent) override;
    void PrepareLatencyRoom() override;

private:
    struct CStripParts;

    IFilter* BuildStrip(int32_t strip, int32_t channels, const Core::CCharString& folder, const CStripParts& parts);
    // Binds a copied strip's slot chain to this sub-mixer's node k and takes its slots and recorder.
    void AdoptStrip(int32_t k);

    SlotList m_slots;
    MIDI::CMIDIRouter* m_router;
    std::array<std::unique_ptr<MIDI::CMIDIRouterClient>, kStrips> m_nodes;
    std::array<CFileRecorder*, kStrips> m_recorders{};
    std::array<CPluginsChainFilter*, kStrips> m_chains{};
    int32_t m_muteIndex = -1;
    int32_t m_paramsPerStrip = 0;
    int32_t m_bussesIndex = -1;
    int32_t m_firstSlot;
    Core::CCharString m_name;
};

} // namespace Vesk::Audio::DSP::Filters
