#pragma once

// The records the mixer's strips and busses make for the aggregates that keep them: each is
// handed over as it is, not copied (a copy clones the record's metadata).

#include <memory>
#include <string>

#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::Audio::DSP::Filters::StripRecords {

// An on/off switch named name whose two states read as texts ("Off;On").
std::unique_ptr<DataModel::Objects::CParamInfo> Switch(const std::string& name, const char* texts, double defaultValue,
                                                       const Runtime::IClonableNamedObjectsFactory* metadata);
// A copy of source named name; with metadata, that metadata instead of the source's.
std::unique_ptr<DataModel::Objects::CParamInfo> Renamed(const DataModel::Objects::IConstParamInfo& source,
                                                        const std::string& name,
                                                        const Runtime::IClonableNamedObjectsFactory* metadata);
// A copy of source named name, with metadata instead of the source's.
std::unique_ptr<DataModel::Objects::CStringInfo> RenamedString(const DataModel::Objects::IConstStringInfo& source,
                                                               const std::string& name,
                                                               const Runtime::IClonableNamedObjectsFactory* metadata);

} // namespace Vesk::Audio::DSP::Filters::StripRecords
