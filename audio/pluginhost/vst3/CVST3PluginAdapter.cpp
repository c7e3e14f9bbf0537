/*
 * Builds a hosted plug-in from a module's class, keeps its parts in step while it runs and takes
 * them apart again. Create runs Instantiate (module, component, audio interface) and then
 * Construct (controller, processor, handler, presets); if either fails, the destructor's Teardown
 * undoes what exists, so each teardown step checks that its object was made. Edits, state changes
 * and automatic changes all feed one nesting counter, whose first entry and last exit raise the
 * capture events. Changes that come without a begin and end are closed by the processor's tick.
 */
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"

#include <cstdio>
#include <cstring>

#include "audio/pluginhost/vst3/CVST3EditorAdapter.h"
#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "framework/gui/native/COSXTimerProvider.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::unique_ptr<CVST3PluginAdapter> CVST3PluginAdapter::Create(const char* path, const TUID classId)
{
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<CVST3PluginAdapter> adapter(new CVST3PluginAdapter());
    std::memcpy(adapter->m_classId, classId, sizeof(TUID));
    bool created = false;
    try {
        created = adapter->Instantiate(path) && adapter->Construct();
    } catch (...) {
        created = false;
    }
    if (!created)
        return nullptr; // the destructor lets go of whatever was made
    return adapter;
}

bool CVST3PluginAdapter::ModuleHasClass(const char* path, const TUID classId)
{
    // The module is held only for this call; its destructor lets go on every return path.
    CVST3Module module;
    if (!module.Load(path))
        return false;
    try {
        IPluginFactory* factory = module.GetFactory();
        const int32 count = factory->countClasses();
        // The cap bounds the loop if the factory reports an absurd count; a negative count gives
        // no pass at all.
        for (int32 i = 0; i < count && i < 100000; ++i) {
            PClassInfo info{};
            if (factory->getClassInfo(i, &info) == kResultOk && IidEquals(info.cid, classId))
                return true;
        }
    } catch (...) {
    }
    return false;
}

// The first row whose prefix fits wins, so the bare "Fx" must stay last: it is a prefix of the
// other effect rows. "Fx|Reverb|Stereo" gives 9, "Instrument|Synth" gives 1, and "Fx|EQ" falls
// through to 0. Null or unmatched text gives the code for other.
int32_t CVST3PluginAdapter::CategoryCode(const char* subCategories)
{
    static constexpr struct {
        const char* prefix;
        int32_t code;
    } kRows[] = {{"Fx|Analyzer", 3}, {"Fx|Dynamics", 4},    {"Fx|Filter", 6},  {"Fx|Distortion", 7}, {"Fx|Delay", 8},
                 {"Fx|Reverb", 9},   {"Fx|Modulation", 10}, {"Instrument", 1}, {"Fx|Generator", 12}, {"Fx", 0}};
    if (subCategories == nullptr)
        return Plugin::kPluginCategoryOther;
    for (const auto& row : kRows) {
        if (std::strncmp(subCategories, row.prefix, std::strlen(row.prefix)) == 0)
            return row.code;
    }
    return Plugin::kPluginCategoryOther;
}

std::string CVST3PluginAdapter::ClassIdText(const TUID classId)
{
    std::string text;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        // Two digits and the terminator fill the buffer. Without the cast, a byte such as 0x8A
        // would be sign-extended where char is signed, print as FFFFFF8A and be cut to "FF".
        std::snprintf(hex, sizeof(hex), "%02X", static_cast<unsigned char>(classId[i]));
        text += hex;
    }
    return text;
}

bool CVST3PluginAdapter::Instantiate(const char* path)
{
    if (!m_module.Load(path))
        return false;
    void* object = nullptr;
    if (m_module.GetFactory()->createInstance(m_classId, IComponent::iid.bytes, &object) != kResultOk || object == nullptr)
        return false;
    // createInstance hands over a reference, which the pointer adopts rather than adding another.
    m_component = TVST3Ptr<IComponent>::Adopt(static_cast<IComponent*>(object));
    m_audioProcessor = QueryVST3<IAudioProcessor>(m_component.Get());
    if (!m_audioProcessor)
        return false;
    ReadProductInfo();
    m_hostApplication = TVST3Ptr<CVST3HostApplication>::Adopt(new CVST3HostApplication());
    if (m_component->initialize(static_cast<IHostApplication*>(m_hostApplication.Get())) != kResultOk)
        return false;
    // Set only after initialize succeeded; Teardown calls the component's terminate on this
    // condition.
    m_componentInitialised = true;
    return true;
}

