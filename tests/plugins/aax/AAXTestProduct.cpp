/*
 * Gives the plug-in module a product entry whose core comes from a replaceable factory, and plays
 * the host for one effect-parameters object. CInstance creates the object, picks up the core that
 * MakeRecord noted last, and then initialises it with the fake controller. The factory and the
 * last core are shared by the whole program, so a factory has to be set before the instance is
 * built and stays in force until it is replaced.
 */
#include "tests/plugins/aax/AAXTestProduct.h"

namespace VeskExt::AAXPlugin {

namespace {

std::function<Vesk::Audio::DSP::IFilter*()> g_makeCore;
Testing::CTestProductFilter* g_lastCore = nullptr;

Vesk::Audio::Plugin::CAudioPluginCreationRecord MakeRecord()
{
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
    Vesk::Audio::DSP::IFilter* core = g_makeCore ? g_makeCore() : new Testing::CTestProductFilter;
    // A core of another class leaves null here, and LastCore then answers null.
    g_lastCore = dynamic_cast<Testing::CTestProductFilter*>(core);
    record.dspCore = core;
    record.productInfo = &Testing::CTestProductFilter::ProductInfo();
    return record;
}

const Vesk::Audio::DSP::IConstFilterProductInfo& ProductInfoOf()
{
    return Testing::CTestProductFilter::ProductInfo();
}

} // namespace

const CAAXProductEntry& GetModuleProductEntry()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const CAAXProductEntry entry = [] {
        CAAXProductEntry made;
        made.productInfo = &ProductInfoOf;
        made.makeRecord = &MakeRecord;
        made.moduleFileName = "LumbraTest.aaxplugin";
        made.services.timers = &Testing::EntryTimers();
        return made;
    }();
    return entry;
}

namespace Testing {

void SetNextCore(std::function<Vesk::Audio::DSP::IFilter*()> make)
{
    g_makeCore = std::move(make);
}

CTestProductFilter* LastCore()
{
    return g_lastCore;
}

Vesk::TestSupport::CFakeTimerProvider& EntryTimers()
{
    static Vesk::TestSupport::CFakeTimerProvider timers;
    return timers;
}

CInstance::CInstance(uint32_t inputStem, uint32_t outputStem, const Vesk::Platform::Aax::IAaxTransport* transport)
    : controller(inputStem, outputStem)
{
    parameters.reset(static_cast<CAAXPluginParameters*>(CAAXPluginParameters::Create()));
    // Read at once: the next record made overwrites the shared pointer.
    core = LastCore();
    (void)parameters->Initialize(&controller, const_cast<Vesk::Platform::Aax::IAaxTransport*>(transport));
}

CInstance::~CInstance()
{
    // The controller was handed over by address, so the object lets go of it while it still
    // exists.
    if (parameters != nullptr)
        (void)parameters->Uninitialize();
    parameters.reset();
}

void CInstance::Process(int n, const std::vector<float>& inputValues, const int32_t* sideChain)
{
    // More values than stem channels stand for further host inputs: a stereo stem with four values
    // gets four buffers, the last of which can be the side chain. Channels without a value stay
    // silent.
    const int inputs =
        std::max(static_cast<int>(inputValues.size()), Vesk::Platform::Aax::StemChannelCount(controller.inputStem));
    in.assign(static_cast<size_t>(inputs), std::vector<float>(static_cast<size_t>(n), 0.0f));
    for (size_t c = 0; c < inputValues.size(); ++c)
        in[c].assign(static_cast<size_t>(n), inputValues[c]);
    const int outputs = std::max(2, Vesk::Platform::Aax::StemChannelCount(controller.outputStem));
    // The preset lies outside the results the tests expect, so a sample that was not written shows
    // up as -9.
    out.assign(static_cast<size_t>(outputs), std::vector<float>(static_cast<size_t>(n), -9.0f));
    std::vector<const float*> inPointers;
    for (auto& channel : in)
        inPointers.push_back(channel.data());
    std::vector<float*> outPointers;
    for (auto& channel : out)
        outPointers.push_back(channel.data());
    // The context holds the address of this local pointer, so it has to live until ProcessProc
    // returns.
    CAAXPluginAlgo* algorithm = &parameters->GetAlgorithm();
    const int32_t bypass = 0;
    const int32_t length = n;
    CAAXContext context;
    context.masterBypass = &bypass;
    context.algorithm = &algorithm;
    context.inputs = inPointers.data();
    context.outputs = outPointers.data();
    context.bufferLength = &length;
    context.midiInput = &midiIn;
    context.midiOutput = &midiOut;
    context.sideChain = sideChain;
    void* contexts[1] = {&context};
    CAAXPluginAlgo::ProcessProc(contexts, contexts + 1);
}

} // namespace Testing

} // namespace VeskExt::AAXPlugin
