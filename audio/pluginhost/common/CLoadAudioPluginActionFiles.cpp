// The slot menu's commands that bring a plug-in or a state into the slot: loading a plug-in
// file, relocating a missing one, the plug-in's preset files, the audio I/O rebuild, and copy
// and paste of the slot.
#include <algorithm>
#include <cstring>
#include <memory>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CAudioPluginIOWindow.h"
#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "audio/pluginhost/common/CParamsMappingTable.h"
#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/IAudioIOEditor.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IHostedPluginPresets.h"
#include "audio/pluginhost/common/IPluginPresetFiles.h"
#include "audio/pluginhost/common/IRelocatablePluginValue.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/common/PluginParamsMapList.h"
#include "framework/appengine/actions/CObjectDataProvider.h"
#include "framework/appengine/actions/CObjectDataReceiver.h"
#include "framework/appengine/model/CustomPropertyFileObjects.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/IConstBuffer.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CObjectClipboard.h"
#include "framework/core/system/CClipboard.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCustomPropertyDelayLoadHandler.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/gui/dialogs/CFileOpenDialog.h"
#include "framework/gui/dialogs/CFileSaveDialog.h"
#include "framework/gui/native/MessageBox.h"
#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Audio::PluginHost {

using DataModel::Objects::IDynamicPropertyValue;

namespace {

// Carries out the slot menu's commands on the bound slot, mostly by building a complete value
// beside it and handing that over near the end, so a cancelled dialog or a failed load leaves the
// slot's value in place. Loading, relocating and the audio I/O rebuild finish through
// CommitSlotValue, while pasting writes the slot directly. The preset commands differ in that they
// work on the held plug-in and leave the slot value alone. Copy puts the value, the custom name
// and the mapped parameter indexes on the clipboard as separate entries, which PasteSlot and
// PasteWithMap read back.
constexpr const char* kBitness = " (64-bit)";
constexpr const char* kParamsMapName = "PluginParamsMap";
constexpr const char* kMappingIncompleteTitle = "Incomplete Parameter Mapping";
constexpr const char* kMappingIncompleteBody = "Could not map all parameters: all controls are already assigned.";
constexpr const char* kIOKeptTitle = "Audio I/O Not Changed";
constexpr const char* kIOKeptBody =
    "The plug-in's state could not be carried over to the new audio I/O setting: the slot was left as it was.";

// Runs the dialog; the chosen path, or "" when it was cancelled.
std::string RunDialog(GUI::Dialogs::CFileDialog& dialog)
{
    // Run hands back an array that the caller owns. It is taken into a unique_ptr before the
    // result is looked at, so it is freed on the cancelled path too.
    char* chosen = nullptr;
    const bool ok = dialog.Run(nullptr, &chosen);
    std::unique_ptr<char[]> held(chosen);
    return ok && chosen != nullptr ? std::string(chosen) : std::string();
}

std::string FirstOf(const std::vector<std::string>& folders)
{
    // An empty list gives an empty string, which the callers take as a sign to leave the dialog's
    // default folder unset.
    return folders.empty() ? std::string() : folders.front();
}

// The loader's key of a chosen plug-in file: the text after its last '.'. A VST plug-in of this
// platform is a plain shared object, which loads as a ".vst" would.
bool LoaderKeyOf(const std::string& path, const char* formatName, std::string& key)
{
    if (!AppEngine::CustomPropertyFiles::GetExtensionKey(path.c_str(), key))
        return false;
    // The format matters as well as the key: "synth.so" chosen for VST gives "vst", while the same
    // file under another format keeps "so".
    if (std::strcmp(formatName, kVSTFormatName) == 0 && key == "so")
        key = "vst";
    return true;
}

IHostedPluginPresets* PresetsOf(Plugin::IAudioPlugin* plugin)
{
    // The result is null both for no plug-in and for one without preset support, so callers need
    // one test for the two cases.
    return plugin != nullptr ? dynamic_cast<IHostedPluginPresets*>(plugin) : nullptr;
}

} // namespace