// Looks the class up twice at most. The IPluginFactory2 record is preferred because it carries the
// class's own vendor, version and sub-categories; if it does not yield the class, the basic record
// supplies the name and the factory supplies the vendor.
void CVST3PluginAdapter::ReadProductInfo()
{
    IPluginFactory* factory = m_module.GetFactory();
    const int32 count = std::min<int32>(factory->countClasses(), 100000);
    bool found = false;
    if (auto factory2 = QueryVST3<IPluginFactory2>(factory)) {
        for (int32 i = 0; i < count && !found; ++i) {
            PClassInfo2 info{};
            if (factory2->getClassInfo2(i, &info) != kResultOk || !IidEquals(info.cid, m_classId))
                continue;
            found = true;
            m_productInfo.SetName(CharFieldToString(info.name).c_str());
            m_productInfo.SetVendor(CharFieldToString(info.vendor).c_str());
            m_productInfo.SetCopyright(CharFieldToString(info.vendor).c_str());
            m_productInfo.SetVersion(CharFieldToString(info.version).c_str());
            m_productInfo.SetCode(CategoryCode(CharFieldToString(info.subCategories).c_str()));
        }
    }
    PFactoryInfo factoryInfo{};
    const bool haveFactoryInfo = factory->getFactoryInfo(&factoryInfo) == kResultOk;
    for (int32 i = 0; i < count && !found; ++i) {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) != kResultOk || !IidEquals(info.cid, m_classId))
            continue;
        found = true;
        m_productInfo.SetName(CharFieldToString(info.name).c_str());
        if (haveFactoryInfo)
            m_productInfo.SetVendor(CharFieldToString(factoryInfo.vendor).c_str());
    }
    // A class record may leave its vendor empty; the factory's vendor then fills in.
    if (haveFactoryInfo && m_productInfo.GetVendor()[0] == '\0') {
        m_productInfo.SetVendor(CharFieldToString(factoryInfo.vendor).c_str());
        m_productInfo.SetCopyright(CharFieldToString(factoryInfo.vendor).c_str());
    }
}

// The order matters: the processor needs the component and the controller, the handler needs the
// processor's parameters, and the presets need both parameters and handler. A plug-in without a
// controller is accepted and simply gets no handler and no factory presets.
bool CVST3PluginAdapter::Construct()
{
    m_presetFile = std::make_unique<CVST3PresetFile>(ClassIdText(m_classId));
    OpenExtension();
    FindController();
    ConnectAndSync();
    m_presetFile->SetPlugin(m_component.Get(), m_controller.Get());
    m_processor = std::make_unique<CVST3AudioProcessor>(m_audioProcessor.Get(), m_component.Get(), m_controller.Get(),
                                                        ClassIdText(m_classId));
    if (!m_processor->Init())
        return false;
    m_processor->GetTickEvents().AddListenerRef(m_tickCommand);
    if (m_controller) {
        m_handler = TVST3Ptr<CVST3ComponentHandler>::Adopt(new CVST3ComponentHandler(&m_processor->GetParamsAdapter(), this));
        m_controller->setComponentHandler(static_cast<IComponentHandler*>(m_handler.Get()));
        if (auto controller2 = QueryVST3<IEditController2>(m_controller.Get()))
            controller2->setKnobMode(kLinearMode);
    }
    BuildFactoryPresets();
    for (const std::unique_ptr<CVST3Preset>& preset : m_presets)
        AddHostedPreset(*preset);
    SetHostedPresetFile(*m_presetFile);
    return true;
}

void CVST3PluginAdapter::OpenExtension()
{
    m_extension = QueryVST3<IQVAExtensionInterface>(m_component.Get());
    if (!m_extension)
        return;
    // The host states its level first and then asks for the plug-in's. If the plug-in does not
    // answer, the level stays 0 and BeginStateChange sends it no message.
    int32 hostLevel = 1;
    SendExtension(kExtensionTellHostLevel, &hostLevel, sizeof(hostLevel));
    int32 level = 0;
    SendExtension(kExtensionReadLevel, &level, sizeof(level));
    m_extensionLevel = level;
}

void CVST3PluginAdapter::SendExtension(int32 command, void* data, int32 size)
{
    // The size goes by address of this call's own copy, so a value the plug-in writes back does
    // not reach the caller.
    if (m_extension)
        (void)m_extension->Handle(command, data, &size);
}

// Tries three sources in turn: the component itself, the controller class it names, and then each
// controller class in the factory until one can be created. If all fail, m_controller stays empty,
// which the other methods check for.
void CVST3PluginAdapter::FindController()
{
    m_controller = QueryVST3<IEditController>(m_component.Get());
    // For a single object m_initialisedController stays false, so Teardown terminates it once,
    // through the component.
    m_singleObject = static_cast<bool>(m_controller);
    if (m_controller)
        return;
    TUID controllerId = {};
    if (m_component->getControllerClassId(controllerId) == kResultOk && CreateController(controllerId))
        return;
    IPluginFactory* factory = m_module.GetFactory();
    const int32 count = std::min<int32>(factory->countClasses(), 100000);
    for (int32 i = 0; i < count; ++i) {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) == kResultOk && CharFieldToString(info.category) == kVstComponentControllerClass &&
            CreateController(info.cid))
            return;
    }
}

