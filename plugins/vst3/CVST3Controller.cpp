/*
 * Answers a host's questions about parameters, units and programs, and carries its changes into
 * the core. The identifier alone decides where a call goes: core parameters go to their adapter,
 * program changes and MIDI controllers to plain arrays of last values, and the factory preset
 * parameter to the preset loader. In the other direction the relay hands core changes to the
 * adapters, which tell the host through the handler set in setComponentHandler. DetachAdapters
 * cuts both directions, after which the object lives on only for the host's references, with an
 * empty adapter list and m_detached set.
 */
#include "plugins/vst3/CVST3Controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CCoreProcessor.h"
#include "audio/plugin/presets/FactoryPrograms.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "plugins/vst3/CVST3Plug.h"
#include "plugins/vst3/CVST3PlugEditor.h"

namespace VeskExt::VST3Plugin {

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace FactoryPrograms = Vesk::Audio::Plugin::FactoryPrograms;
using Vesk::Audio::VST3Host::Utf16FieldToUtf8;
using Vesk::Audio::VST3Host::Utf8ToUtf16Field;

namespace {

constexpr size_t kTitleLength = 128;
constexpr size_t kShortTitleLength = 8;
// The 128 MIDI programs 0 to 127 lie 127 steps apart, so a normalized value times 127 is the
// program number.
constexpr int32 kProgramSteps = 127;

// A title cut to at most length characters, at a word boundary when one lies in its second half.
std::string Shorten(const std::string& text, size_t length)
{
    if (text.size() <= length)
        return text;
    std::string cut = text.substr(0, length);
    const size_t space = cut.find_last_of(' ');
    // With a length of 8, "Output Level" is first cut to "Output L"; its space at 6 is not below
    // 4, so "Output" remains. "My Compressor" becomes "My Compr", because cutting at the space at
    // 2 would lose too much.
    if (space != std::string::npos && space >= length / 2)
        cut.resize(space);
    return cut;
}

int32 StepCount(const Vesk::DataModel::Objects::IConstParamInfo& info)
{
    // A step count is one less than the number of values: types 0 and 3 have two values, and type
    // 1 with a range of 0 to 4 gives 4 steps for five values. In VST 3 a count of 0 means a
    // continuous parameter.
    switch (info.GetValueType()) {
    case 0:
    case 3: return 1;
    case 1: return static_cast<int32>(info.GetMax() - info.GetMin());
    default: return 0;
    }
}

void SetTitles(ParameterInfo& info, const std::string& title, const std::string& shortTitle)
{
    Utf8ToUtf16Field(Shorten(title, kTitleLength).c_str(), info.title, 128);
    Utf8ToUtf16Field(Shorten(shortTitle, kShortTitleLength).c_str(), info.shortTitle, 128);
}

// Runs a host call; an exception inside becomes the failure result (none crosses the module's
// boundary).
template <class F>
tresult Guarded(F&& call)
{
    try {
        return call();
    } catch (...) {
        return kInternalError;
    }
}

} // namespace

CVST3Controller::CVST3Controller(CVST3Plug& plug, Vesk::Audio::Plugin::CAudioPluginInternalsBase& internals,
                                 Vesk::Audio::Plugin::CCoreProcessor& processor,
                                 Vesk::Audio::VST3Host::IThreadUpdateNotifier& notifier)
    : m_plug(plug), m_internals(internals), m_notifier(notifier), m_inputCount(processor.GetInputParams().GetCount()),
      m_outputCount(processor.GetOutputParams().GetCount())
{
    m_adapters.reserve(static_cast<size_t>(m_inputCount + m_outputCount));
    // An adapter's place in the vector is also its parameter identifier, inputs first and outputs
    // after them. GetAdapter and IsCoreParam rely on this, so the order must not change.
    for (int i = 0; i < m_inputCount + m_outputCount; ++i)
        m_adapters.push_back(std::make_unique<CVST3ParamAdapter>(processor.GetAdapter(i), Id(i), i >= m_inputCount));
    // The relay forwards into m_adapters, so it starts listening only once the vector is full.
    m_paramRelay.Listen(processor.GetParamNotices());
}

CVST3Controller::~CVST3Controller()
{
    // When the component has already detached the controller, this second call finds no adapters
    // and null handlers, so nothing is released twice.
    DetachAdapters();
}

tresult CVST3Controller::queryInterface(const TUID iidWanted, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    // FUnknown is a base of all three interfaces, so one of them has to stand for it. The same
    // face is given each time, because COM-style hosts compare FUnknown pointers to tell objects
    // apart.
    if (IidEquals(iidWanted, FUnknown::iid.bytes) || IidEquals(iidWanted, IPluginBase::iid.bytes) ||
        IidEquals(iidWanted, IEditController::iid.bytes))
        *obj = static_cast<IEditController*>(this);
    else if (IidEquals(iidWanted, IMidiMapping::iid.bytes))
        *obj = static_cast<IMidiMapping*>(this);
    else if (IidEquals(iidWanted, IUnitInfo::iid.bytes))
        *obj = static_cast<IUnitInfo*>(this);
    else
        return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 CVST3Controller::addRef()
{
    return m_refs.fetch_add(1) + 1;
}

uint32 CVST3Controller::release()
{
    // The decision uses the value this call's own subtraction gave. Reading m_refs again could let
    // two threads both see zero and delete twice.
    const uint32 left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

tresult CVST3Controller::initialize(FUnknown*)
{
    return kResultOk;
}

tresult CVST3Controller::terminate()
{
    // Going through setComponentHandler also takes the handler from the adapters and releases the
    // second handler face.
    if (m_handler != nullptr)
        (void)setComponentHandler(nullptr);
    return kResultOk;
}

tresult CVST3Controller::setComponentState(IBStream*)
{
    return kNotImplemented;
}

tresult CVST3Controller::setState(IBStream*)
{
    return kNotImplemented;
}

tresult CVST3Controller::getState(IBStream*)
{
    return kNotImplemented;
}

int32 CVST3Controller::getParameterCount()
{
    // The count comes from the stored numbers and not from m_adapters, so it stays the same after
    // the adapters are gone. With 3 inputs and 2 outputs it is 5 + 1 + 16 + 2080 = 2102.
    return m_inputCount + m_outputCount + kExtraParams;
}

void CVST3Controller::FillCoreParamInfo(int index, ParameterInfo& info)
{
    CVST3ParamAdapter& adapter = GetAdapter(index);
    const auto& param = adapter.GetParam().GetInfo();
    const bool output = adapter.IsOutput();
    // Input 0 is the bypass, which has no entry among the display names, so input 3 asks for item
    // 2. Outputs count from their own zero: with 3 inputs, index 4 is output 1.
    const int dspIndex = output ? index - m_inputCount : index - 1;
    std::string name = param.GetName() != nullptr ? param.GetName() : "";
    if (output || index > 0) {
        const auto* displayName = m_internals.GetDisplayNameItem(output, dspIndex);
        if (displayName != nullptr && displayName->GetValue() != nullptr && displayName->GetValue()[0] != 0)
            name = displayName->GetValue();
    }
    if (output)
        name = "OUT:" + name;
    SetTitles(info, name, name);
    Utf8ToUtf16Field(param.GetUnit() != nullptr ? param.GetUnit() : "", info.units, 128);
    info.stepCount = StepCount(param);
    // The default is the position the parameter had when its adapter was built, not its present
    // one.
    info.defaultNormalizedValue = adapter.GetInitialNormalized();
    info.flags = ParameterInfo::kCanAutomate | (index == 0 ? ParameterInfo::kIsBypass : 0);
}

tresult CVST3Controller::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    return Guarded([&] { return FillParameterInfo(paramIndex, info); });
}

tresult CVST3Controller::FillParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // The sign is tested first, since a negative index would turn into a huge identifier in the
    // cast.
    if (paramIndex < 0 || static_cast<ParamID>(paramIndex) > GetLastId())
        return kResultFalse;
    info = ParameterInfo{};
    const ParamID id = Id(paramIndex);
    info.id = id;
    info.defaultNormalizedValue = 0.0;
    info.unitId = kRootUnitId;
    if (IsCoreParam(id)) {
        FillCoreParamInfo(paramIndex, info);
    } else if (id == GetFactoryPresetId()) {
        // A step per factory preset: hosts pick a program of the root unit's list with it.
        SetTitles(info, "Factory Preset", "Preset");
        const int programs = m_detached ? 0 : FactoryPrograms::Count(m_internals);
        info.flags = ParameterInfo::kIsProgramChange | (programs > 0 ? ParameterInfo::kIsList : 0);
        // Eight presets give 7 steps; with one preset or none there is nothing to step through and
        // the count is 0.
        info.stepCount = programs > 1 ? programs - 1 : 0;
    } else if (IsProgramChange(id)) {
        SetTitles(info, "MIDI Program Change", "MIDI PC");
        info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
        info.stepCount = kProgramSteps;
        // Each program change belongs to the unit of its channel: the first one to unit 1, the
        // last to unit 16, as getUnitInfo numbers them and getUnitByBus answers.
        info.unitId = static_cast<UnitID>(id - GetFirstProgramChangeId() + 1);
    } else {
        SetTitles(info, "MIDI Controller", "MIDI Ctrl");
    }
    return kResultOk;
}

tresult CVST3Controller::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string)
{
    return Guarded([&] { return FormatValue(id, valueNormalized, string); });
}

