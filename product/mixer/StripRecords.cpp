/*
 * Makes parameter and string records under a given name, either from scratch or from an existing
 * record. The copying functions set the name after the copy, which would otherwise bring back the
 * source's name.
 */
#include "product/mixer/StripRecords.h"

#include "framework/datamodel/objects/CEnumToText.h"

namespace Vesk::Audio::DSP::Filters::StripRecords {

using namespace DataModel::Objects;

std::unique_ptr<CParamInfo> Switch(const std::string& name, const char* texts, double defaultValue,
                                   const Runtime::IClonableNamedObjectsFactory* metadata)
{
    // The range is 0 to 1, so a defaultValue of 1.0 starts the switch in the second state of
    // texts.
    return std::make_unique<CParamInfo>(kParamBoolean, name.c_str(), "", "", new CEnumToText(texts, 0, false), 0.0, 1.0,
                                        defaultValue, nullptr, metadata);
}

std::unique_ptr<CParamInfo> Renamed(const IConstParamInfo& source, const std::string& name,
                                    const Runtime::IClonableNamedObjectsFactory* metadata)
{
    auto record = std::make_unique<CParamInfo>();
    // Null metadata here means that the plain copy is left as it is.
    if (metadata) {
        record->CopyFromKeepingMetadata(source);
        record->SetFactory(metadata);
    } else {
        record->CopyFrom(source);
    }
    record->SetName(name.c_str());
    return record;
}

std::unique_ptr<CStringInfo> RenamedString(const IConstStringInfo& source, const std::string& name,
                                           const Runtime::IClonableNamedObjectsFactory* metadata)
{
    auto record = std::make_unique<CStringInfo>(source);
    record->SetName(name.c_str());
    // Unlike in Renamed, a null metadata is not treated apart: it is passed on and takes the place
    // of the source's.
    record->SetFactory(metadata);
    return record;
}

} // namespace Vesk::Audio::DSP::Filters::StripRecords