bool CVST3PluginAdapter::CreateController(const TUID controllerId)
{
    void* object = nullptr;
    if (m_module.GetFactory()->createInstance(controllerId, IEditController::iid.bytes, &object) != kResultOk ||
        object == nullptr)
        return false;
    m_controller = TVST3Ptr<IEditController>::Adopt(static_cast<IEditController*>(object));
    // The controller is kept whatever initialize returns; the flag records whether a matching
    // terminate is due.
    m_initialisedController = m_controller->initialize(static_cast<IHostApplication*>(m_hostApplication.Get())) == kResultOk;
    return true;
}

void CVST3PluginAdapter::ConnectAndSync()
{
    if (!m_controller)
        return;
    if (!m_singleObject) {
        // Only separate objects are connected: a single object talks to itself.
        m_componentPoint = QueryVST3<IConnectionPoint>(m_component.Get());
        m_controllerPoint = QueryVST3<IConnectionPoint>(m_controller.Get());
        if (m_componentPoint && m_controllerPoint) {
            m_controllerPoint->connect(m_componentPoint.Get());
            m_componentPoint->connect(m_controllerPoint.Get());
        } else {
            m_componentPoint.Reset();
            m_controllerPoint.Reset();
        }
    }
    auto state = TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream());
    int64 position = -1;
    // The stream must be rewound before the controller reads what the component has just written.
    // Position starts at -1, so a seek that reports no position does not pass for a rewind.
    if (m_component->getState(state.Get()) == kResultOk && state->seek(0, kIBSeekSet, &position) == kResultOk && position == 0)
        m_controller->setComponentState(state.Get());
}

// Turns the root unit's program list into presets, each of which stands for one value of the root
// unit's program-change parameter. Without a controller, such a parameter, unit information or a
// list, there are no factory presets.
void CVST3PluginAdapter::BuildFactoryPresets()
{
    if (!m_controller)
        return;
    CVST3HostParamsAdapter& params = m_processor->GetParamsAdapter();
    int programParam = -1;
    for (int i = 0; i < params.GetPluginCount() && programParam < 0; ++i) {
        const ParameterInfo& info = params.GetParam(i).GetPluginInfo();
        if (params.GetId(i) != static_cast<ParamID>(-1) && (info.flags & ParameterInfo::kIsProgramChange) != 0 &&
            info.unitId == kRootUnitId)
            programParam = i;
    }
    auto unitInfo = QueryVST3<IUnitInfo>(m_controller.Get());
    if (programParam < 0 || !unitInfo)
        return;
    ProgramListID listId = kNoProgramListId;
    const int32 units = std::min<int32>(unitInfo->getUnitCount(), 100000);
    for (int32 u = 0; u < units; ++u) {
        UnitInfo info{};
        if (unitInfo->getUnitInfo(u, info) == kResultOk && info.id == kRootUnitId) {
            listId = info.programListId;
            break;
        }
    }
    if (listId == kNoProgramListId)
        return;
    const int32 lists = std::min<int32>(unitInfo->getProgramListCount(), 100000);
    for (int32 l = 0; l < lists; ++l) {
        ProgramListInfo info{};
        if (unitInfo->getProgramListInfo(l, info) != kResultOk || info.id != listId || info.programCount <= 0)
            continue;
        const int32 count = std::min<int32>(info.programCount, CVST3HostParamsAdapter::kMaxParameters);
        for (int32 p = 0; p < count; ++p) {
            String128 name{};
            std::string text;
            if (unitInfo->getProgramName(listId, p, name) == kResultOk) {
                text = Utf16FieldToUtf8(name);
            } else {
                // A program whose name cannot be read still gets a preset, so the later ones keep
                // their index: program 3 becomes "Preset 3".
                char fallback[32];
                std::snprintf(fallback, sizeof(fallback), "Preset %d", static_cast<int>(p));
                text = fallback;
            }
            // Programs are spread evenly over the normalised range 0 to 1: with 5 programs,
            // program 2 gets 2 / 4 = 0.5 and program 4 gets 1.0. A single program gets 0, which
            // avoids dividing by zero.
            const double value = count > 1 ? static_cast<double>(p) / (count - 1) : 0.0;
            m_presets.push_back(std::make_unique<CVST3Preset>(text, params.GetId(programParam), value, m_controller.Get(),
                                                              static_cast<IComponentHandler*>(m_handler.Get())));
        }
        return;
    }
}