std::vector<std::string> CLoadAudioPluginAction::GetVSTFolders() const
{
    const char* configured = m_bound.vstPath != nullptr ? m_bound.vstPath->GetValue() : nullptr;
    // The built-in folders serve only when no path parameter is bound. A bound parameter with a
    // null or empty text means an empty list, not the defaults.
    const std::string list = m_bound.vstPath != nullptr ? (configured != nullptr ? configured : "") : GetDefaultVSTFolders();
    std::vector<std::string> folders;
    for (const std::string& entry : SplitFolderList(list)) {
        Core::CCharString folder(entry.c_str());
        System::NormalizePath(folder);
        // An entry can be empty once normalized; dropping it here keeps FirstOf from returning a
        // blank folder while a usable one follows.
        if (!folder.IsEmpty())
            folders.emplace_back(folder.GetString());
    }
    return folders;
}

// Loading a plug-in file -----------------------------------------------------------------------

void CLoadAudioPluginAction::LoadVST()
{
    LoadPluginFromFile(FirstOf(GetVSTFolders()), "*.vst;*.so", kVSTFormatName);
}

void CLoadAudioPluginAction::LoadVST3()
{
    LoadPluginFromFile(FirstOf(SplitFolderList(GetDefaultVST3Folders())), "*.vst3", kVST3FormatName);
}

void CLoadAudioPluginAction::LoadAU()
{
    LoadPluginFromFile(Platform::AU::AudioComponentGetRegistryFolder(), "*.component", kAudioUnitFormatName);
}

void CLoadAudioPluginAction::LoadPluginFromFile(const std::string& folder, const char* patterns, const char* formatName)
{
    // Checked before the dialog opens, so the user is not asked for a file that could not be put
    // into the slot.
    if (m_bound.slotWritable == nullptr)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle((std::string("Open ") + formatName + kBitness).c_str());
    dialog.SetOpenBundles(false);
    if (!folder.empty())
        dialog.SetDefaultFolder(folder.c_str());
    dialog.SetFileTypes(formatName, patterns);
    const std::string path = RunDialog(dialog);
    std::string key;
    const Runtime::INamedObjectsFactory* factory = m_bound.slotWritable->GetObjectInfo().GetFactory();
    // An empty path means the dialog was cancelled. The key is filled by LoaderKeyOf in this same
    // condition, so it may be used only after this test has passed.
    if (path.empty() || factory == nullptr || !LoaderKeyOf(path, formatName, key))
        return;
    // The key picks the loader class in the slot's own factory. The pointer returned stands for
    // the interface whose id is passed, so the id and the cast must be changed together.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValueLoader> loader(
        static_cast<DataModel::Objects::IDynamicPropertyValueLoader*>(AppEngine::CustomPropertyFiles::CreateFileObject(
            *factory, key, "_file_loader", DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId)));
    if (loader == nullptr)
        return;
    // Up to this point nothing of the slot, its bypass, name or colour has been touched, so a file
    // that does not load returns without side effects.
    std::unique_ptr<IDynamicPropertyValue> value(loader->Load(path.c_str()));
    if (value == nullptr)
        return;
    // Slot values never compare equal, so the new value always replaces the current one.
    MoveDelayedValueRegistration(*value);
    if (m_mapping != nullptr)
        (void)m_mapping->ApplyParamMapping(-1);
    // Bypass is set to 0 for the new plug-in, inside a capture of its own, so that it does not
    // start out bypassed because its predecessor was.
    if (m_bound.bypass != nullptr && IsAlive()) {
        m_bound.bypass->BeginCapture();
        m_bound.bypass->SetValue(0.0);
        m_bound.bypass->EndCapture();
    }
    // The name and colour belonged to the previous plug-in, so they are reset before the new value
    // is committed.
    ResetNameAndColor();
    CommitSlotValue(*value);
    OpenEditorUnlessDelayed();
}

void CLoadAudioPluginAction::RelocateVST()
{
    Relocate(kVSTValueClassId);
}

void CLoadAudioPluginAction::RelocateVST3()
{
    Relocate(kVST3ValueClassId);
}

