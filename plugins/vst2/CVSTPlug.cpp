// Construction, the dispatcher's texts, parameters, state and queries of the plug; channels are
// in CVSTPlugChannels.cpp and processing in CVSTPlugProcess.cpp.
#include "plugins/vst2/CVSTPlug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/PluginIdentifiers.h"
#include "audio/plugin/presets/FactoryPrograms.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "plugins/vst2/CVSTPlugEditor.h"

namespace VeskExt::VSTPlugin {

namespace FactoryPrograms = Vesk::Audio::Plugin::FactoryPrograms;

using namespace Vesk::Platform::Vst2;
namespace Plugin = Vesk::Audio::Plugin;

namespace {

// GetChunk and SetChunk both build their documents under this root name, so the writing and the
// reading side have to change together.
constexpr const char* kStateRoot = "Preset";
constexpr const char* kFormatName = "VST";
constexpr const char* kProgramName = "User Program";
constexpr int kProductCategoryInstrument = 1;

// Copies text into a field of capacity bytes (the text cut to capacity - 1, then a NUL).
void CopyText(char* field, const std::string& text, size_t capacity)
{
    // The capacity must be at least 1, as it is unsigned and 0 - 1 would wrap round. With a
    // capacity of 24, a text of 30 characters keeps its first 23 and the NUL lands at index 23.
    const size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(field, text.data(), length);
    field[length] = 0;
}

// Runs a dispatcher operation; an exception inside gives the fallback (none crosses the module's
// boundary).
template <class R, class F>
R Guarded(R fallback, F&& call) noexcept
{
    // R follows the fallback's type unless the caller names it, and the call's result is converted
    // to it. That is why the lambdas with nothing to report still return 0. Effects made before a
    // throw stay; only the result is replaced.
    try {
        return call();
    } catch (...) {
        return fallback;
    }
}

// The leading integer of a version part and the characters it counts as (its leading zeros and
// its digits).
void ReadPart(const std::string& part, long& value, int& width)
{
    // Leading zeros are counted apart because the number itself loses them: "05" has one zero and
    // the value 5, so its width is 2, while "5" has width 1. VendorVersion needs that difference
    // to tell "1.05" from "1.5".
    size_t zeros = 0;
    while (zeros < part.size() && part[zeros] == '0')
        ++zeros;
    value = std::strtol(part.c_str(), nullptr, 10);
    if (value < 0)
        value = 0;
    // A value of 0 adds no digits here, since its zeros were counted above: "0" has width 1, not
    // 2. An empty part has width 0.
    int digits = 0;
    for (long rest = value; rest > 0; rest /= 10)
        ++digits;
    width = static_cast<int>(zeros) + digits;
}

} // namespace

AEffect* CVSTPlug::CreateEffect(HostCallback host, const CVSTProductEntry& entry) noexcept
{
    // The host is asked its version before any effect exists, hence the null effect in the call.
    // An answer of 0 ends the creation before the core is built.
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    CVSTPlug* plug = Create(host, entry);
    return plug != nullptr ? plug->GetEffect() : nullptr;
}

CVSTPlug* CVSTPlug::Create(HostCallback host, const CVSTProductEntry& entry) noexcept
{
    try {
        if (entry.makeRecord == nullptr)
            return nullptr;
        Plugin::CAudioPluginCreationRecord record = entry.makeRecord();
        // Without a DSP core no plug takes over the record, so the GUI it may carry has to be
        // deleted here. In the normal case the record goes on to the internals that the
        // constructor builds.
        if (record.dspCore == nullptr) {
            delete record.customGUI;
            return nullptr;
        }
        return new CVSTPlug(host, entry, record);
    } catch (...) {
        return nullptr;
    }
}

// The counts given to the base are provisional, because the core processor does not exist yet: one
// program, no channels, and a parameter for bypass plus one for each DSP input and output. The
// body sets the final numbers on the effect once the plug-in is built.
CVSTPlug::CVSTPlug(HostCallback host, const CVSTProductEntry& entry, Plugin::CAudioPluginCreationRecord record)
    : CVst2EffectBase(host, 1,
                      1 + record.dspCore->GetInputParamsInfo().GetCount() + record.dspCore->GetOutputParamsInfo().GetCount(), 0,
                      0, entry.uniqueID),
      m_productInfo(entry.productInfo)
{
    // This has to come first: GetInternals and GetCoreProcessor both go through m_plugin, and the
    // rest of the constructor depends on them.
    m_plugin =
        std::make_unique<Plugin::CAudioPluginFromCore>(new Plugin::CAudioPluginInternals(record, kFormatName, entry.services));
    Plugin::CCoreProcessor& processor = GetCoreProcessor();
    // An insert passes on the host's MIDI that it does not take (a synth after it plays).
    processor.SetMIDIThrough(true);
    // This count includes the bypass at index 0. It is the border between parameters the host may
    // set (below it) and DSP outputs, which it can only read.
    m_inputParams = processor.GetInputParams().GetCount();
    const int total = m_inputParams + processor.GetOutputParams().GetCount();
    m_adapters.reserve(static_cast<size_t>(total));
    // The last argument is the output's own index, or -1 for an input. With 5 input parameters and
    // 2 outputs, indices 0 to 4 get -1, index 5 gets 0 and index 6 gets 1.
    for (int i = 0; i < total; ++i)
        m_adapters.push_back(
            std::make_unique<CVSTParamAdapter>(processor.GetAdapter(i), i, i >= m_inputParams ? i - m_inputParams : -1));
    // The relay works on m_adapters itself, so it starts listening once the vector is filled. The
    // destructor stops it before clearing the vector.
    m_paramRelay.Listen(processor.GetParamNotices());
    AEffect* effect = GetEffect();
    effect->numParams = total;
    effect->flags |= effFlagsProgramChunks;
    m_midiInput.SetCapacity(kMIDIEventsCapacity);
    // Three bytes are the length of the longest MIDI channel message.
    m_scratchEvent.SetSize(3);
    // The channels: every channel the DSP core lists, as the host sees them.
    const auto& info = GetInternals().GetDSPCore()->GetProcessInfo();
    int32_t ins = info.GetInputs().GetCount();
    int32_t outs = info.GetOutputs().GetCount();
    // A core that lists no channels at all is shown to the host as stereo in and out. One that
    // lists just outputs, say 0 in and 2 out, keeps its 0 inputs.
    if (ins == 0 && outs == 0)
        ins = outs = 2;
    effect->numInputs = ins;
    effect->numOutputs = outs;
    m_activeInputs = ins;
    m_activeOutputs = outs;
    if (Product().GetCode() == kProductCategoryInstrument)
        effect->flags |= effFlagsIsSynth;
    SizeStreams();
    effect->initialDelay = std::max(0, processor.GetLatency());
    // The host sees at least one program. When the core has no factory presets,
    // GetProgramNameIndexed supplies a name for that one.
    effect->numPrograms = std::max(1, FactoryPrograms::Count(GetInternals()));
    for (auto& adapter : m_adapters)
        adapter->SetHost(this);
    // The editor wrapper and the flag go together: without them the editor opcodes in Other answer
    // 0, and so does the view query in CanDo.
    if (Plugin::IPluginEditor* editor = m_plugin->GetEditor(); editor != nullptr) {
        m_editor = std::make_unique<CVSTPlugEditor>(*editor, *this);
        effect->flags |= effFlagsHasEditor;
    }
    // The timer is added last because OnTimer can run on the timer thread from then on, and by now
    // the adapters, the editor and the channel counts are in place. The provider is kept so that
    // the destructor can remove the command from the same one.
    m_timers = &GetInternals().GetTimerProvider();
    // It ticks while the internals are awake, and after a request or a change of latency.
    m_timers->AddSignalledTimer(kTimerPeriodMs, &m_timerCommand);
}

CVSTPlug::~CVSTPlug()
{
    // The timer goes before the posts are revoked; in the reverse order it could still post a
    // notification after the revocation.
    m_timers->RemoveTimer(&m_timerCommand, false);
    // Notifications the timer posted and the invoker has not run yet do nothing now.
    m_posts.Revoke();
    for (auto& adapter : m_adapters)
        adapter->SetHost(nullptr);
    // The wrapper holds a reference to the plug-in's own editor, so it has to go before m_plugin
    // does.
    m_editor.reset();
    // The relay stops before the adapters it forwards to are destroyed. The adapters in turn go
    // before m_plugin, since they were built on the core processor's own adapters.
    m_paramRelay.Stop();
    m_adapters.clear();
    // The core processor disconnects the internals as the core goes.
    m_plugin.reset();
}

const Vesk::Audio::DSP::IConstFilterProductInfo& CVSTPlug::Product() const
{
    // The first source that exists wins: the internals' own product info, then the function from
    // the module's entry, then the DSP core's info. Names, vendor, version and category are all
    // read through this order. The cast is needed because GetInternals is not const.
    const auto* own = const_cast<CVSTPlug*>(this)->GetInternals().GetOwnProductInfo();
    if (own != nullptr)
        return *own;
    if (m_productInfo != nullptr)
        return m_productInfo();
    return const_cast<CVSTPlug*>(this)->GetInternals().GetDSPCore()->GetProductInfo();
}

void CVSTPlug::Open()
{
    // The answer is asked once and kept. Any reply other than 1 counts as no.
    m_hostSendsTime = CallHost(audioMasterCanDo, 0, 0, const_cast<char*>("sendVstTimeInfo")) == 1;
}

void CVSTPlug::SetProgram(int32_t program)
{
    // Without factory presets the count is 0, so even program 0 is ignored here and m_program
    // keeps its value of 0.
    if (program < 0 || program >= FactoryPrograms::Count(GetInternals()))
        return;
    // The choice is stored before the preset is loaded and the load's result is dropped, so
    // GetProgram reports the host's choice even when loading fails.
    m_program = program;
    (void)FactoryPrograms::Load(GetInternals(), program);
}

void CVSTPlug::GetProgramName(char* name)
{
    (void)GetProgramNameIndexed(m_program, name);
}

bool CVSTPlug::GetProgramNameIndexed(int32_t index, char* name)
{
    if (name == nullptr)
        return false;
    // Without factory presets the one program is the user's.
    if (FactoryPrograms::Count(GetInternals()) == 0) {
        // The index is not looked at in this case: whatever the host asks for, it gets the same
        // name.
        CopyText(name, kProgramName, kVstMaxProgNameLen);
        return true;
    }
    const char* program = FactoryPrograms::NameAt(GetInternals(), index);
    // An index without a preset gives false and leaves the host's buffer as it was.
    if (program == nullptr)
        return false;
    CopyText(name, program, kVstMaxProgNameLen);
    return true;
}

double CVSTPlug::GetAdapterValue(int32_t index) const
{
    // An unknown index reads as 0.0. IsBypassed relies on this method with index 0 and takes
    // values above 0.5 as on.
    return IsParam(index) ? m_adapters[static_cast<size_t>(index)]->GetParam().GetValue() : 0.0;
}

std::string CVSTPlug::ParamName(int32_t index) const
{
    if (!IsParam(index))
        return "Unknown";
    if (index == 0)
        return "Bypass";
    const bool output = index >= m_inputParams;
    // The host's index becomes the core's: inputs lose the bypass in front of them, outputs lose
    // all the input parameters. With 5 input parameters, index 3 is DSP input 2 and index 6 is DSP
    // output 1.
    const int dspIndex = output ? index - m_inputParams : index - 1;
    auto& adapter = *m_adapters[static_cast<size_t>(index)];
    const char* own = adapter.GetParam().GetInfo().GetName();
    std::string name = own != nullptr ? own : "";
    // A display name that is not empty replaces the parameter's own name; a null or empty one
    // leaves it. The "OUT:" prefix is added afterwards, so renamed outputs carry it too.
    const auto* displayName = const_cast<CVSTPlug*>(this)->GetInternals().GetDisplayNameItem(output, dspIndex);
    if (displayName != nullptr && displayName->GetValue() != nullptr && displayName->GetValue()[0] != 0)
        name = displayName->GetValue();
    return output ? "OUT:" + name : name;
}

// The index is used unchecked, so callers test IsParam first. The value is passed in, not read
// here, so that CockosDisplay can ask for the text of a value the parameter does not have.
std::string CVSTPlug::ValueText(int32_t index, double plain) const
{
    const auto* converter = m_adapters[static_cast<size_t>(index)]->GetParam().GetInfo().GetValueToText();
    if (converter == nullptr) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", plain);
        return text;
    }
    char* text = converter->ValueToText(plain);
    std::string result = text != nullptr ? text : "";
    // The converter hands over an array that the caller owns, so it is freed once copied; a null
    // result gives an empty text.
    delete[] text;
    return result;
}

