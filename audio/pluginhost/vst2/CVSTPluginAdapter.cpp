/*
 * Loads a plug-in module, wraps its effect in an adapter and answers the calls the plug-in makes
 * to its host. Create loads the module and runs its entry, and the constructor then opens the
 * effect and builds the processor, presets and editor around it. HostCallback is static and finds
 * its adapter through a pointer kept in the effect's reserved field, passing requests on to the
 * processor or editor. Calls that arrive before the adapter is ready, or after it has let go, get
 * fixed default answers. The destructor relies on this: it clears the pointer and waits for
 * running callbacks before it takes anything down.
 */
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <cstring>

#include "audio/pluginhost/vst2/VSTExtension.h"
#include "audio/pluginhost/vst2/VSTModule.h"
#include "audio/pluginhost/vst2/VSTText.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;

namespace {

constexpr const char* kHostVendor = "Tarnwick Audio";
constexpr const char* kHostProduct = "Tarnwick's VST Host";
constexpr int32_t kUnknownCategoryCode = 13;

// Compared by exact spelling in HostCallback; any other question is answered with 0.
constexpr const char* kHostCanDo[] = {"sizeWindow",       "sendVstEvents", "sendVstMidiEvent", "receiveVstMidiEvent",
                                      "receiveVstEvents", "shellCategory", "sendVstTimeInfo"};

VstIntPtr Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

std::string ReadText(AEffect* effect, int32_t opcode)
{
    char buffer[256] = {};
    Dispatch(effect, opcode, 0, 0, buffer);
    return RepairedText(buffer, sizeof(buffer));
}

// 64 bytes: the text, zero-padded, the last byte zero.
void CopyHostText(void* ptr, const char* text)
{
    if (ptr != nullptr)
        CopyToField(text, static_cast<char*>(ptr), 64);
}

// The plug-in may call the host from its own threads while the adapter is let go: the adapter's
// pointer in the effect is read and cleared atomically, and the adapter waits, after clearing it,
// for the callbacks that may have read it before (counted process-wide, since a callback cannot
// know its adapter before reading the pointer).
std::atomic_ref<VstIntPtr> AdapterSlot(AEffect& effect)
{
    return std::atomic_ref<VstIntPtr>(effect.resvd1);
}

std::atomic<int32_t> g_callbacksInFlight{0};

class CCallbackCount {
public:
    // The callback raises the count and then reads the pointer, while the destructor clears the
    // pointer and then reads the count. With sequential consistency on all four steps, either the
    // callback finds null or the destructor sees it counted; weaker orders would let both miss
    // each other.
    CCallbackCount() { g_callbacksInFlight.fetch_add(1, std::memory_order_seq_cst); }
    // Release makes the callback's work on the adapter visible to the waiting thread once that
    // thread reads the lowered count.
    ~CCallbackCount() { g_callbacksInFlight.fetch_sub(1, std::memory_order_release); }
    CCallbackCount(const CCallbackCount&) = delete;
    CCallbackCount& operator=(const CCallbackCount&) = delete;
};

// Callbacks are short: the wait is bounded (a callback that destroys its own adapter, or other
// plug-ins calling without a pause, end it by the time limit).
void WaitForCallbacksInFlight()
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Yields instead of blocking, and returns at the limit even if the count is not yet 0.
    while (g_callbacksInFlight.load(std::memory_order_seq_cst) != 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
}

CVSTPluginAdapter* AdapterOf(AEffect* effect)
{
    if (effect == nullptr)
        return nullptr;
    return reinterpret_cast<CVSTPluginAdapter*>(AdapterSlot(*effect).load(std::memory_order_seq_cst));
}

} // namespace

int32_t CVSTPluginAdapter::CategoryCode(int32_t category, int32_t flags)
{
    // The synth flag wins over whatever category the plug-in reports.
    if ((flags & effFlagsIsSynth) != 0)
        return Plugin::kPluginCategoryInstrument;
    constexpr int32_t kCodes[] = {kUnknownCategoryCode, 0, 1, 3, 4, 14, 9, 14, 14, 14, 14, 12};
    // The table covers categories 0 to 11: 6 gives 9 and 11 gives 12, while -1 and 12 are outside
    // it and give kPluginCategoryOther.
    if (category < 0 || category >= static_cast<int32_t>(std::size(kCodes)))
        return Plugin::kPluginCategoryOther;
    return kCodes[category];
}

