// Construction, initialisation, notifications and names of the parameters object; its chunks are
// in CAAXPluginParametersChunks.cpp.
#include "plugins/aax/CAAXPluginParameters.h"

#include <cstring>

#include "audio/plugin/CAudioPluginInternals.h"

namespace VeskExt::AAXPlugin {

namespace Aax = Vesk::Platform::Aax;
namespace Plugin = Vesk::Audio::Plugin;

namespace {

constexpr const char* kFormatName = "AAX";
constexpr uint32_t kNotifyProcessingMode = Aax::FourCC("AXPr");
constexpr uint32_t kNotifyOffline = Aax::FourCC("AXof");
constexpr uint32_t kNotifyOnline = Aax::FourCC("AXox");
constexpr uint32_t kNotifyTrackName = Aax::FourCC("AXtn");
constexpr uint32_t kNotifyTransportState = Aax::FourCC("AXts");
// Processing modes that run offline.
constexpr int32_t kOfflineModeA = 3;
constexpr int32_t kOfflineModeB = 5;
// The byte of the transport state that says whether the host records.
constexpr uint32_t kRecordingByte = 9;
constexpr int32_t kFieldBypass = 0;
constexpr int32_t kFieldAlgorithmPointer = 1;
// The stem formats' channel counts are their low 16 bits.
int StemChannels(uint32_t stem)
{
    return Aax::StemChannelCount(stem);
}

} // namespace

CAAXPluginParameters::CAAXPluginParameters(const CAAXProductEntry& entry)
{
    const Plugin::CAudioPluginCreationRecord record = entry.makeRecord();
    m_plugin =
        std::make_unique<Plugin::CAudioPluginFromCore>(new Plugin::CAudioPluginInternals(record, kFormatName, entry.services));
    m_algo = std::make_unique<CAAXPluginAlgo>(GetInternals(), GetCoreProcessor());
    m_algoAddress = m_algo.get();
    GetInternals().GetStateChangedEventProvider().AddListenerRef(m_dirtyCommand);
}

CAAXPluginParameters::~CAAXPluginParameters()
{
    if (m_timerAdded)
        GetInternals().GetTimerProvider().RemoveTimer(&m_namesCommand, false);
    GetInternals().GetStateChangedEventProvider().RemoveListenerRef(m_dirtyCommand);
    // The host parameters listen to the core's parameters: they go first.
    m_paramRelay.Stop();
    CAaxEffectParameters::Uninitialize();
    m_parameters.clear();
    m_algo.reset();
    m_plugin.reset();
}

void* CAAXPluginParameters::Create()
{
    try {
        return new CAAXPluginParameters(GetModuleProductEntry());
    } catch (...) {
        return nullptr;
    }
}

void CAAXPluginParameters::CreateParameters()
{
    Plugin::CCoreProcessor& processor = GetCoreProcessor();
    m_inputCount = processor.GetInputParams().GetVector().GetCount();
    const int count = processor.GetParams()->GetCount();
    for (int i = 0; i < count; ++i) {
        CAAXPluginParameter::CParam& param = processor.GetAdapter(i);
        const bool output = i >= m_inputCount;
        const std::string name = param.GetInfo().GetName() != nullptr ? param.GetInfo().GetName() : "";
        const std::string id = i == 0 ? std::string(kBypassId) : (output ? kOutputPrefix + name : name);
        auto parameter = std::make_unique<CAAXPluginParameter>(param, id, output ? kOutputPrefix : "", output);
        const auto& outputSettings = GetInternals().GetMIDIController().GetOutputCCSettings();
        if (output && i - m_inputCount < outputSettings.GetCount())
            parameter->SetOutputSetting(&outputSettings.GetAt(i - m_inputCount));
        m_parameters.push_back(parameter.get());
        AddParameter(std::move(parameter));
        if (output)
            FilterParameterIDOnSave(id);
    }
    m_paramRelay.Listen(processor.GetParamNotices());
}

Aax::Result CAAXPluginParameters::EffectInit()
{
    try {
        CreateParameters();
        RegisterPacket(kBypassId, kFieldBypass);
        uint32_t inputStem = 0;
        uint32_t outputStem = 0;
        double sampleRate = 0.0;
        if (Aax::IAaxController* controller = Controller(); controller != nullptr) {
            (void)controller->GetInputStemFormat(inputStem);
            (void)controller->GetOutputStemFormat(outputStem);
            (void)controller->GetSampleRate(sampleRate);
        }
        m_algo->Bind(Controller(), Transport(), sampleRate);
        m_algo->SetStemCounts(StemChannels(inputStem), StemChannels(outputStem));
        m_algo->SetUp(true);
        for (CAAXPluginParameter* parameter : m_parameters)
            parameter->SetDefaultNormalizedValue(
                parameter->ToNormalized(parameter->Constrain(parameter->GetParam().GetInfo().GetDefault())));
        if (Controller() != nullptr)
            (void)Controller()->PostPacket(kFieldAlgorithmPointer, &m_algoAddress, sizeof m_algoAddress);
        GetInternals().GetTimerProvider().AddTimer(kNamesRefreshMs, &m_namesCommand);
        m_timerAdded = true;
        return Aax::kSuccess;
    } catch (...) {
        return Aax::kErrorUnknownException;
    }
}

Aax::Result CAAXPluginParameters::Uninitialize()
{
    if (m_timerAdded)
        GetInternals().GetTimerProvider().RemoveTimer(&m_namesCommand, false);
    m_timerAdded = false;
    m_paramRelay.Stop();
    m_parameters.clear();
    const Aax::Result result = CAaxEffectParameters::Uninitialize();
    GetInternals().DisconnectAll();
    return result;
}

Aax::Result CAAXPluginParameters::NotificationReceived(uint32_t type, const void* data, uint32_t size)
{
    try {
        const auto* bytes = static_cast<const unsigned char*>(data);
        if (type == kNotifyProcessingMode && bytes != nullptr && size == 4) {
            int32_t mode = 0;
            std::memcpy(&mode, bytes, sizeof mode);
            m_algo->SetOffline(mode == kOfflineModeA || mode == kOfflineModeB);
        } else if (type == kNotifyOffline) {
            m_algo->SetOffline(true);
        } else if (type == kNotifyOnline) {
            m_algo->SetOffline(false);
        } else if (type == kNotifyTrackName && bytes != nullptr) {
            // The host's text, read within its size.
            const auto* text = static_cast<const char*>(data);
            const std::string name(text, strnlen(text, size));
            GetInternals().SetHostTrackName(name.c_str());
        } else if (type == kNotifyTransportState && bytes != nullptr && size > kRecordingByte) {
            m_algo->SetRecording(bytes[kRecordingByte] != 0);
        }
        return CAaxEffectParameters::NotificationReceived(type, data, size);
    } catch (...) {
        return Aax::kErrorUnknownException;
    }
}

Aax::Result CAAXPluginParameters::GetCustomData(uint32_t id, uint32_t size, void* data, uint32_t& sizeOut) const
{
    if (id != kCustomDataGUI)
        return CAaxEffectParameters::GetCustomData(id, size, data, sizeOut);
    Plugin::ICustomPluginGUI* gui = const_cast<CAAXPluginParameters*>(this)->GetInternals().GetCustomGUI();
    if (size != sizeof gui || data == nullptr) {
        sizeOut = 0;
        return Aax::kErrorNullObject;
    }
    std::memcpy(data, &gui, sizeof gui);
    sizeOut = sizeof gui;
    return Aax::kSuccess;
}

void CAAXPluginParameters::RefreshNames()
{
    Plugin::CAudioPluginInternalsBase& internals = GetInternals();
    if (m_parameters.empty() || !internals.TakeDisplayNameChanged())
        return;
    for (int i = 1; i < static_cast<int>(m_parameters.size()); ++i) {
        const bool output = i >= m_inputCount;
        CAAXPluginParameter& parameter = *m_parameters[static_cast<size_t>(i)];
        const auto* item = internals.GetDisplayNameItem(output, output ? i - m_inputCount : i - 1);
        const char* own = parameter.GetParam().GetInfo().GetName();
        const char* name = item != nullptr && item->GetValue() != nullptr && item->GetValue()[0] != 0 ? item->GetValue() : own;
        parameter.SetNames(output ? kOutputPrefix : "", name != nullptr ? name : "");
    }
    if (Controller() != nullptr)
        (void)Controller()->SendNotification(kNotifyParameterNames);
}

} // namespace VeskExt::AAXPlugin