// Callers test IsParam first here too. On false the contents of plain must not be used, as it may
// already have been written.
bool CVSTPlug::ParseValue(int32_t index, const char* text, double& plain) const
{
    const auto* converter = m_adapters[static_cast<size_t>(index)]->GetParam().GetInfo().GetValueToText();
    if (converter != nullptr)
        return converter->TextToValue(text, plain) && std::isfinite(plain);
    char* end = nullptr;
    plain = std::strtod(text, &end);
    // The end pointer equals the start when no number was found. Text after the number is ignored,
    // so "12 dB" gives 12. The finite check is needed because strtod also accepts "inf" and "nan".
    return end != text && std::isfinite(plain);
}

void CVSTPlug::GetParameterName(int32_t index, char* text)
{
    // The host's buffer has to hold 24 bytes: 23 characters and the NUL. An exception while the
    // name is built gives an empty text.
    if (text != nullptr)
        CopyText(text, Guarded<std::string>("", [&] { return ParamName(index); }), kParamTextLength + 1);
}

void CVSTPlug::GetParameterLabel(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    std::string unit;
    // Bypass has no unit, so index 0 gets an empty label, as does an unknown index.
    if (index > 0 && IsParam(index)) {
        const char* own = m_adapters[static_cast<size_t>(index)]->GetParam().GetInfo().GetUnit();
        unit = own != nullptr ? own : "";
    }
    CopyText(text, unit, kParamTextLength + 1);
}