std::unique_ptr<CVSTPluginAdapter> CVSTPluginAdapter::Create(const char* path, int32_t shellID, std::string* failure)
{
    if (failure != nullptr)
        failure->clear();
    SVSTModule module;
    bool loaded = false;
    if (!LoadVSTModule(path, module, &loaded)) {
        // The failure text stays empty when the module did not load at all, so a caller can tell
        // that case from a module that loaded but is no plug-in.
        if (failure != nullptr && loaded)
            *failure = kNotAPlugin;
        return nullptr;
    }
    AEffect* effect = RunVSTEntry(module, shellID);
    if (effect == nullptr) {
        // No adapter exists yet to own the module, so it has to be released here.
        ReleaseVSTModule(module);
        if (failure != nullptr)
            *failure = kNotAPlugin;
        return nullptr;
    }
    // From here the adapter owns the bundle and releases it in its destructor. The file name
    // serves as the product name if the plug-in reports none.
    return std::unique_ptr<CVSTPluginAdapter>(
        new CVSTPluginAdapter(effect, module.bundle, System::GetFileNameWithoutExtension(path).GetString()));
}

bool CVSTPluginAdapter::ModuleHasPlugin(const char* path, int32_t shellID)
{
    // Costs a full load, open and close of the plug-in, since the ID is read from a live adapter
    // that is destroyed on return.
    auto adapter = Create(path, shellID);
    return adapter && adapter->GetUniqueID() == shellID;
}

CVSTPluginAdapter::CVSTPluginAdapter(AEffect* effect, System::BundleRef bundle, const std::string& fileName)
    : m_productInfo("", "", "", "", "", kUnknownCategoryCode), m_bundle(bundle), m_effect(effect)
{
    // Stored before effOpen, during which the plug-in may already call the host. Until
    // m_initialized is set, HostCallback treats this adapter as absent, so such calls get the
    // defaults.
    AdapterSlot(*effect).store(reinterpret_cast<VstIntPtr>(this), std::memory_order_release);
    effect->resvd2 = 0;
    Dispatch(effect, effOpen);
    m_processor = std::make_unique<CVSTAudioProcessor>(effect, &HostCallback);
    m_presetFile = std::make_unique<CVSTPresetFile>(effect);
    // Set only after the processor exists, because from now on HostCallback reaches into it.
    m_initialized = 1;
    ReadProductInfo(fileName);
    // A negative program count is taken as none, which keeps the reservation from becoming huge.
    const int32_t programs = std::max(effect->numPrograms, 0);
    m_presets.reserve(static_cast<std::size_t>(programs));
    for (int32_t i = 0; i < programs; ++i)
        m_presets.emplace_back(effect, i);
    // Runs after all presets are in place, so the vector no longer grows while they are being
    // registered.
    for (CVSTPreset& preset : m_presets)
        AddHostedPreset(preset);
    SetHostedPresetFile(*m_presetFile);
    // Has to come after the processor, which is told the level, and before the editor, which
    // copies the level when it is built.
    OpenExtension();
    if ((effect->flags & effFlagsHasEditor) != 0)
        m_editor = std::make_unique<CVSTEditorAdapter>(effect, m_extensionLevel);
}

CVSTPluginAdapter::~CVSTPluginAdapter()
{
    // From here on the plug-in's calls find no adapter, including those it makes while closing.
    AdapterSlot(*m_effect).store(0, std::memory_order_seq_cst);
    WaitForCallbacksInFlight();
    // Before effClose, because an open editor still sends effEditClose when it is destroyed.
    m_editor.reset();
    Dispatch(m_effect, effClose);
    System::ReleaseBundle(m_bundle);
}

void CVSTPluginAdapter::ReadProductInfo(const std::string& fileName)
{
    const std::string name = ReadText(m_effect, effGetEffectName);
    m_productInfo.SetName(name.empty() ? fileName.c_str() : name.c_str());
    const std::string vendor = ReadText(m_effect, effGetVendorString);
    m_productInfo.SetVendor(vendor.c_str());
    m_productInfo.SetCopyright(vendor.c_str());
    m_productInfo.SetDescription(ReadText(m_effect, effGetProductString).c_str());
    m_productInfo.SetCode(CategoryCode(static_cast<int32_t>(Dispatch(m_effect, effGetPlugCategory)), m_effect->flags));
}

void CVSTPluginAdapter::OpenExtension()
{
    // The answer must equal the ID exactly; a plain "yes" of 1 to an unknown question is not
    // enough unless it is that ID.
    if (Dispatch(m_effect, effCanDo, 0, 0, const_cast<char*>("hasTarnwickExtensions")) != kTarnwickExtensionsId)
        return;
    int32_t level = 0;
    if (!SendExtension(m_effect, kExtensionGetLevel, &level, sizeof(level)))
        return;
    m_extensionLevel = level;
    // The host states its own level only to a plug-in that reported one above 0. The processor is
    // told the level in either case.
    if (level > 0) {
        int32_t hostLevel = 1;
        (void)SendExtension(m_effect, kExtensionSetHostLevel, &hostLevel, sizeof(hostLevel));
    }
    m_processor->SetExtensionLevel(level);
}

