#pragma once

#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/core/datamodel/CObjectInfo.h"

namespace Vesk::Audio::DSP {

// One input channel of a configuration; named "In" unless a caller supplies another name.
class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo {
public:
    static constexpr const char* DefaultName = "In";

    explicit CInputInfo(const char* name = DefaultName, const char* description = nullptr)
        : DataModel::CObjectInfo(name, description)
    {
    }
    CInputInfo(const CInputInfo& other) = default;
    ~CInputInfo() override = default;
    CInputInfo& operator=(const CInputInfo& other)
    {
        DataModel::CObjectInfo::operator=(other);
        return *this;
    }
};

} // namespace Vesk::Audio::DSP