// Asks for the file of a missing plug-in until one holds it or the user gives up.
void CLoadAudioPluginAction::Relocate(const char* classId)
{
    // The class id doubles as a type test: the command does nothing unless the slot's present
    // value answers to the format being relocated.
    if (m_bound.slot == nullptr || m_bound.slotWritable == nullptr || m_bound.slot->GetValue().GetMember(classId) == nullptr)
        return;
    // The reload is tried on a clone, so a file that is refused leaves the slot's value as it was.
    // Both interface pointers below point into this clone and are valid only as long as it lives.
    std::unique_ptr<IDynamicPropertyValue> copy(m_bound.slot->GetValue().Clone());
    auto* relocatable =
        copy != nullptr ? static_cast<IRelocatablePluginValue*>(copy->GetMember(IRelocatablePluginValue::InterfaceId)) : nullptr;
    const auto* value =
        copy != nullptr ? static_cast<const IAudioPluginPropertyValue*>(copy->GetMember(IAudioPluginPropertyValue::InterfaceId))
                        : nullptr;
    if (relocatable == nullptr || value == nullptr)
        return;
    const bool vst = std::strcmp(classId, kVSTValueClassId) == 0;
    // The name is copied into a string before any reload, so the title and the error text keep
    // naming the plug-in that was sought, whatever a failed attempt does to the clone.
    const std::string name = std::string(value->GetDisplayName() != nullptr ? value->GetDisplayName() : "") + kBitness;
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle(("Locate " + name).c_str());
    dialog.SetOpenBundles(false);
    const std::string folder = vst ? FirstOf(GetVSTFolders()) : FirstOf(SplitFolderList(GetDefaultVST3Folders()));
    if (!folder.empty())
        dialog.SetDefaultFolder(folder.c_str());
    dialog.SetFileTypes((std::string(vst ? "VST Plug-In" : "VST3 Plug-In") + kBitness).c_str(), vst ? "*.vst" : "*.vst3");
    // One dialog object serves every round. The loop ends with an empty path, which leaves the
    // slot unchanged, or with a successful reload, which commits the clone; a refused file shows
    // the error and asks again.
    for (;;) {
        const std::string path = RunDialog(dialog);
        if (path.empty())
            return;
        if (relocatable->ReloadFromFile(path.c_str())) {
            CommitSlotValue(*copy);
            return;
        }
        const std::string body = "Could not reload \"" + name + "\" from this file.\n\nPlease select a compatible plug-in.";
        GUI::ShowErrorMessage(nullptr, body.c_str(), "Error Relocating the Plug-In");
    }
}

// Preset files ---------------------------------------------------------------------------------

void CLoadAudioPluginAction::LoadPresetFile()
{
    // The held plug-in is used only while the slot has a value, and a plug-in without preset
    // support or without a loader ends the command quietly.
    IHostedPluginPresets* presets = GetSlotValue() != nullptr ? PresetsOf(GetHeldPlugin()) : nullptr;
    IPluginPresetFiles* files = presets != nullptr ? presets->GetPresetFileLoader() : nullptr;
    if (files == nullptr)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Open Preset File");
    dialog.SetOpenBundles(true);
    // The remembered file is shared with SavePresetFile, so either dialog starts where the other
    // left off. If that file has since been moved or deleted, the plug-in's default folder is used
    // instead.
    if (!m_lastPresetFile.empty() && System::PathExists(m_lastPresetFile.c_str()))
        dialog.SetDefaultPath(m_lastPresetFile.c_str());
    else
        dialog.SetDefaultFolder(files->GetDefaultFolder().c_str());
    // The pattern text serves as both label and filter; with a null text the dialog keeps its own
    // file types.
    if (const char* types = files->GetFileTypes())
        dialog.SetFileTypes(types, types);
    const std::string path = RunDialog(dialog);
    if (path.empty())
        return;
    (void)files->LoadFile(path.c_str());
    m_lastPresetFile = path;
}

void CLoadAudioPluginAction::SavePresetFile()
{
    IHostedPluginPresets* presets = GetSlotValue() != nullptr ? PresetsOf(GetHeldPlugin()) : nullptr;
    IPluginPresetFiles* files = presets != nullptr ? presets->GetPresetFileSaver() : nullptr;
    if (files == nullptr)
        return;
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset File");
    dialog.SetOpenBundles(false);
    const char* types = files->GetFileTypes();
    if (types != nullptr) {
        // The default extension comes from the first pattern alone. For "*.abc;*.xyz" the span
        // stops at 5 characters, giving "*.abc", and removing the leading "*." leaves "abc". Text
        // without that prefix is used as it stands.
        std::string extension(types, std::strcspn(types, ";"));
        if (extension.rfind("*.", 0) == 0)
            extension.erase(0, 2);
        dialog.SetDefaultExtension(extension.c_str());
    }
    if (!m_lastPresetFile.empty() && System::PathExists(m_lastPresetFile.c_str()))
        dialog.SetDefaultPath(m_lastPresetFile.c_str());
    else
        dialog.SetDefaultFolder(files->GetDefaultFolder().c_str());
    if (types != nullptr)
        dialog.SetFileTypes(types, types);
    const std::string path = RunDialog(dialog);
    if (path.empty())
        return;
    (void)files->SaveFile(path.c_str());
    m_lastPresetFile = path;
}