tresult CVST3Controller::FormatValue(ParamID id, ParamValue valueNormalized, String128 string)
{
    if (id == GetFactoryPresetId() && string != nullptr && !m_detached) {
        const int programs = FactoryPrograms::Count(m_internals);
        const char* name = FactoryPrograms::NameAt(m_internals, FactoryPrograms::IndexOf(valueNormalized, programs));
        if (name == nullptr)
            return kResultFalse;
        Utf8ToUtf16Field(name, string, 128);
        return kResultOk;
    }
    // Program changes and MIDI controllers have no text of their own. Once detached, the factory
    // preset and the former core identifiers end here too.
    if (!IsCoreParam(id) || string == nullptr)
        return kResultFalse;
    CVST3ParamAdapter& adapter = GetAdapter(static_cast<int>(id));
    const double plain = adapter.ToPlain(valueNormalized);
    const auto* converter = adapter.GetParam().GetInfo().GetValueToText();
    if (converter == nullptr) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", plain);
        Utf8ToUtf16Field(text, string, 128);
        return kResultOk;
    }
    char* text = converter->ValueToText(plain);
    Utf8ToUtf16Field(text != nullptr ? text : "", string, 128);
    // The converter's text is an array this call has to free; delete[] accepts the null case.
    delete[] text;
    return kResultOk;
}