void CVSTPlug::GetParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    std::string display;
    if (index == 0)
        display = IsBypassed() ? "On" : "Off";
    else if (IsParam(index))
        display = Guarded<std::string>("", [&] { return ValueText(index, GetAdapterValue(index)); });
    CopyText(text, display, kParamTextLength + 1);
}

bool CVSTPlug::StringToParameter(int32_t index, const char* text)
{
    // Output parameters are read-only. Such a request, like a null text or an unknown index,
    // changes nothing and is still answered with true.
    if (text == nullptr || !IsParam(index) || index >= m_inputParams)
        return true;
    return Guarded(true, [&] {
        double plain = 0.0;
        // Text that cannot be parsed leaves the parameter alone. A parsed value is in the
        // parameter's own units and is normalised first, so it takes the same path as a value set
        // through SetParameter.
        if (ParseValue(index, text, plain))
            m_adapters[static_cast<size_t>(index)]->SetNormalizedFromHost(
                static_cast<float>(m_adapters[static_cast<size_t>(index)]->ToNormalized(plain)));
        return true;
    });
}

void CVSTPlug::SetSampleRate(float rate)
{
    // The rate is just stored here. A NaN, infinite, zero or negative rate leaves the last good
    // one in place, which is 44100 at the start.
    if (std::isfinite(rate) && rate > 0.0f)
        m_sampleRate = rate;
}

