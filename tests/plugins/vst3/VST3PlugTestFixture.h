#pragma once

// An instance of the VST3 plug-in in process, over the test product's core, with fake timers and
// a queued main-thread invoker, and a host's component handler that records what it is told.

#include <string>
#include <vector>

#include "audio/pluginhost/vst3/CVST3ProcessLists.h"
#include "plugins/vst3/CVST3Controller.h"
#include "plugins/vst3/CVST3Plug.h"
#include "tests/fixtures/Vst3TestProduct/CTestProductFilter.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"

namespace VeskExt::VST3Plugin::Testing {

// What a host's component handler was told: one text per edit or restart ("begin 3",
// "perform 3", "end 3", "restart 8"), and how often the state was marked dirty.
class CRecordingHandler : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler2 {
public:
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        *obj = nullptr;
        if (Steinberg::IidEquals(iid, Steinberg::Vst::IComponentHandler2::iid.bytes))
            *obj = static_cast<Steinberg::Vst::IComponentHandler2*>(this);
        else if (Steinberg::IidEquals(iid, Steinberg::Vst::IComponentHandler::iid.bytes) ||
                 Steinberg::IidEquals(iid, Steinberg::FUnknown::iid.bytes))
            *obj = static_cast<Steinberg::Vst::IComponentHandler*>(this);
        return *obj != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }
    Steinberg::uint32 addRef() override { return 1; }
    Steinberg::uint32 release() override { return 1; }
    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override { return Record("begin " + std::to_string(id)); }
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue) override
    {
        return Record("perform " + std::to_string(id));
    }
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override { return Record("end " + std::to_string(id)); }
    Steinberg::tresult restartComponent(Steinberg::int32 flags) override { return Record("restart " + std::to_string(flags)); }
    Steinberg::tresult setDirty(Steinberg::TBool) override
    {
        ++dirty;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult requestOpenEditor(Steinberg::FIDString) override { return Steinberg::kResultOk; }
    Steinberg::tresult startGroupEdit() override { return Steinberg::kResultOk; }
    Steinberg::tresult finishGroupEdit() override { return Steinberg::kResultOk; }

    std::vector<std::string> calls;
    int dirty = 0;

private:
    Steinberg::tresult Record(std::string text)
    {
        calls.push_back(std::move(text));
        return Steinberg::kResultOk;
    }
};

// The shape of the next instance's core (the product entry makes cores from it).
struct CCoreShape {
    int extraParams = 0;
    int outputs = 1;
    bool twoConfigs = false;
};

class CPlugFixture {
public:
    explicit CPlugFixture(CCoreShape shape = {});
    ~CPlugFixture();
    CPlugFixture(const CPlugFixture&) = delete;
    CPlugFixture& operator=(const CPlugFixture&) = delete;

    // setupProcessing, activation and processing at 48 kHz.
    void Start(int maxBlock = 256);
    // One block of n samples over stereo buffers (in filled with value), with the given changes
    // and events; out receives the plug's output events.
    void Process(int n, float value, Steinberg::Vst::IParameterChanges* changes = nullptr,
                 Steinberg::Vst::IEventList* events = nullptr, Steinberg::Vst::ProcessContext* context = nullptr);

    Vesk::TestSupport::CFakeTimerProvider timers;
    Vesk::TestSupport::CQueueInvoker invoker;
    CRecordingHandler handler;
    CVST3Plug* plug = nullptr;
    CVST3Controller* controller = nullptr;
    Vesk::TestSupport::VST3::CTestProductFilter* core = nullptr;
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;
    Vesk::Audio::VST3Host::CVST3EventList outEvents{256};
};

} // namespace VeskExt::VST3Plugin::Testing
