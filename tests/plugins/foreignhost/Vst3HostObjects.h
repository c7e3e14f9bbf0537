#pragma once
// The host objects of a VST3 host of our own that knows nothing of our toolkit: the frame with its
// run loop (the descriptors and timers an editor registers, served by one pass of the host's loop),
// the component handler that records the edits, the host's memory stream for states, the host's
// event list, its bus buffers and an active processor, and the module's one class created and
// initialised as a host does. Each lives on the host's GUI thread
// unless its comment says otherwise.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processing.h"
#include "platform/vst3/Vst3View.h"
#include "tests/plugins/foreignhost/CForeignHostSession.h"
#include "tests/plugins/foreignhost/CForeignHostWindow.h"

namespace Vesk::TestSupport::ForeignHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

const std::string kModule = std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3/Contents/x86_64-linux/LumbraVST3.so";

// The answer to queryInterface of a host object that is FUnknown and one interface I.
template <class I>
tresult AnswerOneInterface(I* self, const TUID iid, void** obj)
{
    *obj = nullptr;
    if (!IidEquals(iid, FUnknown::iid.bytes) && !IidEquals(iid, I::iid.bytes))
        return kNoInterface;
    *obj = self;
    return kResultOk;
}

// The host's frame and its run loop, as one object (the editor finds the loop by asking the frame):
// the descriptors and timers registered, served by Serve, and the resizes the editor asked for,
// which the host applies to its window.
class CHostFrame : public IPlugFrame, public Linux::IRunLoop {
public:
    tresult queryInterface(const TUID iid, void** obj) override
    {
        *obj = nullptr;
        if (IidEquals(iid, FUnknown::iid.bytes) || IidEquals(iid, IPlugFrame::iid.bytes))
            *obj = static_cast<IPlugFrame*>(this);
        else if (IidEquals(iid, Linux::IRunLoop::iid.bytes))
            *obj = static_cast<Linux::IRunLoop*>(this);
        else
            return kNoInterface;
        ++refs;
        return kResultOk;
    }
    uint32 addRef() override { return static_cast<uint32>(++refs); }
    uint32 release() override { return static_cast<uint32>(--refs); }

    tresult resizeView(IPlugView* view, ViewRect* rect) override
    {
        resizes.push_back(*rect);
        if (window != nullptr)
            window->Resize(rect->right - rect->left, rect->bottom - rect->top);
        (void)view->onSize(rect);
        return kResultOk;
    }

    tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr || fd < 0)
            return kInvalidArgument;
        handler->addRef();
        handlers.push_back({handler, fd});
        return kResultOk;
    }
    tresult unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        const auto found =
            std::find_if(handlers.begin(), handlers.end(), [&](const auto& each) { return each.first == handler; });
        if (found == handlers.end())
            return kInvalidArgument;
        handlers.erase(found);
        handler->release();
        return kResultOk;
    }
    tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;
        handler->addRef();
        timers[handler] = {std::chrono::milliseconds(milliseconds), Clock::now() + std::chrono::milliseconds(milliseconds)};
        return kResultOk;
    }
    tresult unregisterTimer(Linux::ITimerHandler* handler) override
    {
        if (timers.erase(handler) == 0)
            return kInvalidArgument;
        handler->release();
        return kResultOk;
    }

    // One pass of the host's loop: waits up to 5 ms for a registered descriptor (or the host's own
    // connection), then runs what is ready and the timers that are due.
    void Serve()
    {
        std::vector<pollfd> fds;
        const auto registered = handlers;
        for (const auto& [handler, fd] : registered)
            fds.push_back({fd, POLLIN, 0});
        if (window != nullptr)
            fds.push_back({window->GetFileDescriptor(), POLLIN, 0});
        (void)poll(fds.data(), fds.size(), 5);
        for (size_t i = 0; i < registered.size(); ++i) {
            const bool stillThere =
                std::any_of(handlers.begin(), handlers.end(), [&](const auto& each) { return each == registered[i]; });
            if ((fds[i].revents & POLLIN) != 0 && stillThere)
                registered[i].first->onFDIsSet(registered[i].second);
        }
        if (window != nullptr)
            window->DrainEvents();
        const auto now = Clock::now();
        std::vector<Linux::ITimerHandler*> due;
        for (auto& [handler, timer] : timers)
            if (timer.second <= now) {
                due.push_back(handler);
                timer.second = now + timer.first;
            }
        for (Linux::ITimerHandler* handler : due)
            if (timers.contains(handler))
                handler->onTimer();
    }

    using Clock = std::chrono::steady_clock;
    int refs = 0;
    CForeignHostWindow* window = nullptr;
    std::vector<ViewRect> resizes;
    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> handlers;
    std::map<Linux::ITimerHandler*, std::pair<std::chrono::milliseconds, Clock::time_point>> timers;
};