void CVSTPlug::SetBlockSize(int32_t size)
{
    if (size > 0)
        m_blockSize = size;
}

void CVSTPlug::MainsChanged(bool on)
{
    // Switching on resumes processing and switching off suspends it. An exception from either ends
    // here, because the dispatcher has no result to carry it.
    Guarded(0, [&] {
        if (on)
            Resume();
        else
            Suspend();
        return 0;
    });
}

void CVSTPlug::EnableHostNotification(bool enabled)
{
    for (auto& adapter : m_adapters)
        adapter->EnableHostNotification(enabled);
}

VstIntPtr CVSTPlug::GetChunk(void** data, bool)
{
    if (data == nullptr)
        return 0;
    // The text lives in a member because the host receives a pointer into it and reads it after
    // this call returns. The pointer holds until the next GetChunk or the end of the plug.
    m_chunk.clear();
    Guarded(0, [&] {
        Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
        char* printed = nullptr;
        // This calls the plug-in's Serialize directly, not the plug's own, so the host gets a
        // state even before the core was first prepared.
        if (m_plugin->Serialize(document) && document.SaveToText(printed) && printed != nullptr)
            m_chunk = printed;
        delete[] printed;
        return 0;
    });
    *data = m_chunk.data();
    // The NUL is part of the size. If serializing failed, the host gets an empty text of size 1.
    return static_cast<VstIntPtr>(m_chunk.size() + 1);
}

