#pragma once

#include <cstdint>
#include <memory>

#include "audio/dsp/core/CIOConfiguration.h"
#include "audio/dsp/core/IIOConfiguration.h"

namespace Vesk::Audio::DSP {

// A filter's process information. As a CIOConfiguration it is the main configuration; it adds
// the supported configurations and the default index. A filter runs on list entry k when its
// set-up chose an index k within the list, else on the main configuration, so a record with an
// empty list always runs on its main configuration. The list is never changed once it is made,
// so copies share it, and the standard sets (Create...) are made once for all the filters alive
// that ask for the same one (the main configuration stays each record's own).
class CProcessInfo : public CIOConfiguration, public virtual IProcessInfo {
public:
    using Configurations = CoreUtilities::TDynamicCollection<CIOConfiguration, IIOConfiguration>;

    static constexpr const char* MainName = "Main";

    // Unnamed, 0 x 0, no busses, no list.
    CProcessInfo();
    // "Main" inputs x outputs with the given channel records; no list.
    CProcessInfo(int32_t inputs, int32_t outputs, const CInputInfo* inputInfos = nullptr,
                 const COutputInfo* outputInfos = nullptr);
    // "Main" as wide as the widest entries (no busses) and copies of the count configurations.
    CProcessInfo(int32_t count, const CIOConfiguration* configurations, int32_t defaultIndex);
    explicit CProcessInfo(const IProcessInfo& other);
    CProcessInfo(const CProcessInfo& other);
    ~CProcessInfo() override = default;
    CProcessInfo& operator=(const CProcessInfo& other);

    // The standard sets filters build.
    // "Main" channels x channels and the list 1x1, 2x2, ..., channels x channels.
    static CProcessInfo CreateForChannels(int32_t channels);
    // "Main" inputs x outputs and every (k step) x (m step) up to it, outputs-major:
    // for 4, 4, 2 the list is 2x2, 4x2, 2x4, 4x4.
    static CProcessInfo CreateInSteps(int32_t inputs, int32_t outputs, int32_t step);
    // "Main" inputs x 0 and the list 1x0, ..., inputs x 0.
    static CProcessInfo CreateForInputs(int32_t inputs);

    const Containers::IVector<IIOConfiguration>& GetIOConfigurations() const override { return *m_configurations; }
    int32_t GetDefaultIOConfigurationIndex() const override { return m_defaultIndex; }

    // Widens the main configuration's channels to the largest counts of the list (0 x 0 for an
    // empty list); busses are left alone.
    void TakeWidestChannels();
    // Copies into the main configuration the output busses of the entry with the most output
    // busses, then the input busses of the entry with the most input busses (ties: more
    // channels, then the earlier entry). Nothing for an empty list.
    void TakeWidestBusses();

private:
    using SharedConfigurations = std::shared_ptr<const Configurations>;
    enum class ESet { Channels, Steps, Inputs };

    // The list of a standard set, shared with every record alive that holds the same set.
    // Any thread (the sets are guarded by a lock of their own).
    static SharedConfigurations SharedSet(ESet set, int32_t inputs, int32_t outputs, int32_t step);
    static SharedConfigurations MakeSet(ESet set, int32_t inputs, int32_t outputs, int32_t step);
    static const SharedConfigurations& EmptyList();
    // "Main" with the channels and busses of the set's last (widest) entry, whose records it
    // shares, and the set; the set is not empty.
    explicit CProcessInfo(SharedConfigurations set);
    // Holds a standard set; the main configuration shares the records of its widest entry.
    void TakeSet(SharedConfigurations list);

    // Never null.
    SharedConfigurations m_configurations;
    int32_t m_defaultIndex = -1;
};

} // namespace Vesk::Audio::DSP