// The edits the editor sends, as the host records them.
class CHostHandler : public IComponentHandler {
public:
    tresult queryInterface(const TUID iid, void** obj) override { return AnswerOneInterface<IComponentHandler>(this, iid, obj); }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult beginEdit(ParamID) override { return kResultOk; }
    tresult performEdit(ParamID id, ParamValue value) override
    {
        edits.emplace_back(id, value);
        return kResultOk;
    }
    tresult endEdit(ParamID) override { return kResultOk; }
    tresult restartComponent(int32 flags) override
    {
        restarts.push_back(flags);
        return kResultOk;
    }

    std::vector<std::pair<ParamID, ParamValue>> edits;
    std::vector<int32> restarts;
};

// The host's own memory stream for the plug-in's state: what it writes, then read from the start.
class CHostStream : public IBStream {
public:
    explicit CHostStream(std::string bytes = {}) : bytes(std::move(bytes)) {}
    tresult queryInterface(const TUID iid, void** obj) override { return AnswerOneInterface<IBStream>(this, iid, obj); }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const size_t count = std::min(bytes.size() - position, static_cast<size_t>(std::max(numBytes, 0)));
        std::memcpy(buffer, bytes.data() + position, count);
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<int32>(count);
        return kResultOk;
    }
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(std::max(numBytes, 0)));
        position = bytes.size();
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }
    tresult seek(int64 pos, int32 mode, int64* result) override
    {
        const int64 base = mode == 0 ? 0 : mode == 1 ? static_cast<int64>(position) : static_cast<int64>(bytes.size());
        if (base + pos < 0 || base + pos > static_cast<int64>(bytes.size()))
            return kInvalidArgument;
        position = static_cast<size_t>(base + pos);
        if (result != nullptr)
            *result = static_cast<int64>(position);
        return kResultOk;
    }
    tresult tell(int64* pos) override
    {
        *pos = static_cast<int64>(position);
        return kResultOk;
    }

    std::string bytes;
    size_t position = 0;
};

// The events of one block, given to the plug-in or filled by it (audio thread of the host).
class CHostEventList : public IEventList {
public:
    tresult queryInterface(const TUID iid, void** obj) override { return AnswerOneInterface<IEventList>(this, iid, obj); }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    int32 getEventCount() override { return static_cast<int32>(events.size()); }
    tresult getEvent(int32 index, Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kInvalidArgument;
        e = events[static_cast<size_t>(index)];
        return kResultOk;
    }
    tresult addEvent(Event& e) override
    {
        events.push_back(e);
        return kResultOk;
    }

    std::vector<Event> events;
};

// Every audio bus of a component as it describes them, activated, with the host's buffers of one
// block: channels[direction][bus][channel].
struct CHostBuses {
    bool Make(IComponent& component, int32 block)
    {
        for (int32 direction : {kInput, kOutput}) {
            const int32 count = component.getBusCount(kAudio, direction);
            channels[direction].resize(static_cast<size_t>(count));
            pointers[direction].resize(static_cast<size_t>(count));
            buses[direction].resize(static_cast<size_t>(count));
            for (int32 b = 0; b < count; ++b) {
                BusInfo info{};
                if (component.getBusInfo(kAudio, direction, b, info) != kResultOk ||
                    component.activateBus(kAudio, direction, b, true) != kResultOk)
                    return false;
                channels[direction][b].assign(static_cast<size_t>(info.channelCount), std::vector<float>(block, 0.0f));
                for (auto& channel : channels[direction][b])
                    pointers[direction][b].push_back(channel.data());
                buses[direction][b] = AudioBusBuffers{info.channelCount, 0, {pointers[direction][b].data()}};
            }
        }
        return !buses[kInput].empty() && !buses[kOutput].empty();
    }
    ProcessData Data(int32 block)
    {
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = block;
        data.numInputs = static_cast<int32>(buses[kInput].size());
        data.numOutputs = static_cast<int32>(buses[kOutput].size());
        data.inputs = buses[kInput].data();
        data.outputs = buses[kOutput].data();
        return data;
    }