tresult CVST3Controller::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized)
{
    return Guarded([&] { return ParseValue(id, string, valueNormalized); });
}

tresult CVST3Controller::ParseValue(ParamID id, TChar* string, ParamValue& valueNormalized)
{
    if (!IsCoreParam(id) || string == nullptr)
        return kResultFalse;
    const std::string text = Utf16FieldToUtf8(string, 128);
    if (text.empty())
        return kResultFalse;
    CVST3ParamAdapter& adapter = GetAdapter(static_cast<int>(id));
    const auto* converter = adapter.GetParam().GetInfo().GetValueToText();
    double plain = 0.0;
    if (converter != nullptr) {
        if (!converter->TextToValue(text.c_str(), plain))
            return kResultFalse;
    } else {
        char* end = nullptr;
        plain = std::strtod(text.c_str(), &end);
        // strtod leaves end at the start when it finds no number. Trailing text is accepted, so
        // "-6 dB" reads as -6, while "inf" and "nan" are parsed but refused by the finite test.
        if (end == text.c_str() || !std::isfinite(plain))
            return kResultFalse;
    }
    valueNormalized = adapter.ToNormalized(plain);
    return kResultOk;
}

ParamValue CVST3Controller::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
    if (IsCoreParam(id))
        return GetAdapter(static_cast<int>(id)).ToPlain(valueNormalized);
    // A negative index, which stands for no preset, is shown to the host as 0.
    if (id == GetFactoryPresetId())
        return std::max(0, FactoryPrograms::IndexOf(valueNormalized, FactoryProgramCount()));
    return IsProgramChange(id) ? valueNormalized * kProgramSteps : valueNormalized;
}

