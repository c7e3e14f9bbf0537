/*
 * Keeps loaded audio data and, when another rate is asked for, a converted copy, and presents one
 * of the two through m_current. That raw pointer owns nothing: it stays valid because m_data or
 * m_resampled holds its target, so a change to either must be followed by a new m_current. Rate
 * changes and stream reads both settle this in UpdatePresented, while writing uses the loaded
 * data.
 */
#include "audio/files/CAudioDataPropertyValue.h"

#include <cstring>

#include "audio/files/AudioDataEquality.h"
#include "audio/files/AudioDataSerialization.h"
#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

namespace Vesk::Audio {

using DataModel::Objects::IDynamicPropertyValue;

bool CAudioDataPropertyValue::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValue::InterfaceId,
                           &Runtime::TObjectFactory<CAudioDataPropertyValue, IDynamicPropertyValue>::GetInstance());

namespace {

bool Is(const char* id, const char* wanted)
{
    return id != nullptr && std::strcmp(id, wanted) == 0;
}

} // namespace

CAudioDataPropertyValue::CAudioDataPropertyValue(DSP::IAudioData* data, bool autoResample)
    : m_data(data), m_current(data), m_sampleRate(data != nullptr ? data->GetSampleRate() : 0.0), m_autoResample(autoResample)
{
}

void* CAudioDataPropertyValue::GetMember(const char* id)
{
    return const_cast<void*>(static_cast<const CAudioDataPropertyValue*>(this)->GetMember(id));
}

const void* CAudioDataPropertyValue::GetMember(const char* id) const
{
    if (Is(id, ClassId))
        return this;
    if (Is(id, DSP::IAudioData::InterfaceId))
        return m_current;
    // The cast matters because callers turn the void pointer straight back into ISampleRate, whose
    // address inside the object may differ from this.
    if (Is(id, DSP::ISampleRate::InterfaceId) && m_autoResample)
        return static_cast<const DSP::ISampleRate*>(this);
    return nullptr;
}

bool CAudioDataPropertyValue::Equals(const IDynamicPropertyValue& other) const
{
    // A value of this class is compared by what it presents, so the same file shown at two
    // different rates is not equal.
    const auto* same = static_cast<const CAudioDataPropertyValue*>(other.QueryInterfaceConst(ClassId));
    const auto* data = same != nullptr
                           ? same->m_current
                           : static_cast<const DSP::IAudioData*>(other.QueryInterfaceConst(DSP::IAudioData::InterfaceId));
    return AudioDataEqual(m_current, data);
}

void CAudioDataPropertyValue::SetSampleRate(double rate)
{
    if (rate == m_sampleRate)
        return;
    m_sampleRate = rate;
    UpdatePresented();
}

void CAudioDataPropertyValue::UpdatePresented()
{
    if (!m_data) {
        m_current = nullptr;
        return;
    }
    // For data at 44100, a rate of 48000 presents a converted copy, while 0 or 44100 falls through
    // to the loaded data. The conversion starts from m_data each time, so losses do not add up
    // over several rate changes.
    if (m_sampleRate != 0.0 && m_sampleRate != m_data->GetSampleRate()) {
        if (!m_resampled || m_resampled->GetSampleRate() != m_sampleRate)
            m_resampled.reset(ResampleAudioData(*m_data, 1, m_sampleRate));
        m_current = m_resampled.get();
        return;
    }
    // This drops only this value's reference; a clone made earlier keeps the copy it presents.
    m_resampled.reset();
    m_current = m_data.get();
}

bool CAudioDataPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    (void)stream.WriteBool("autoResample", m_autoResample); // does not decide the result
    const bool ok = stream.WriteBool("isNull", !m_data);
    if (!m_data)
        return ok;
    return WriteAudioData(stream, *m_data) && ok;
}

bool CAudioDataPropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool hasFlag = stream.ReadBool("autoResample", m_autoResample);
    bool isNull = !m_data;
    const bool hasNull = stream.ReadBool("isNull", isNull);
    if (isNull) {
        m_data.reset();
        m_resampled.reset();
        m_current = nullptr;
        return (hasFlag || stream.IsIncremental()) && (hasNull || stream.IsIncremental());
    }
    // The old data fills in absent values during the read, so it may be replaced only once the
    // read is done.
    CAudioData* read = ReadAudioData(stream, m_data.get());
    m_data.reset(read);
    m_resampled.reset();
    m_current = read;
    // With auto-resample on, a rate already asked for survives new data: a value set to 48000 that
    // reads data at 44100 keeps 48000 and presents a converted copy. Otherwise the rate follows
    // the data, and UpdatePresented converts nothing.
    if (read != nullptr && (m_sampleRate == 0.0 || !m_autoResample))
        m_sampleRate = read->GetSampleRate();
    UpdatePresented();
    return read != nullptr;
}

} // namespace Vesk::Audio