Plugin::IPluginEditor* CVST3PluginAdapter::GetEditor()
{
    if (!m_editorTried && m_controller) {
        // Set before the attempt, so an editor that could not be created is not tried again and
        // later calls return null.
        m_editorTried = true;
        if (m_editorMainLoop == nullptr) {
            m_ownEditorLoop = std::make_unique<GUI::COSXTimerProvider>(&GUI::Native::CNativeLoop::Main());
            m_editorMainLoop = m_ownEditorLoop.get();
        }
        m_editor = CVST3EditorAdapter::Create(m_controller.Get(), m_extension.Get(), m_editorMainLoop);
    }
    return m_editor.get();
}

CVST3PluginAdapter::~CVST3PluginAdapter()
{
    Teardown();
}

// Takes the plug-in apart from the outside in: users of the component and controller go first,
// then the controller, then the component, and the module last, because the code of the plug-in's
// objects lives in it.
void CVST3PluginAdapter::Teardown()
{
    try {
        if (m_controllerPoint && m_componentPoint) {
            m_controllerPoint->disconnect(m_componentPoint.Get());
            m_componentPoint->disconnect(m_controllerPoint.Get());
        }
        m_controllerPoint.Reset();
        m_componentPoint.Reset();
        // The preset file holds plain pointers to the component and controller, so they are
        // cleared while both still exist.
        if (m_presetFile)
            m_presetFile->SetPlugin(nullptr, nullptr);
        if (m_processor) {
            m_processor->GetTickEvents().RemoveListenerRef(m_tickCommand);
            m_processor->Release();
        }
        m_editor.reset();
        // The hosted list was given references to these presets, so it is emptied before they are
        // destroyed.
        ClearHostedPresets();
        m_presets.clear();
        // The plug-in may hold a reference of its own to the handler, so the handler is cleared
        // here as well as released below.
        if (m_handler)
            m_handler->Clear();
        if (m_controller)
            m_controller->setComponentHandler(nullptr);
        m_extension.Reset();
        if (m_controller && m_initialisedController)
            m_controller->terminate();
        m_controller.Reset();
        m_audioProcessor.Reset();
        if (m_component && m_componentInitialised)
            m_component->terminate();
        m_component.Reset();
    } catch (...) {
        // A plug-in that throws while it is let go is still unloaded.
    }
    m_handler.Reset();
    m_processor.reset();
    m_hostApplication.Reset();
    m_module.LetGo();
}

void CVST3PluginAdapter::IncrementNesting()
{
    // fetch_add returns the old count, so only the step from 0 to 1 gets in. Two overlapping edits
    // count 1, 2, 1, 0 and raise one begin and one end event.
    if (m_nesting.fetch_add(1) + 1 == 1) {
        int32_t expected = 0;
        if (m_captured.compare_exchange_strong(expected, 1))
            m_captureBegin.Notify();
    }
}

void CVST3PluginAdapter::DecrementNesting()
{
    if (m_nesting.fetch_sub(1) - 1 == 0) {
        int32_t expected = 1;
        if (m_captured.compare_exchange_strong(expected, 0))
            m_captureEnd.Notify();
    }
}

// The capture opens before the plug-in is told, and EndStateChange undoes this in reverse, so the
// plug-in's own state change lies inside the capture.
void CVST3PluginAdapter::BeginStateChange()
{
    IncrementNesting();
    if (m_extension && m_extensionLevel >= 1)
        SendExtension(kExtensionBeginStateChange, nullptr, 0);
}

void CVST3PluginAdapter::EndStateChange()
{
    if (m_extension)
        SendExtension(kExtensionEndStateChange, nullptr, 0);
    DecrementNesting();
}

// Handles a change that comes without a begin and end. The first one opens a capture and marks it
// pending; further ones only renew m_skip, which keeps it open. During a capture that is already
// running, such as a user's edit, no further one is opened.
void CVST3PluginAdapter::OnAutomaticChange()
{
    m_skip.store(1);
    if (m_captured.load() == 0) {
        int32_t expected = 0;
        if (m_pending.compare_exchange_strong(expected, 1))
            IncrementNesting();
    }
    m_changeEvents.Notify();
}

// Closes a pending capture after a full tick interval without changes. After a single change, the
// first tick only clears m_skip and the second ends the capture; a change between the two puts the
// end off by another tick.
void CVST3PluginAdapter::OnTick()
{
    if (m_skip.exchange(0) != 0)
        return;
    int32_t expected = 1;
    if (m_pending.compare_exchange_strong(expected, 0))
        DecrementNesting();
}

} // namespace Vesk::Audio::VST3Host