VstIntPtr CVSTPlug::SetChunk(void* data, VstIntPtr size, bool)
{
    // The limit of 64 << 20 is 67,108,864 bytes. It is tested before the text is copied, so a
    // damaged size from a project cannot cause a huge allocation.
    if (data == nullptr || size <= 0 || size > kMaxChunkSize)
        return 0;
    return Guarded<VstIntPtr>(0, [&]() -> VstIntPtr {
        // The chunk is the document's text with its terminating NUL.
        const std::string text(static_cast<const char*>(data), static_cast<size_t>(size - 1));
        Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
        if (!document.LoadFromText(text.c_str()))
            return 0;
        // Going through the plug's own DeSerialize keeps the parameter changes of the load from
        // reaching the host as edits.
        return DeSerialize(document) ? 1 : 0;
    });
}

bool CVSTPlug::Serialize(Vesk::Serialization::IWriteDataStream& stream) const
{
    // Writing nothing counts as success here, so the caller cannot tell from the result whether
    // the stream holds a state.
    if (!const_cast<CVSTPlug*>(this)->GetInternals().IsPrepared())
        return true;
    return m_plugin->Serialize(stream);
}

bool CVSTPlug::DeSerialize(const Vesk::Serialization::IReadDataStream& stream)
{
    // A state read is no edit of the user's: the host hears of none of its changes.
    EnableHostNotification(false);
    bool read = false;
    // The exception is caught so that notifications are switched on again on every path. If it
    // escaped, the host would hear of no later edit.
    try {
        read = m_plugin->DeSerialize(stream);
    } catch (...) {
        read = false;
    }
    EnableHostNotification(true);
    return read;
}

bool CVSTPlug::GetEffectName(char* text)
{
    // The short name is preferred; when it is null or empty the full name is used.
    const char* name = Product().GetShortName();
    if (name == nullptr || name[0] == 0)
        name = Product().GetName();
    CopyText(text, name != nullptr ? name : "", kVstMaxEffectNameLen);
    return true;
}

bool CVSTPlug::GetVendorString(char* text)
{
    const char* vendor = Product().GetVendor();
    CopyText(text, vendor != nullptr ? vendor : "", kVstMaxVendorStrLen);
    return true;
}

bool CVSTPlug::GetProductString(char* text)
{
    const char* name = Product().GetName();
    CopyText(text, name != nullptr ? name : "", kVstMaxProductStrLen);
    return true;
}

int32_t CVSTPlug::VendorVersion(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return 0;
    std::string version = text;
    size_t dot = version.find('.');
    // The first part counts thousands, so "3" gives 3000. Without a dot, substr takes the whole
    // text and the loop below does not run.
    long first = std::strtol(version.substr(0, dot).c_str(), nullptr, 10);
    long result = first * 1000;
    long weight = 100;
    while (dot != std::string::npos && weight > 0) {
        const size_t next = version.find('.', dot + 1);
        const std::string part = version.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
        long value = 0;
        int width = 0;
        ReadPart(part, value, width);
        long scale = 1;
        for (int i = 1; i < width && scale < 1000000000L; ++i)
            scale *= 10;
        // Multiplying before dividing keeps the digits: 41 / 10 * 100 would give 400 in whole
        // numbers, not 410.
        result += value * weight / scale;
        // The next part starts one place below the last digit used. After "41" the weight is 100 /
        // 10 / 10 = 1, after "234" it is 0, and the remaining parts are dropped.
        weight = weight / 10 / scale;
        dot = next;
    }
    return static_cast<int32_t>(result);
}

int32_t CVSTPlug::PlugCategory(int32_t code)
{
    // The position in the table is the product category code, 0 to 14. Code 1 is the synth, the
    // same code that makes the constructor set effFlagsIsSynth. Codes outside the table are
    // unknown.
    static constexpr int32_t kTable[] = {kPlugCategEffect,    kPlugCategSynth,     kPlugCategUnknown, kPlugCategAnalysis,
                                         kPlugCategMastering, kPlugCategMastering, kPlugCategEffect,  kPlugCategEffect,
                                         kPlugCategRoomFx,    kPlugCategRoomFx,    kPlugCategEffect,  kPlugCategUnknown,
                                         kPlugCategGenerator, kPlugCategUnknown,   kPlugCategUnknown};
    return code >= 0 && code < static_cast<int32_t>(std::size(kTable)) ? kTable[code] : kPlugCategUnknown;
}

int32_t CVSTPlug::GetPlugCategory()
{
    return PlugCategory(Product().GetCode());
}

