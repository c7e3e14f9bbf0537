/*
 * Implements the lists through which events and parameter points pass between host and plug-in for
 * a processing call. A parameter change goes through CVST3ParameterChanges, which finds or claims
 * the queue for its identifier, and the queue stores the point in its slice of the shared block.
 * Full lists refuse new entries instead of growing, and bad indexes are answered with an error or
 * null.
 */
#include "audio/pluginhost/vst3/CVST3ProcessLists.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Hands out the pointer without addRef, since the lists' addRef and release count nothing and
// their lifetime belongs to the owner.
template <class I>
tresult AnswerInterface(I* self, const TUID iidWanted, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (IidEquals(iidWanted, I::iid.bytes) || IidEquals(iidWanted, FUnknown::iid.bytes)) {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace

tresult CVST3EventList::queryInterface(const TUID iidWanted, void** obj)
{
    return AnswerInterface<IEventList>(this, iidWanted, obj);
}

tresult CVST3EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    e = m_events[static_cast<size_t>(index)];
    return kResultOk;
}

tresult CVST3EventList::addEvent(Event& e)
{
    // Stops at the reserved capacity, because push_back beyond it would reallocate.
    if (m_events.size() >= m_events.capacity())
        return kOutOfMemory;
    m_events.push_back(e);
    return kResultOk;
}

tresult CVST3ParamValueQueue::queryInterface(const TUID iidWanted, void** obj)
{
    return AnswerInterface<IParamValueQueue>(this, iidWanted, obj);
}

tresult CVST3ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= m_count)
        return kInvalidArgument;
    sampleOffset = m_points[index].offset;
    value = m_points[index].value;
    return kResultOk;
}

tresult CVST3ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    if (m_points == nullptr || m_count >= kCapacity)
        return kOutOfMemory;
    index = m_count++;
    m_points[index] = {sampleOffset, value};
    return kResultOk;
}

// m_queues is declared before m_points and so is built first, which lets its size set the length
// of the block. A capacity of 2 gives 512 points: queue 0 starts at point 0, queue 1 at point 256.
// A negative capacity counts as zero.
CVST3ParameterChanges::CVST3ParameterChanges(int capacity)
    : m_queues(static_cast<size_t>(capacity > 0 ? capacity : 0)),
      m_points(new CVST3ParamValueQueue::Point[m_queues.size() * CVST3ParamValueQueue::kCapacity])
{
    for (size_t i = 0; i < m_queues.size(); ++i)
        m_queues[i].SetRoom(m_points.get() + i * CVST3ParamValueQueue::kCapacity);
}

tresult CVST3ParameterChanges::queryInterface(const TUID iidWanted, void** obj)
{
    return AnswerInterface<IParameterChanges>(this, iidWanted, obj);
}

IParamValueQueue* CVST3ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= m_used)
        return nullptr;
    return &m_queues[static_cast<size_t>(index)];
}

IParamValueQueue* CVST3ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // Reusing the queue already claimed for this identifier keeps one queue per parameter. Only
    // the first m_used queues are searched, as those beyond still hold identifiers from before the
    // last Clear.
    for (int32 i = 0; i < m_used; ++i) {
        if (m_queues[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &m_queues[static_cast<size_t>(i)];
        }
    }
    if (static_cast<size_t>(m_used) >= m_queues.size())
        return nullptr;
    index = m_used++;
    // Clear only sets m_used back to zero, so a queue's old points are dropped here, when it is
    // claimed again.
    m_queues[static_cast<size_t>(index)].Reset(id);
    return &m_queues[static_cast<size_t>(index)];
}

bool CVST3ParameterChanges::AddPoint(ParamID id, int32 offset, ParamValue value)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    int32 pointIndex = 0;
    return queue != nullptr && queue->addPoint(offset, value, pointIndex) == kResultOk;
}

} // namespace Vesk::Audio::VST3Host