void CVSTPluginAdapter::BeginStateChange()
{
    // Nothing is sent to a plug-in without the private extension. EndStateChange tests the same
    // level, so the pair is sent or skipped together as long as the level stays the same.
    if (m_extensionLevel > 0)
        (void)SendExtension(m_effect, kExtensionBeginStateChange, nullptr, 0);
}

void CVSTPluginAdapter::EndStateChange()
{
    if (m_extensionLevel > 0)
        (void)SendExtension(m_effect, kExtensionEndStateChange, nullptr, 0);
}

VstIntPtr CVSTPluginAdapter::HostCallback(AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float)
{
    // Must stay the first statement: the count has to cover the pointer read below and every use
    // of the adapter until return.
    const CCallbackCount counted;
    CVSTPluginAdapter* adapter = AdapterOf(effect);
    if (adapter != nullptr && adapter->m_initialized.load(std::memory_order_acquire) == 0)
        adapter = nullptr;
    CVSTAudioProcessor* processor = adapter != nullptr ? adapter->m_processor.get() : nullptr;
    CVSTEditorAdapter* editor = adapter != nullptr ? adapter->m_editor.get() : nullptr;
    // The index comes from the plug-in and GetParam does not check it, so this test guards the
    // automation and gesture cases.
    const bool validParam = processor != nullptr && index >= 0 && index < processor->GetHostParams().GetCount();
    switch (opcode) {
    case audioMasterAutomate:
        // Also reached when SetValue sends its own notice. The value passed along is unused;
        // listeners read the current one through GetValue.
        if (validParam)
            processor->GetHostParams().GetParam(index).NotifyChanged();
        return 0;
    case audioMasterVersion: return kHostVersion;
    // Needs no adapter, so a plug-in can ask while its entry function is still running.
    case audioMasterCurrentId: return GetShellIDToLoad();
    // The time structure's address is returned as an integer, and 0 stands for no time
    // information.
    case audioMasterGetTime: return processor != nullptr ? reinterpret_cast<VstIntPtr>(processor->RequestTimeInfo()) : 0;
    case audioMasterProcessEvents:
        return processor != nullptr && processor->ReceivePluginEvents(static_cast<const VstEvents*>(ptr)) ? 1 : 0;
    case audioMasterSizeWindow:
        // The width arrives in index and the height in value. Polling stops first, so a later idle
        // does not replace this size with the editor's rectangle.
        if (editor != nullptr) {
            editor->StopSizePolling();
            editor->SetSizeFromPlugin(index, static_cast<int32_t>(value));
        }
        return 1;
    case audioMasterGetSampleRate:
        // The rate passes through float and loses its fraction, so 48000.5 is answered as 48000.
        // Without a processor the answer is 44100, and the block size below is then 512.
        return processor != nullptr ? static_cast<VstIntPtr>(static_cast<float>(processor->GetSampleRate())) : 44100;
    case audioMasterGetBlockSize: return processor != nullptr ? processor->GetBlockSizeAnswer() : 512;
    case audioMasterGetCurrentProcessLevel: return processor != nullptr ? processor->GetProcessLevel() : 0;
    case audioMasterGetVendorString: CopyHostText(ptr, kHostVendor); return 0;
    case audioMasterGetProductString: CopyHostText(ptr, kHostProduct); return 0;
    case audioMasterGetVendorVersion: return 1000;
    case audioMasterCanDo:
        if (ptr == nullptr)
            return 0;
        // Merely asking about "sizeWindow" counts as a sign that the plug-in will report its size
        // itself, so polling ends before any request arrives.
        if (editor != nullptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0)
            editor->StopSizePolling();
        for (const char* what : kHostCanDo) {
            if (std::strcmp(static_cast<const char*>(ptr), what) == 0)
                return 1;
        }
        return 0;
    case audioMasterGetLanguage: return 1;
    case audioMasterBeginEdit:
        // Sets the parameter's capture flag and notifies its listeners, whether the gesture began
        // in the plug-in or in BeginCapture.
        if (validParam)
            processor->GetHostParams().GetParam(index).PluginBeginEdit();
        return 0;
    case audioMasterEndEdit:
        if (validParam)
            processor->GetHostParams().GetParam(index).PluginEndEdit();
        return 0;
    default: return 0;
    }
}

} // namespace Vesk::Audio::VSTHost
