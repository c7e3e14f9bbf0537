/*
 * Stores parameters by position under indexed keys, with the persistency policy deciding row by
 * row whether a value takes part. Both directions build the key from the index, so the order of
 * the parameters is part of the stored format. Reading walks the live parameters: a complete
 * stream resets those it lacks, an incremental one leaves them alone. The output parameters go
 * through the same key scheme with metadata only.
 */
#include "audio/plugin/state/CInputParamsSerializer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "audio/plugin/IndexedKey.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::Audio::Plugin {

namespace {

std::string ValueKey(int index)
{
    return IndexedKey("p", index);
}

// A stored value never leaves its parameter's range (the DSP core may index with it).
double ClampToRange(double value, const DataModel::Objects::IConstParamInfo& info)
{
    // std::clamp requires low <= high, so a reversed range is sorted first: with min 10 and max
    // -10, low is -10 and high is 10, and a stored 25 becomes 10.
    const double low = std::min(info.GetMin(), info.GetMax());
    const double high = std::max(info.GetMin(), info.GetMax());
    return std::clamp(value, low, high);
}

const DataModel::IDataModelPersistencyPolicy* Policy()
{
    return &DataModel::CDataModelPersistencyPolicy::GetInstance();
}

} // namespace

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    const int count = m_params.GetCount();
    bool ok = stream.WriteInt("count", count);
    for (int i = 0; i < count; ++i) {
        const auto& param = m_params.GetAt(i);
        const std::string key = ValueKey(i);
        bool skipWhenDefault = false;
        // A refusal leaves the value out without counting as a failure. The same call sets
        // skipWhenDefault for the test below.
        if (!DataModel::Objects::WriteObjectMetadata(stream, key.c_str(), &param.GetObjectInfo(), Policy(), &skipWhenDefault))
            continue;
        const double value = param.GetValue();
        // The comparison is exact. A row left out here is filled from the default again when a
        // complete stream is read.
        if (skipWhenDefault && value == param.GetInfo().GetDefault())
            continue;
        // The write stands before `&& ok` so that one failed row does not stop the later ones from
        // being written.
        ok = stream.WriteDouble(key.c_str(), value) && ok;
    }
    return ok;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The const constructor leaves m_writable null. The assert stops a debug build, and the check
    // after it makes a build without asserts return false.
    assert(m_writable != nullptr && "built for writing only");
    if (m_writable == nullptr)
        return false;
    int32_t storedCount = 0;
    const bool hasCount = stream.ReadInt("count", storedCount);
    const bool partial = stream.IsIncremental();
    for (int i = 0; i < m_writable->GetCount(); ++i) {
        auto& param = m_writable->GetAt(i);
        const std::string key = ValueKey(i);
        if (!DataModel::Objects::ReadObjectMetadata(stream, key.c_str(), &param.GetObjectInfo(), Policy()))
            continue;
        double value = 0.0;
        // The finite test has to precede the clamp, which would turn an infinity into a range
        // limit and let a NaN through.
        if (stream.ReadDouble(key.c_str(), value) && std::isfinite(value))
            param.SetValue(ClampToRange(value, param.GetInfo()));
        else if (!partial)
            param.SetValue(param.GetInfo().GetDefault());
    }
    return hasCount || partial;
}

bool CAudioPluginInternalsBase::COutputParamsMetadataSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    for (int i = 0; i < m_params.GetCount(); ++i) {
        // These are the same "p" keys the input parameters use, so the two sets need separate
        // sections.
        const std::string key = ValueKey(i);
        (void)DataModel::Objects::WriteObjectMetadata(stream, key.c_str(), &m_params.GetAt(i).GetObjectInfo(), Policy(), nullptr);
    }
    return true;
}

bool CAudioPluginInternalsBase::COutputParamsMetadataSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    for (int i = 0; i < m_params.GetCount(); ++i) {
        const std::string key = ValueKey(i);
        (void)DataModel::Objects::ReadObjectMetadata(stream, key.c_str(), &m_params.GetAt(i).GetObjectInfo(), Policy());
    }
    return true;
}

} // namespace Vesk::Audio::Plugin
