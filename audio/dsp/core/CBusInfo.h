#pragma once

#include <cstdint>

#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/core/datamodel/CObjectInfo.h"

namespace Vesk::Audio::DSP {

// A bus of a configuration. The two counts have no setters: the configurations' constructors and
// copies write them.
class CBusInfo : public DataModel::CObjectInfo, public virtual IBusInfo {
public:
    CBusInfo() = default;
    CBusInfo(const char* name, int32_t firstChannel, int32_t channelsCount);
    CBusInfo(const CBusInfo& other) = default;
    ~CBusInfo() override = default;

    // Object information and both counts.
    CBusInfo& operator=(const CBusInfo& other);

    using DataModel::CObjectInfo::CopyFrom;
    // Name, description and factory (notifying once, as CObjectInfo does), then both counts
    // without a further notification.
    virtual void CopyFrom(const IBusInfo& other);
    int32_t GetFirstChannel() const override { return m_firstChannel; }
    int32_t GetChannelsCount() const override { return m_channelsCount; }

private:
    friend class CIOConfiguration;

    int32_t m_firstChannel = 0;
    int32_t m_channelsCount = 0;
};

} // namespace Vesk::Audio::DSP