// Audio I/O ------------------------------------------------------------------------------------

void CLoadAudioPluginAction::EditAudioIO()
{
    const IAudioPluginPropertyValue* value = GetSlotValue();
    if (m_bound.slotWritable == nullptr || value == nullptr)
        return;
    DSP::CProcessorIOMap map;
    // Editing happens on this local copy, so cancelling needs no undoing, and the original remains
    // for the comparison after the dialog.
    CopyIOMap(value->GetIOMap(), map);
    int32_t channels = 0;
    for (int i = 0; i < 2; ++i) {
        const double count = m_bound.counts[i] != nullptr ? m_bound.counts[i]->GetValue() : 0.0;
        // Takes the larger of the two counts, rounded to the nearest whole number: 2.0 and 5.6
        // become 2 and 6, so channels is 6. An unbound count adds 0, and the starting 0 keeps the
        // result from going negative.
        channels = std::max(channels, static_cast<int32_t>(count + 0.5));
    }
    const char* custom = m_bound.customName != nullptr ? m_bound.customName->GetValue() : nullptr;
    // The user's name for the slot comes first, then the plug-in's display name; an empty custom
    // name counts as none, and a null display name gives an empty string.
    const std::string title = std::string(custom != nullptr && custom[0] != '\0' ? custom
                                          : value->GetDisplayName() != nullptr   ? value->GetDisplayName()
                                                                                 : "") +
                              " Audio I/O";
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    bool accepted = false;
    // A supplied editor takes the place of the built-in modal window. Both change the same local
    // map and report whether the user accepted, so the code below treats them alike.
    if (m_ioEditor != nullptr) {
        accepted = m_ioEditor->EditIOMap(map, processor, channels, title.c_str(), GetHostWidget());
    } else {
        CAudioPluginIOWindow window(&map, processor, channels, channels);
        window.SetTitle(title.c_str());
        accepted = window.RunModal(GetHostWidget());
    }
    // An accepted but unchanged map stops here, which spares the plug-in a needless rebuild.
    if (!accepted || map == value->GetIOMap())
        return;
    // The slot gets a fresh plug-in with the old state and the new map. When the state does not
    // come over, the slot keeps its value: a plug-in silently reset to its defaults loses work.
    Serialization::CMemDataObject state;
    std::unique_ptr<IDynamicPropertyValue> rebuilt;
    if (value->Serialize(state)) {
        rebuilt.reset(
            static_cast<IDynamicPropertyValue*>(Runtime::CreateObject(value->GetTypeId(), IDynamicPropertyValue::InterfaceId)));
        if (rebuilt == nullptr)
            return;
        // The value is prepared before it reads the state, the same order as in PasteSlot. A
        // failed read drops it, so that the test below handles it together with a failed
        // Serialize.
        PrepareNewSlotValue(*rebuilt);
        if (!rebuilt->DeSerialize(state))
            rebuilt.reset();
    }
    auto* slot = rebuilt != nullptr
                     ? static_cast<IAudioPluginPropertyValue*>(rebuilt->GetMember(IAudioPluginPropertyValue::InterfaceId))
                     : nullptr;
    if (slot == nullptr) {
        if (m_bound.hostWidget != nullptr)
            GUI::ShowErrorMessage(nullptr, kIOKeptBody, kIOKeptTitle);
        return;
    }
    // Set after the state has been read, so the map the user chose has the last word.
    slot->SetIOMap(map);
    MoveDelayedValueRegistration(*rebuilt);
    CommitSlotValue(*rebuilt);
}

// Clipboard ------------------------------------------------------------------------------------