ParamValue CVST3Controller::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
    if (IsCoreParam(id))
        return GetAdapter(static_cast<int>(id)).ToNormalized(plainValue);
    // The plain value is a preset index; rounding keeps a host's 2.9999 at preset 3 instead of
    // cutting it to 2.
    if (id == GetFactoryPresetId())
        return FactoryPrograms::NormalizedOf(static_cast<int>(std::lround(plainValue)), FactoryProgramCount());
    return IsProgramChange(id) ? plainValue / kProgramSteps : plainValue;
}

ParamValue CVST3Controller::getParamNormalized(ParamID id)
{
    if (IsCoreParam(id))
        return GetAdapter(static_cast<int>(id)).GetNormalized();
    // The arrays start at zero, so the identifier is taken relative to the first of its group.
    // With 5 core parameters the program changes are 6 to 21 and the controllers 22 to 2101.
    if (IsProgramChange(id))
        return m_programChangeValues[id - GetFirstProgramChangeId()];
    if (IsController(id))
        return m_controllerValues[id - GetFirstControllerId()];
    if (id == GetFactoryPresetId())
        return m_factoryProgramValue.load();
    return 0.0;
}

tresult CVST3Controller::setParamNormalized(ParamID id, ParamValue value)
{
    if (id > GetLastId())
        return kResultFalse;
    if (IsCoreParam(id))
        GetAdapter(static_cast<int>(id)).SetNormalizedFromHost(value);
    else if (IsProgramChange(id))
        m_programChangeValues[id - GetFirstProgramChangeId()] = value;
    else if (IsController(id))
        m_controllerValues[id - GetFirstControllerId()] = value;
    else if (id == GetFactoryPresetId())
        SelectFactoryProgram(value);
    return kResultOk;
}

int CVST3Controller::FactoryProgramCount() const
{
    return m_detached ? 0 : FactoryPrograms::Count(m_internals);
}

void CVST3Controller::SelectFactoryProgram(ParamValue value)
{
    // The value is kept even when there is no preset to load, so getParamNormalized returns what
    // the host set. Nothing compares it with the old value: setting the same one again loads the
    // preset again and replaces later edits.
    m_factoryProgramValue.store(value);
    const int index = FactoryPrograms::IndexOf(value, FactoryProgramCount());
    if (index >= 0)
        (void)FactoryPrograms::Load(m_internals, index);
}

tresult CVST3Controller::setComponentHandler(IComponentHandler* handler)
{
    const std::lock_guard guard(m_handlerLock);
    // A host may still offer a handler after the component is gone; it is treated as null, so no
    // reference to it is taken.
    if (m_detached)
        handler = nullptr;
    if (handler == m_handler)
        return kResultOk;
    // The controller takes its own reference before letting go of the old handler, and the
    // adapters borrow the pointer without counting.
    if (handler != nullptr)
        handler->addRef();
    if (m_handler != nullptr)
        m_handler->release();
    m_handler = handler;
    for (auto& adapter : m_adapters)
        adapter->SetHandler(handler, handler != nullptr ? &m_notifier : nullptr);
    if (m_handler2 != nullptr)
        m_handler2->release();
    m_handler2 = nullptr;
    if (handler != nullptr) {
        void* face = nullptr;
        // A successful query hands over a reference, which the release above or DetachAdapters
        // gives back. A host without this interface leaves m_handler2 null, and MarkDirty then
        // does nothing.
        if (handler->queryInterface(IComponentHandler2::iid.bytes, &face) == kResultOk)
            m_handler2 = static_cast<IComponentHandler2*>(face);
    }
    return kResultOk;
}

IPlugView* CVST3Controller::createView(FIDString name)
{
    // m_detached is tested first because m_plug may no longer exist once the component has let the
    // controller go.
    if (m_detached || name == nullptr || std::strcmp(name, kEditorViewType) != 0)
        return nullptr;
    Vesk::Audio::Plugin::IPluginEditor* editor = m_plug.GetCoreEditor();
    if (editor == nullptr)
        return nullptr;
    try {
        return new CVST3PlugEditor(*editor, m_plug);
    } catch (...) {
        return nullptr;
    }
}

tresult CVST3Controller::getMidiControllerAssignment(int32, int16 channel, CtrlNumber midiControllerNumber, ParamID& id)
{
    // A channel or controller out of range would land on another channel's parameters.
    if (channel < 0 || channel >= kMIDIChannels || midiControllerNumber < 0 || midiControllerNumber >= kControllersPerChannel)
        return kResultFalse;
    // Each channel owns a run of 130 identifiers. Channel 2 with controller 7 lies 130 * 2 + 7 =
    // 267 after the first controller identifier.
    id = GetFirstControllerId() + static_cast<ParamID>(kControllersPerChannel * channel + midiControllerNumber);
    return kResultOk;
}

