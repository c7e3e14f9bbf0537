#pragma once

#include <memory>
#include <vector>

#include "platform/vst3/Vst3Processing.h"

namespace Vesk::Audio::VST3Host {

// The host's event and parameter-change lists of one processor. They are members of their
// processor, allocated at set-up with fixed room, so filling and clearing them on the audio
// thread allocates nothing; references a plug-in takes are not counted. Used by the thread
// that processes.
class CVST3EventList final : public Steinberg::Vst::IEventList {
public:
    explicit CVST3EventList(int capacity) { m_events.reserve(static_cast<size_t>(capacity)); }
    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override { return 1; }
    Steinberg::uint32 release() override { return 1; }
    Steinberg::int32 getEventCount() override { return static_cast<Steinberg::int32>(m_events.size()); }
    Steinberg::tresult getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult addEvent(Steinberg::Vst::Event& e) override;
    void Clear() { m_events.clear(); }

private:
    std::vector<Steinberg::Vst::Event> m_events;
};

class CVST3ParamValueQueue final : public Steinberg::Vst::IParamValueQueue {
public:
    // Points one queue holds in one call; later points of the call are refused.
    static constexpr int kCapacity = 256;
    struct Point {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };

    // A queue without room (it refuses every point) until its list gives it some (SetRoom).
    CVST3ParamValueQueue() = default;
    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override { return 1; }
    Steinberg::uint32 release() override { return 1; }
    Steinberg::Vst::ParamID getParameterId() override { return m_id; }
    Steinberg::int32 getPointCount() override { return m_count; }
    Steinberg::tresult getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                Steinberg::int32& index) override;
    void Reset(Steinberg::Vst::ParamID id)
    {
        m_id = id;
        m_count = 0;
    }
    // Set-up: room for kCapacity points (not owned; it outlives the queue's use).
    void SetRoom(Point* room) { m_points = room; }

private:
    Steinberg::Vst::ParamID m_id = 0;
    Steinberg::int32 m_count = 0;
    Point* m_points = nullptr;
};

// The queues of one list share one block of points, kCapacity a queue, that is left unwritten
// until points arrive: a list costs no resident memory for queues a block never fills (a queue
// of its own room would cost a page each).
class CVST3ParameterChanges final : public Steinberg::Vst::IParameterChanges {
public:
    explicit CVST3ParameterChanges(int capacity);
    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override { return 1; }
    Steinberg::uint32 release() override { return 1; }
    Steinberg::int32 getParameterCount() override { return m_used; }
    Steinberg::Vst::IParamValueQueue* getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* addParameterData(const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override;
    void Clear() { m_used = 0; }
    // Adds one point to the parameter's queue; false when the list or the queue is full.
    bool AddPoint(Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value);

private:
    std::vector<CVST3ParamValueQueue> m_queues;
    // Default-initialised: its pages stay untouched until points are written.
    std::unique_ptr<CVST3ParamValueQueue::Point[]> m_points;
    Steinberg::int32 m_used = 0;
};

} // namespace Vesk::Audio::VST3Host
