/*
 * Builds a VST 2 plug-in inside the test process and plays the host for it. The constructor passes
 * its settings through file-level variables, because the factory function and the host callback
 * have no other link to the fixture while the plug-in is being created. Once creation succeeds,
 * the effect's user field leads each callback to its own recording host. Tests call Start before
 * Process, then read the output buffers and the recorded calls.
 */
#include "tests/plugins/vst2/VSTPlugTestFixture.h"

#include <cstring>

namespace VeskExt::VSTPlugin::Testing {

using namespace Vesk::Platform::Vst2;

namespace {

// MakeRecord takes no arguments, so the constructor leaves its choice here before calling Create.
bool g_twoConfigs = false;
Vesk::TestSupport::VST3::CTestProductFilter* g_lastCore = nullptr;
// The host of the instance being built (the callback finds later ones through effect->user).
CRecordingHost* g_building = nullptr;

Vesk::Audio::Plugin::CAudioPluginCreationRecord MakeRecord()
{
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
    g_lastCore = new Vesk::TestSupport::VST3::CTestProductFilter(0, 1, g_twoConfigs);
    record.dspCore = g_lastCore;
    record.productInfo = &Vesk::TestSupport::VST3::CTestProductFilter::ProductInfo();
    return record;
}

const Vesk::Audio::DSP::IConstFilterProductInfo& ProductInfo()
{
    return Vesk::TestSupport::VST3::CTestProductFilter::ProductInfo();
}

// The call count rises once per batch and the other lists once per event: one batch of three notes
// gives 1 call and 3 offsets.
void RecordEvents(CRecordingHost& host, const VstEvents* events)
{
    ++host.eventCalls;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        host.deltaFrames.push_back(event->deltaFrames);
        if (event->type == kVstMidiType) {
            const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
            // Three bytes are kept whatever the message's length, so a two-byte program change is
            // also recorded as three.
            host.events.emplace_back(midi->midiData, midi->midiData + 3);
        } else if (event->type == kVstSysExType) {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*>(event);
            host.events.emplace_back(sysex->sysexDump, sysex->sysexDump + sysex->dumpBytes);
        }
    }
}

VstIntPtr HostCallback(AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float)
{
    // Answered before the host lookup, so it works with no effect and no fixture; 2400 stands for
    // VST 2.4.
    if (opcode == audioMasterVersion)
        return 2400;
    CRecordingHost* host = effect != nullptr && effect->user != nullptr ? static_cast<CRecordingHost*>(effect->user) : g_building;
    if (host == nullptr)
        return 0;
    switch (opcode) {
    case audioMasterAutomate: host->calls.push_back("automate " + std::to_string(index)); return 0;
    case audioMasterBeginEdit: host->calls.push_back("begin " + std::to_string(index)); return 0;
    case audioMasterEndEdit: host->calls.push_back("end " + std::to_string(index)); return 0;
    case audioMasterIOChanged: host->calls.push_back("ioChanged"); return 1;
    case audioMasterUpdateDisplay: host->calls.push_back("updateDisplay"); return 1;
    case audioMasterSizeWindow:
        host->calls.push_back("sizeWindow " + std::to_string(index) + "x" + std::to_string(value));
        return 1;
    case audioMasterCanDo: return std::strcmp(static_cast<const char*>(ptr), "sendVstTimeInfo") == 0 ? 1 : 0;
    case audioMasterGetTime: return reinterpret_cast<VstIntPtr>(host->timeInfo);
    case audioMasterProcessEvents: RecordEvents(*host, static_cast<const VstEvents*>(ptr)); return 1;
    default: return 0;
    }
}

} // namespace

CPlugFixture::CPlugFixture(bool twoConfigs)
{
    g_twoConfigs = twoConfigs;
    // Set before Create, since callbacks made during creation cannot yet find the host through the
    // effect.
    g_building = &host;
    CVSTProductEntry entry{&ProductInfo, &MakeRecord, FourCharCode('T', 'e', 's', 't'), {}};
    entry.services.timers = &timers;
    entry.services.mainThread = &invoker;
    plug = CVSTPlug::Create(&HostCallback, entry);
    g_building = nullptr;
    core = g_lastCore;
    if (plug == nullptr)
        return;
    effect = plug->GetEffect();
    effect->user = &host;
}

CPlugFixture::~CPlugFixture()
{
    // By VST 2 convention effClose makes the plug-in free itself, so plug is not deleted here.
    // After a failed Create, effect is null and this is skipped.
    if (effect != nullptr)
        Dispatch(effClose);
    invoker.Drop();
}

VstIntPtr CPlugFixture::Dispatch(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// Sample rate and block size go in before effMainsChanged, because VST 2 plug-ins expect them
// while suspended.
void CPlugFixture::Start(int maxBlock)
{
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effSetBlockSize, 0, maxBlock);
    Dispatch(effMainsChanged, 0, 1);
}

void CPlugFixture::Process(int n, float value)
{
    in.assign(2, std::vector<float>(static_cast<size_t>(n), value));
    // The non-zero fill lets a test tell samples the plug-in never wrote from silence.
    out.assign(2, std::vector<float>(static_cast<size_t>(n), -9.0f));
    float* inPointers[2] = {in[0].data(), in[1].data()};
    float* outPointers[2] = {out[0].data(), out[1].data()};
    effect->processReplacing(effect, inPointers, outPointers, n);
}

void CPlugFixture::SetCoreValue(int index, double value)
{
    plug->GetCoreProcessor().GetInputParams().GetVector()[index].SetValue(value);
}

} // namespace VeskExt::VSTPlugin::Testing