void CLoadAudioPluginAction::Copy()
{
    const IAudioPluginPropertyValue* value = GetSlotValue();
    // Returning before the board is cleared means that copying an empty slot leaves the earlier
    // clipboard content alone.
    if (value == nullptr)
        return;
    System::IClipboard& board = System::GetClipboard();
    (void)board.Clear();
    Serialization::CObjectClipboard clipboard(&board);
    (void)clipboard.Copy(static_cast<const Serialization::ITypeSerializable&>(*value), IAudioPluginPropertyValue::InterfaceId,
                         nullptr);
    if (const char* name = m_bound.customName != nullptr ? m_bound.customName->GetValue() : nullptr) {
        Core::CCharString type;
        // Name and type are built from the same two constants as in PasteSlot, which finds the
        // entry by this text. The length includes the zero byte, so "Bass" is stored as 5 bytes,
        // and an empty name is still stored as 1.
        Serialization::CObjectClipboard::BuildClipboardType(kNameDataType, kNameDataName, type);
        (void)board.SetData(name, static_cast<int32_t>(std::strlen(name) + 1), type.GetString());
    }
    if (const CParamsMappingTable* table = GetMappingTable()) {
        CPluginParamsMapList list;
        for (int k = 0; k < table->GetSlotCount(); ++k) {
            const CParamsMappingTable::PluginParamIndexes& slot = table->GetSlot(k);
            for (int e = 0; e < slot.GetCount(); ++e) {
                // Only this action's own parameters are taken, in slot order. With m_mappingIndex
                // 2, the entries (2, 7), (1, 3) and (2, -1) add just 7: the second belongs to
                // another index and the third has no parameter.
                if (slot[e].pluginPropIndex == m_mappingIndex && slot[e].paramIndex >= 0)
                    list.indexes.push_back(slot[e].paramIndex);
            }
        }
        // With nothing mapped no list entry is written, and PasteWithMap then ends when its list
        // paste fails.
        if (!list.indexes.empty())
            (void)clipboard.Copy(static_cast<const Serialization::ISerialize&>(list), nullptr, kParamsMapName);
    }
    if (m_extraProvider != nullptr)
        (void)m_extraProvider->SaveDataForType(board, nullptr);
}

void CLoadAudioPluginAction::Cut()
{
    // The copy has to come first, since it reads the value, name and mapping that belong to the
    // plug-in about to be removed.
    Copy();
    RemovePlugin();
}

// A pasted value may name any plug-in file (other programs write the clipboard): it loads only
// under the plug-in path rule.
bool CLoadAudioPluginAction::AdmitPastedValue(const IAudioPluginPropertyValue& value) const
{
    const char* path = value.GetPathText();
    // A value that names no file has nothing for the path rule to judge, so it is admitted.
    if (path == nullptr || path[0] == '\0')
        return true;
    const char* format = value.GetMember(kVSTValueClassId) != nullptr    ? kVSTFormatName
                         : value.GetMember(kVST3ValueClassId) != nullptr ? kVST3FormatName
                                                                         : "";
    // The action's own gate decides when there is one, otherwise the general rule for document
    // plug-ins does. A value of neither VST class is passed on with an empty format name.
    return m_pathGate != nullptr ? m_pathGate->Admit(format, path) : AdmitDocumentPlugin(format, path);
}

void CLoadAudioPluginAction::Paste()
{
    (void)PasteSlot();
}

