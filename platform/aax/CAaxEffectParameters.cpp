/*
 * Supplies the default answers that a derived effect can override. Initialize stores the host's
 * two pointers before it runs EffectInit, so an override can already use them, and Uninitialize
 * drops them along with the parameters. The chunk calls agree on a single chunk, found through
 * index 0 and then sized and filled by its id.
 */
#include "platform/aax/CAaxEffectParameters.h"

namespace Vesk::Platform::Aax {

Result CAaxEffectParameters::Initialize(IAaxController* controller, IAaxTransport* transport)
{
    m_controller = controller;
    m_transport = transport;
    return EffectInit();
}

Result CAaxEffectParameters::Uninitialize()
{
    // Destroys the parameters, so pointers obtained from GetParameter end here.
    m_parameters.clear();
    m_controller = nullptr;
    m_transport = nullptr;
    return kSuccess;
}

Result CAaxEffectParameters::NotificationReceived(uint32_t, const void*, uint32_t)
{
    return kSuccess;
}

Result CAaxEffectParameters::GetNumberOfChunks(int32_t& count) const
{
    count = 1;
    return kSuccess;
}

Result CAaxEffectParameters::GetChunkIDFromIndex(int32_t index, uint32_t& id) const
{
    if (index != 0)
        return kErrorNullObject;
    id = kOwnChunkId;
    return kSuccess;
}

Result CAaxEffectParameters::GetChunkSize(uint32_t id, uint32_t& size) const
{
    size = id == kOwnChunkId ? static_cast<uint32_t>(kChunkRecordSize) : 0;
    return id == kOwnChunkId ? kSuccess : kErrorNullObject;
}

Result CAaxEffectParameters::GetChunk(uint32_t id, PlugInChunk* chunk) const
{
    if (id != kOwnChunkId || chunk == nullptr)
        return kErrorNullObject;
    // Only the size and the id are written; the other fields keep what the caller had in them.
    chunk->size = kChunkRecordSize;
    chunk->chunkId = kOwnChunkId;
    return kSuccess;
}

Result CAaxEffectParameters::SetChunk(uint32_t, const PlugInChunk*)
{
    return kSuccess;
}

Result CAaxEffectParameters::CompareActiveChunk(const PlugInChunk*, bool& equal) const
{
    equal = true;
    return kSuccess;
}

Result CAaxEffectParameters::GetCustomData(uint32_t, uint32_t, void*, uint32_t& sizeOut) const
{
    sizeOut = 0;
    return kSuccess;
}

Result CAaxEffectParameters::GetCurveData(uint32_t, const float*, uint32_t, float*) const
{
    return kErrorUnsupported;
}

void CAaxEffectParameters::AddParameter(std::unique_ptr<CAaxParameter> parameter)
{
    m_parameters.push_back(std::move(parameter));
}

CAaxParameter* CAaxEffectParameters::GetParameter(const std::string& identifier) const
{
    // Identifiers are not checked for duplicates when added; the one added first is found.
    for (const auto& parameter : m_parameters)
        if (parameter->Identifier() == identifier)
            return parameter.get();
    return nullptr;
}

} // namespace Vesk::Platform::Aax