VstIntPtr CVSTPlug::CanDo(const char* text)
{
    if (text == nullptr)
        return 0;
    static constexpr const char* kYes[] = {"sizeWindow",       "conformsToWindowRules", "sendVstEvents",      "sendVstMidiEvent",
                                           "receiveVstEvents", "receiveVstMidiEvent",   "receiveVstTimeInfo", "bypass"};
    for (const char* yes : kYes)
        if (std::strcmp(text, yes) == 0)
            return 1;
    if (std::strcmp(text, "hasCockosExtensions") == 0)
        return kCockosCanDo;
    if (std::strcmp(text, "hasTarnwickExtensions") == 0)
        return Plugin::Identifiers::kExtensionsId;
    // This query has a side effect: asking it tells the plug that the host wants the view as a
    // configuration window, and that is remembered. Without an editor the answer is 0 and nothing
    // is recorded.
    if (std::strcmp(text, "hasCockosViewAsConfig") == 0) {
        if (m_editor == nullptr)
            return 0;
        m_viewAsConfiguration = true;
        return kCockosCanDo;
    }
    return 0;
}

VstIntPtr CVSTPlug::Extension(VstIntPtr value, void* ptr, float opt)
{
    // The command travels as a float, the payload size behind a pointer: both come from the host
    // and are checked before anything is read through them.
    if (!std::isfinite(opt) || opt < 0.0f || opt > 255.0f || opt != std::floor(opt))
        return 0;
    // The integer argument is really the address of the payload's size. It may be null, and the
    // handler then gets a null size.
    auto* size = reinterpret_cast<int32_t*>(value);
    // A size of 0 may come with a null payload; a positive one may not.
    if (size != nullptr && (*size < 0 || (*size > 0 && ptr == nullptr)))
        return 0;
    // The cast loses nothing, since the checks above leave whole numbers from 0 to 255: 7.0
    // becomes command 7, and 7.5 was refused.
    const int32_t command = static_cast<int32_t>(opt);
    const int32_t answered = Guarded<int32_t>(0, [&] { return GetInternals().HandleExtension(command, ptr, size); });
    // The handler's own number does not reach the host: anything but 0 becomes the extension's id,
    // and an exception counts as 0.
    return answered != 0 ? Plugin::Identifiers::kExtensionsId : 0;
}

VstIntPtr CVSTPlug::CockosDisplay(int32_t index, void* ptr, float opt) const
{
    // A null buffer gets the same answer with nothing written, so a host can use it to find out
    // whether the call is supported.
    if (ptr == nullptr)
        return kCockosAnswer;
    auto* text = static_cast<char*>(ptr);
    if (index == 0) {
        CopyText(text, IsBypassed() ? "On" : "Off", kCockosTextLength + 1);
    } else if (IsParam(index) && std::isfinite(opt)) {
        // The text is made for the value the host passes, and the parameter itself is not changed.
        // The finite check above comes first because clamp would let a NaN through.
        const double plain = m_adapters[static_cast<size_t>(index)]->ToPlain(std::clamp(static_cast<double>(opt), 0.0, 1.0));
        CopyText(text, Guarded<std::string>("", [&] { return ValueText(index, plain); }), kCockosTextLength + 1);
    }
    return kCockosAnswer;
}

VstIntPtr CVSTPlug::CockosParse(int32_t index, void* ptr) const
{
    if (ptr == nullptr)
        return kCockosAnswer;
    if (!IsParam(index))
        return 0;
    auto* text = static_cast<char*>(ptr);
    double plain = 0.0;
    // Text that cannot be parsed and an exception both give 0 and leave the host's text as it was.
    if (!Guarded(false, [&] { return ParseValue(index, text, plain); }))
        return 0;
    // The normalised value goes back over the host's text ("0.500000": 9 bytes).
    char printed[32];
    // Clamping to 0..1 also fixes the length: "%f" then prints one digit, the point and six
    // decimals. The host's buffer must have room for these 8 characters and the NUL, even if its
    // text was shorter.
    std::snprintf(printed, sizeof printed, "%f",
                  std::clamp(m_adapters[static_cast<size_t>(index)]->ToNormalized(plain), 0.0, 1.0));
    std::memcpy(text, printed, std::strlen(printed) + 1);
    return kCockosAnswer;
}

