#pragma once

#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/core/datamodel/CObjectInfo.h"

namespace Vesk::Audio::DSP {

// One output channel of a configuration; named "Out" unless a caller supplies another name.
class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo {
public:
    static constexpr const char* DefaultName = "Out";

    explicit COutputInfo(const char* name = DefaultName, const char* description = nullptr)
        : DataModel::CObjectInfo(name, description)
    {
    }
    COutputInfo(const COutputInfo& other) = default;
    ~COutputInfo() override = default;
    COutputInfo& operator=(const COutputInfo& other)
    {
        DataModel::CObjectInfo::operator=(other);
        return *this;
    }
};

} // namespace Vesk::Audio::DSP