    std::vector<std::vector<std::vector<float>>> channels[2];
    std::vector<std::vector<float*>> pointers[2];
    std::vector<AudioBusBuffers> buses[2];
};

// The component's audio processor set up for blocks of one size, activated and processing (with its
// event buses too when asked), and stopped again at the end (the host's audio thread).
class CActiveProcessor {
public:
    CActiveProcessor(IComponent& component, int32 block, bool events = false) : m_component(component), m_block(block)
    {
        void* face = nullptr;
        if (component.queryInterface(IAudioProcessor::iid.bytes, &face) != kResultOk || face == nullptr)
            return;
        m_processor = static_cast<IAudioProcessor*>(face);
        bool ready = m_buses.Make(component, block);
        for (int32 direction : {kInput, kOutput})
            for (int32 b = 0; events && b < component.getBusCount(kEvent, direction); ++b)
                ready = component.activateBus(kEvent, direction, b, true) == kResultOk && ready;
        ProcessSetup setup{kRealtime, kSample32, block, 48000.0};
        m_active = ready && m_processor->setupProcessing(setup) == kResultOk && component.setActive(true) == kResultOk;
        if (m_active)
            (void)m_processor->setProcessing(true);
    }
    ~CActiveProcessor()
    {
        if (m_active) {
            (void)m_processor->setProcessing(false);
            (void)m_component.setActive(false);
        }
        if (m_processor != nullptr)
            m_processor->release();
    }
    CActiveProcessor(const CActiveProcessor&) = delete;
    CActiveProcessor& operator=(const CActiveProcessor&) = delete;

    [[nodiscard]] bool IsActive() const { return m_active; }
    [[nodiscard]] IAudioProcessor& Get() { return *m_processor; }
    [[nodiscard]] CHostBuses& GetBuses() { return m_buses; }
    [[nodiscard]] ProcessData Data() { return m_buses.Data(m_block); }

private:
    IComponent& m_component;
    int32 m_block;
    IAudioProcessor* m_processor = nullptr;
    CHostBuses m_buses;
    bool m_active = false;
};

// The module's one class, created and initialised as a host does, and its controller.
struct CPluginInstance {
    bool Create(CForeignHostSession& session, std::string& failure)
    {
        if (session.LoadModule(kModule, failure) == nullptr)
            return false;
        auto entry = session.Find<bool (*)(void*)>("ModuleEntry");
        auto getFactory = session.Find<IPluginFactory* (*)()>("GetPluginFactory");
        if (entry == nullptr || getFactory == nullptr || !entry(nullptr)) {
            failure = "no module entry";
            return false;
        }
        factory = getFactory();
        PClassInfo info{};
        if (factory == nullptr || factory->getClassInfo(0, &info) != kResultOk) {
            failure = "no class";
            return false;
        }
        void* object = nullptr;
        if (factory->createInstance(info.cid, IComponent::iid.bytes, &object) != kResultOk || object == nullptr) {
            failure = "no instance";
            return false;
        }
        component = static_cast<IComponent*>(object);
        (void)component->initialize(nullptr);
        if (component->queryInterface(IEditController::iid.bytes, &object) != kResultOk || object == nullptr) {
            failure = "no controller";
            return false;
        }
        controller = static_cast<IEditController*>(object);
        (void)controller->initialize(nullptr);
        return controller->setComponentHandler(&handler) == kResultOk;
    }
    ~CPluginInstance()
    {
        if (controller != nullptr) {
            (void)controller->setComponentHandler(nullptr);
            (void)controller->terminate();
            controller->release();
        }
        if (component != nullptr) {
            (void)component->terminate();
            component->release();
        }
        if (factory != nullptr)
            factory->release();
    }

    // The index of the parameter of that title; -1 for none.
    int FindParam(const char* title) const
    {
        const std::u16string wanted(title, title + std::char_traits<char>::length(title));
        for (int32 index = 0; index < controller->getParameterCount(); ++index) {
            ParameterInfo info{};
            if (controller->getParameterInfo(index, info) == kResultOk && std::u16string(info.title) == wanted)
                return static_cast<int>(info.id);
        }
        return -1;
    }

    IPluginFactory* factory = nullptr;
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    CHostHandler handler;
};

} // namespace Vesk::TestSupport::ForeignHost