VstIntPtr CVSTPlug::VendorSpecific(int32_t index, VstIntPtr value, void* ptr, float opt)
{
    // The index selects the extension. In the two text calls below, the parameter's index
    // therefore travels in value.
    if (index == Plugin::Identifiers::kExtensionsId)
        return Extension(value, ptr, opt);
    if (index == effGetParamDisplay)
        return CockosDisplay(static_cast<int32_t>(value), ptr, opt);
    if (index == effString2Parameter)
        return CockosParse(static_cast<int32_t>(value), ptr);
    return 0;
}

VstIntPtr CVSTPlug::GetTailSize()
{
    // Asked of the core when the host asks (a query, not worth a call in every block).
    const int32_t tail = Guarded<int32_t>(0, [&] { return GetCoreProcessor().GetTailSize(); });
    // In VST 2 an answer of 1 means no tail and 0 means the plug does not say. So a core tail of 0
    // becomes 1, a negative one becomes 0, and 4410 samples pass unchanged.
    if (tail == 0)
        return 1;
    return tail < 0 ? 0 : tail;
}

VstIntPtr CVSTPlug::SetBypass(bool bypass)
{
    // Bypass is parameter 0, so the host's bypass call and a change of that parameter end in the
    // same adapter.
    SetParameter(0, bypass ? 1.0f : 0.0f);
    return 1;
}

VstIntPtr CVSTPlug::Other(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt)
{
    (void)index;
    (void)value;
    (void)opt;
    switch (opcode) {
    case effCanBeAutomated: return 1;
    case effGetNumMidiInputChannels:
    case effGetNumMidiOutputChannels: return kMIDIChannels;
    case effGetVendorVersion: {
        static const int32_t version = VendorVersion(Product().GetVersion());
        return version;
    }
    case effEditGetRect:
        if (m_editor == nullptr || ptr == nullptr)
            return 0;
        *static_cast<ERect**>(ptr) = Guarded<ERect*>(nullptr, [&] { return m_editor->GetRect(); });
        return 1;
    // The pointer is the host's parent window. An exception while opening counts as a failure to
    // open.
    case effEditOpen: return m_editor != nullptr && Guarded(false, [&] { return m_editor->Open(ptr); }) ? 1 : 0;
    case effEditClose:
        if (m_editor != nullptr)
            Guarded(0, [&] {
                m_editor->Close();
                return 0;
            });
        return 0;
    case effEditIdle:
        if (m_editor != nullptr)
            Guarded(0, [&] {
                m_editor->Idle();
                return 0;
            });
        return 0;
    default: return 0;
    }
}

void CVSTPlug::SetParameter(int32_t index, float value)
{
    // Values sent to output parameters are dropped. With 5 input parameters, index 4 is set and
    // index 5 is ignored.
    if (IsParam(index) && index < m_inputParams)
        m_adapters[static_cast<size_t>(index)]->SetNormalizedFromHost(value);
}

float CVSTPlug::GetParameter(int32_t index)
{
    return IsParam(index) ? m_adapters[static_cast<size_t>(index)]->GetNormalized() : 0.0f;
}

bool CVSTPlug::CanNotifyHostNow()
{
    Vesk::System::IThreadInvoker* invoker = GetInternals().GetMainThreadInvoker();
    // A core without an invoker has no thread to hand the work to, so any thread may then notify
    // the host directly.
    return invoker == nullptr || invoker->IsInvokerThread();
}

bool CVSTPlug::IsOutputAutomated(int32_t outputIndex)
{
    const auto& settings = GetInternals().GetMIDIController().GetOutputCCSettings();
    // An output beyond the list of settings counts as not automated.
    return outputIndex >= 0 && outputIndex < settings.GetCount() && settings.GetAt(outputIndex).IsAutomationEnabled();
}

void CVSTPlug::AutomateToHost(int32_t index, float normalized)
{
    (void)CallHost(audioMasterAutomate, index, 0, nullptr, normalized);
}

// Begin and end bracket one gesture of the user's, so that the host can tie the automation sent in
// between together. Each begin needs its end with the same index.
void CVSTPlug::BeginEditToHost(int32_t index)
{
    (void)CallHost(audioMasterBeginEdit, index);
}

void CVSTPlug::EndEditToHost(int32_t index)
{
    (void)CallHost(audioMasterEndEdit, index);
}

// This host call has no fields of its own for a size: the width travels as the index and the
// height as the value.
void CVSTPlug::SizeWindow(int32_t width, int32_t height)
{
    (void)CallHost(audioMasterSizeWindow, width, height);
}

} // namespace VeskExt::VSTPlugin