int32 CVST3Controller::getUnitCount()
{
    // The root unit and one unit for each MIDI channel make 17.
    return 1 + kMIDIChannels;
}

tresult CVST3Controller::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    info = UnitInfo{};
    info.id = unitIndex;
    if (unitIndex == 0) {
        info.parentUnitId = kNoParentUnitId;
        Utf8ToUtf16Field("Main Unit", info.name, 128);
        info.programListId = kFactoryListId;
    } else {
        info.parentUnitId = kRootUnitId;
        Utf8ToUtf16Field("MIDI Program Change", info.name, 128);
        info.programListId = unitIndex;
    }
    return kResultOk;
}

int32 CVST3Controller::getProgramListCount()
{
    return 1;
}

tresult CVST3Controller::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    if (listIndex != 0)
        return kResultFalse;
    info = ProgramListInfo{};
    info.id = kFactoryListId;
    Utf8ToUtf16Field("Factory Presets", info.name, 128);
    // After detaching the list is still there but holds 0 programs, since the presets belong to
    // the component's internals.
    info.programCount = FactoryProgramCount();
    return kResultOk;
}

tresult CVST3Controller::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    if (listId != kFactoryListId)
        return kResultFalse;
    const char* program = m_detached ? nullptr : FactoryPrograms::NameAt(m_internals, programIndex);
    if (name != nullptr && program != nullptr)
        Utf8ToUtf16Field(program, name, 128);
    return kResultOk;
}

tresult CVST3Controller::getProgramInfo(ProgramListID, int32, const char*, String128)
{
    return kNotImplemented;
}

tresult CVST3Controller::hasProgramPitchNames(ProgramListID, int32)
{
    return kNotImplemented;
}

tresult CVST3Controller::getProgramPitchName(ProgramListID, int32, int16, String128)
{
    return kNotImplemented;
}

UnitID CVST3Controller::getSelectedUnit()
{
    return kRootUnitId;
}

tresult CVST3Controller::selectUnit(UnitID unitId)
{
    return unitId == kRootUnitId ? kResultOk : kResultFalse;
}

tresult CVST3Controller::getUnitByBus(int32, int32, int32, int32 channel, UnitID& unitId)
{
    unitId = channel + 1;
    return kResultOk;
}

tresult CVST3Controller::setUnitProgramData(int32, int32, IBStream*)
{
    return kNotImplemented;
}

void CVST3Controller::FlushParamNotifications()
{
    // Three passes, so that parameters changed together overlap in the host: begin A, begin B,
    // perform A, perform B, end A, end B. One pass would close A's edit before B's opened, and the
    // host could take them for separate gestures.
    for (auto& adapter : m_adapters)
        adapter->FlushBegin();
    for (auto& adapter : m_adapters)
        adapter->FlushPerform();
    for (auto& adapter : m_adapters)
        adapter->FlushEnd();
}

void CVST3Controller::RestartComponent(int32 flags)
{
    // The lock is recursive because a host may answer the restart by calling setComponentHandler
    // on this same thread.
    const std::lock_guard guard(m_handlerLock);
    if (m_handler != nullptr)
        (void)m_handler->restartComponent(flags);
}

void CVST3Controller::DetachAdapters()
{
    const std::lock_guard guard(m_handlerLock);
    // The relay has to stop before the vector is cleared, or a late notice could reach an adapter
    // that is gone. The empty vector then makes IsCoreParam false for every identifier.
    m_paramRelay.Stop();
    m_adapters.clear();
    m_detached = true;
    if (m_handler2 != nullptr)
        m_handler2->release();
    m_handler2 = nullptr;
    if (m_handler != nullptr)
        m_handler->release();
    m_handler = nullptr;
}

void CVST3Controller::MarkDirty()
{
    const std::lock_guard guard(m_handlerLock);
    if (m_handler2 != nullptr)
        (void)m_handler2->setDirty(1);
}

} // namespace VeskExt::VST3Plugin