bool CLoadAudioPluginAction::PasteSlot()
{
    if (m_bound.slotWritable == nullptr)
        return false;
    System::IClipboard& board = System::GetClipboard();
    Serialization::CObjectClipboard clipboard(&board);
    // Only a class registered as a slot value is made, and the plug-in its data names is checked
    // from the description alone before anything loads.
    const auto createValue = [&]() -> std::unique_ptr<IDynamicPropertyValue> {
        // The pointer is first cast to the interface that was asked for and only then converted to
        // its base for the unique_ptr; casting straight to the base could give a wrong address. A
        // null result stays null.
        auto* created =
            static_cast<IAudioPluginPropertyValue*>(clipboard.CreatePasteObject(IAudioPluginPropertyValue::InterfaceId, nullptr));
        return std::unique_ptr<IDynamicPropertyValue>(created);
    };
    std::unique_ptr<IDynamicPropertyValue> value = createValue();
    if (value == nullptr)
        return false;
    Containers::CNamedAttributes describeOnly;
    // This context makes the first paste a description only: the value learns its path and class
    // without loading the plug-in, which gives AdmitPastedValue something to judge beforehand.
    describeOnly.SetValue("loadExternalResources", "false");
    clipboard.SetContext(&describeOnly);
    const bool described = clipboard.Paste(*value, IAudioPluginPropertyValue::InterfaceId, nullptr);
    // The context must be cleared before the second paste, which would otherwise also skip the
    // external resources and put an unloaded plug-in into the slot.
    clipboard.SetContext(nullptr);
    const auto* description =
        static_cast<const IAudioPluginPropertyValue*>(value->GetMember(IAudioPluginPropertyValue::InterfaceId));
    if (!described || description == nullptr || !AdmitPastedValue(*description))
        return false;
    // The first object was filled without its resources and served for the check alone, so a new
    // one is made for the full paste.
    value = createValue();
    if (value == nullptr)
        return false;
    PrepareNewSlotValue(*value);
    // This paste does load, and it is reached only after the path was admitted. On failure the
    // slot, the custom name and the mapping have not been touched yet.
    if (!clipboard.Paste(*value, IAudioPluginPropertyValue::InterfaceId, nullptr))
        return false;
    MoveDelayedValueRegistration(*value);
    if (m_mapping != nullptr)
        (void)m_mapping->ApplyParamMapping(-1);
    if (m_bound.customName != nullptr) {
        Core::CCharString type;
        Serialization::CObjectClipboard::BuildClipboardType(kNameDataType, kNameDataName, type);
        std::unique_ptr<Core::IConstBuffer> data(board.GetData(type.GetString()));
        const char* bytes = data != nullptr ? static_cast<const char*>(data->GetData()) : nullptr;
        // A negative size is raised to 0, so the length passed to strnlen cannot wrap to a huge
        // number. Seven bytes holding "Bass", a zero and two more characters give "Bass"; missing
        // data gives an empty name, which replaces the old one.
        const std::size_t size = bytes != nullptr ? static_cast<std::size_t>(std::max<int32_t>(data->GetSize(), 0)) : 0;
        // The name ends at its zero byte or at the end of the data, whichever comes first.
        const std::string name(bytes != nullptr ? bytes : "", size > 0 ? strnlen(bytes, size) : 0);
        m_bound.customName->SetValue(name.c_str());
    }
    if (m_extraReceiver != nullptr)
        (void)m_extraReceiver->LoadData(board);
    // The slot is written after the mapping, name and extra data, and the editor is opened after
    // that, when the new value is in place.
    m_bound.slotWritable->SetValue(*value);
    OpenEditorUnlessDelayed();
    return true;
}

void CLoadAudioPluginAction::PasteWithMap()
{
    (void)PasteSlot();
    if (m_bound.mapping == nullptr || m_mapping == nullptr)
        return;
    Serialization::CObjectClipboard clipboard(&System::GetClipboard());
    CPluginParamsMapList list;
    // The list is a separate clipboard entry, so a board without one ends the command here, before
    // a capture on the mapping is opened.
    if (!clipboard.Paste(list, nullptr, kParamsMapName))
        return;
    m_bound.mapping->BeginCapture();
    const CParamsMappingTable* current = GetMappingTable();
    // Changes are collected in a copy, starting from the present table or an empty one, so the
    // bound mapping changes once rather than for each parameter.
    CParamsMappingTable copy = current != nullptr ? *current : CParamsMappingTable();
    bool mapped = false;
    bool failed = false;
    for (const int32_t index : list.indexes) {
        // The first index that finds no place ends the loop, but earlier ones are kept: with 4, 9
        // and 12, a failure at 9 leaves 4 in the copy, never tries 12, and sets both flags.
        if (!m_mapping->ToggleParamMapping(copy, index)) {
            failed = true;
            break;
        }
        mapped = true;
    }
    // If not even the first index could be mapped, the mapping is not written and the capture
    // closes without a change.
    if (mapped)
        m_bound.mapping->SetValue(copy);
    m_bound.mapping->EndCapture();
    // Shown after the capture has ended, so the edit is not held open while the message waits for
    // the user.
    if (failed && m_bound.hostWidget != nullptr)
        GUI::ShowErrorMessage(nullptr, kMappingIncompleteBody, kMappingIncompleteTitle);
}

} // namespace Vesk::Audio::PluginHost
