#include "audio/dsp/core/CBusInfo.h"

namespace Vesk::Audio::DSP {

CBusInfo::CBusInfo(const char* name, int32_t firstChannel, int32_t channelsCount)
    : DataModel::CObjectInfo(name), m_FirstChannel(firstChannel), m_ChannelsCount(channelsCount)
{
}

CBusInfo& CBusInfo::operator=(const CBusInfo& other)
{
    if (this != &other) {
        DataModel::CObjectInfo::operator=(other);
        m_FirstChannel = other.m_FirstChannel;
        m_ChannelsCount = other.m_ChannelsCount;
    }
    return *this;
}

void CBusInfo::CopyFrom(const IBusInfo& other)
{
    DataModel::CObjectInfo::CopyFrom(other);
    m_FirstChannel = other.GetFirstChannel();
    m_ChannelsCount = other.GetChannelsCount();
}

} // namespace Vesk::Audio::DSP
