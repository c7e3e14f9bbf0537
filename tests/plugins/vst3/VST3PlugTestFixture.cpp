#include "tests/plugins/vst3/VST3PlugTestFixture.h"

namespace VeskExt::VST3Plugin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

CCoreShape g_shape;
Vesk::TestSupport::VST3::CTestProductFilter* g_lastCore = nullptr;

Vesk::Audio::Plugin::CAudioPluginCreationRecord MakeRecord()
{
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
    g_lastCore = new Vesk::TestSupport::VST3::CTestProductFilter(g_shape.extraParams, g_shape.outputs, g_shape.twoConfigs);
    record.dspCore = g_lastCore;
    record.productInfo = &Vesk::TestSupport::VST3::CTestProductFilter::ProductInfo();
    return record;
}

const Vesk::Audio::DSP::IConstFilterProductInfo& ProductInfo()
{
    return Vesk::TestSupport::VST3::CTestProductFilter::ProductInfo();
}

} // namespace

CPlugFixture::CPlugFixture(CCoreShape shape)
{
    g_shape = shape;
    CVST3ProductEntry entry{Steinberg::MakeIid(1, 2, 3, 4), &ProductInfo, &MakeRecord, {}};
    entry.services.timers = &timers;
    entry.services.mainThread = &invoker;
    plug = CVST3Plug::Create(entry);
    core = g_lastCore;
    if (plug == nullptr)
        return;
    void* face = nullptr;
    (void)plug->queryInterface(IEditController::iid.bytes, &face);
    controller = static_cast<CVST3Controller*>(static_cast<IEditController*>(face));
    for (int32 dir : {kInput, kOutput})
        (void)plug->activateBus(kAudio, dir, 0, 1);
}

CPlugFixture::~CPlugFixture()
{
    if (controller != nullptr) {
        (void)controller->setComponentHandler(nullptr);
        controller->release();
    }
    if (plug != nullptr)
        plug->release();
    invoker.Drop();
}

void CPlugFixture::Start(int maxBlock)
{
    ProcessSetup setup{kRealtime, kSample32, maxBlock, 48000.0};
    (void)plug->setupProcessing(setup);
    (void)plug->setActive(1);
    (void)plug->setProcessing(1);
}

void CPlugFixture::Process(int n, float value, IParameterChanges* changes, IEventList* events, ProcessContext* context)
{
    in.assign(2, std::vector<float>(static_cast<size_t>(n), value));
    out.assign(2, std::vector<float>(static_cast<size_t>(n), -9.0f));
    float* inPointers[2] = {in[0].data(), in[1].data()};
    float* outPointers[2] = {out[0].data(), out[1].data()};
    AudioBusBuffers inputs{};
    inputs.numChannels = 2;
    inputs.channelBuffers32 = inPointers;
    AudioBusBuffers outputs{};
    outputs.numChannels = 2;
    outputs.channelBuffers32 = outPointers;
    outEvents.Clear();
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = n;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.inputParameterChanges = changes;
    data.inputEvents = events;
    data.outputEvents = &outEvents;
    data.processContext = context;
    (void)plug->process(data);
}

} // namespace VeskExt::VST3Plugin::Testing
