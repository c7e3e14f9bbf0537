#pragma once

#include <cstdint>

#include "framework/core/containers/IVector.h"
#include "framework/core/datamodel/IConstObjectInfo.h"

namespace Vesk::Audio::DSP {

// The read faces of a filter's channel layouts. Every face derives virtually from
// IConstObjectInfo, so one record answers a single name and description through all of them.

// A run of consecutive channels of one side of a configuration.
class IBusInfo : public virtual DataModel::IConstObjectInfo {
public:
    // Index of the first channel among the configuration's inputs (or outputs).
    virtual int32_t GetFirstChannel() const = 0;
    virtual int32_t GetChannelsCount() const = 0;
};

// One input channel; nothing beyond its name and description.
class IInputInfo : public virtual DataModel::IConstObjectInfo {};

// One output channel.
class IOutputInfo : public virtual DataModel::IConstObjectInfo {};

// A channel layout: its inputs and outputs (their counts are the channel counts) and the busses
// grouping them. The collections belong to the configuration; read them, do not keep them.
class IIOConfiguration : public virtual DataModel::IConstObjectInfo {
public:
    virtual const Containers::IVector<IInputInfo>& GetInputs() const = 0;
    virtual const Containers::IVector<IOutputInfo>& GetOutputs() const = 0;
    virtual const Containers::IVector<IBusInfo>& GetInputBusses() const = 0;
    virtual const Containers::IVector<IBusInfo>& GetOutputBusses() const = 0;
};

// A filter's process information: as a configuration it is the main (widest) layout; it also
// lists the layouts the filter supports.
class IProcessInfo : public virtual IIOConfiguration {
public:
    virtual const Containers::IVector<IIOConfiguration>& GetIOConfigurations() const = 0;
    // Index into GetIOConfigurations of the layout to use by default, -1 for none.
    virtual int32_t GetDefaultIOConfigurationIndex() const = 0;
};

} // namespace Vesk::Audio::DSP
