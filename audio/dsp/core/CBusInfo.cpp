/*
 * Builds and copies bus descriptions, keeping the channel range exactly as given and leaving the
 * rest to the base object information.
 */
#include "audio/dsp/core/CBusInfo.h"

namespace Vesk::Audio::DSP {

CBusInfo::CBusInfo(const char* name, int32_t firstChannel, int32_t channelsCount)
    : DataModel::CObjectInfo(name), m_firstChannel(firstChannel), m_channelsCount(channelsCount)
{
}

CBusInfo& CBusInfo::operator=(const CBusInfo& other)
{
    if (this != &other) {
        DataModel::CObjectInfo::operator=(other);
        m_firstChannel = other.m_firstChannel;
        m_channelsCount = other.m_channelsCount;
    }
    return *this;
}

void CBusInfo::CopyFrom(const IBusInfo& other)
{
    // The base notifies during this call, so a listener that reads the channel range then still
    // gets the old values.
    DataModel::CObjectInfo::CopyFrom(other);
    m_firstChannel = other.GetFirstChannel();
    m_channelsCount = other.GetChannelsCount();
}

} // namespace Vesk::Audio::DSP
