// The load-plug-in action's slot menu: which items it shows for the slot's current state, in
// which order, enabled and ticked, and which command each runs. The menu is built anew at every
// execution and gone when it closes.
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessingOptions.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "audio/pluginhost/common/CSharedDirectoryMenuBuilders.h"
#include "audio/pluginhost/common/CSlotMenu.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IPluginEditorControl.h"
#include "audio/pluginhost/common/SlotMenuItems.h"
#include "framework/appengine/actions/CLoadObjectAction.h"
#include "framework/appengine/ui/CDirectoryMenuBuilder.h"
#include "framework/core/serialization/CObjectClipboard.h"
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::Audio::PluginHost {

using SlotMenuItems::AddCommandItem;

// The face under which the skin widget that runs the action offers itself in "veskUI.widget".
namespace {
constexpr const char* kWidgetFaceId = "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}";
// Clipboard name probed for "Paste with Map", next to the plug-in value itself.
constexpr const char* kParamsMapName = "PluginParamsMap";
} // namespace

// What the menu is built from, read once.
struct CLoadAudioPluginAction::SMenuTerms {
    // Null when the slot has no plug-in value; the items that act on a value are then left out.
    const IAudioPluginPropertyValue* value = nullptr;
    // Can be null while value is set: the slot then names a plug-in that is not loaded, and gets
    // "More Info" and perhaps "Relocate..." in place of the editor toggle.
    Plugin::IAudioPlugin* plugin = nullptr;
    // Follows from whether slotWritable is bound, not from its value.
    bool writable = false;
    // Where "Bypass" went, to tick it once the rest is built.
    int bypassIndex = -1;
};

// Takes one snapshot for the whole build, so the sections agree with each other about what the
// slot holds.
CLoadAudioPluginAction::SMenuTerms CLoadAudioPluginAction::ReadMenuTerms() const
{
    SMenuTerms terms;
    terms.value = GetSlotValue();
    terms.plugin = GetHeldPlugin();
    terms.writable = m_bound.slotWritable != nullptr;
    return terms;
}

// Returns null without a bound host widget; Execute then builds the menu but pops nothing up.
GUI::IWidget* CLoadAudioPluginAction::GetHostWidget() const
{
    return m_bound.hostWidget != nullptr ? static_cast<GUI::IWidget*>(m_bound.hostWidget->GetMember(kWidgetFaceId)) : nullptr;
}

// Builds the menu, listens to the shared file menu for the length of the popup, and undoes both
// the listening and the file binding afterwards. The menu is a local, so its items live until this
// returns.
void CLoadAudioPluginAction::Execute()
{
    // The sample rate is required as well as the slot, because the oversampling texts read it
    // without a further check.
    if (m_bound.slot == nullptr || m_bound.sampleRate == nullptr)
        return;
    CSlotMenu menu;
    BuildSlotMenu(menu);
    // Looked up after BuildSlotMenu, under the same key with which AddWritableItems put the file
    // menu into this one.
    GUI::IMenu* fileMenu = m_fileMenu != nullptr ? CSharedDirectoryMenuBuilders::GetMenu(m_fileMenuKey) : nullptr;
    if (fileMenu != nullptr)
        fileMenu->GetItemChosenEvent().AddListenerRef(m_onFileChosen);
    // The capture is opened before the popup and closed after it, so changes an item makes while
    // the popup runs fall between the two. Begin and end sit under the same test and must stay
    // paired.
    if (GUI::IWidget* widget = GetHostWidget()) {
        m_menuPoint = GUI::GetMousePosition();
        if (m_undoCapture != nullptr)
            m_undoCapture->BeginCapture();
        (void)menu.GetMenu().PopupOverWidget(*widget, m_menuPoint);
        if (m_undoCapture != nullptr)
            m_undoCapture->EndCapture();
    }
    // The file menu outlives this execution. A listener left on it would also react to a file
    // chosen from another slot's menu and load that file here.
    if (fileMenu != nullptr)
        fileMenu->GetItemChosenEvent().RemoveListenerRef(m_onFileChosen);
    // The builder is shared by every slot: another slot's menu binds it to its own file next.
    if (m_fileMenu != nullptr && m_fileMenu->GetPathString() == m_currentFile.get())
        m_fileMenu->SetPathString(nullptr);
}

// Fixes the order of the sections. AddSlotItems must run before AddClosingItems, since it stores
// in terms the index at which "Bypass" landed and the closing section ticks the item there.
void CLoadAudioPluginAction::BuildSlotMenu(CSlotMenu& menu)
{
    if (m_bound.slot == nullptr || m_bound.sampleRate == nullptr)
        return;
    // Not const, because AddSlotItems writes the bypass index into it.
    SMenuTerms terms = ReadMenuTerms();
    GUI::IMenu& root = menu.GetMenu();
    if (terms.value != nullptr && terms.writable)
        AddSlotItems(menu, terms);
    if (terms.plugin != nullptr)
        AddLoadedItems(menu, terms);
    if (terms.writable)
        AddWritableItems(menu, terms);
    (void)root.AddSeparator();
    if (terms.plugin != nullptr)
        AddRoutingItems(menu, terms);
    AddClosingItems(menu, terms);
}

// The editor item, "Relocate..." for a missing file plug-in, and "Bypass".
void CLoadAudioPluginAction::AddSlotItems(CSlotMenu& menu, SMenuTerms& terms)
{
    GUI::IMenu& root = menu.GetMenu();
    // Without a plug-in there is no editor to show or hide, so the same command appears as "More
    // Info".
    const char* editorText = terms.plugin == nullptr ? "More Info" : IsEditorShown() ? "Hide Editor" : "Show Editor";
    (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::ToggleEditor, editorText), false, "");
    // The kind of value decides which relocation is offered: one with the VST member gets
    // RelocateVST, one with the VST3 member RelocateVST3, and one with neither gets no such item.
    if (terms.plugin == nullptr) {
        if (terms.value->GetMember(kVSTValueClassId) != nullptr)
            (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::RelocateVST, "Relocate..."), false, "");
        if (terms.value->GetMember(kVST3ValueClassId) != nullptr)
            (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::RelocateVST3, "Relocate..."), false, "");
    }
    CSlotMenu::MemberItem& bypass = menu.NewMemberItem(*this, &CLoadAudioPluginAction::ToggleBypass, "Bypass");
    // The item stays visible but disabled while the plug-in is not loaded, so the layout does not
    // depend on it.
    bypass.SetEnabled(terms.plugin != nullptr);
    terms.bypassIndex = root.AddItem(&bypass, false, "");
}

// "Presets", the clipboard items, "Save As..." and "Center Editor".
void CLoadAudioPluginAction::AddLoadedItems(CSlotMenu& menu, const SMenuTerms& terms)
{
    GUI::IMenu& root = menu.GetMenu();
    if (terms.value != nullptr)
        AddPresetsMenu(root, *terms.plugin);
    // Cutting empties the slot and so needs it writable; "Copy" below leaves the slot alone and
    // depends on the configuration instead.
    if (terms.writable)
        (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::Cut, "Cut"), false, "");
    if (m_config.enableCopyPaste)
        (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::Copy, "Copy"), false, "");
    if (!m_config.loadSaveObjectId.empty() && m_saveDialog != nullptr)
        (void)AddCommandItem(root, "Save As...", m_saveDialog.get(), false);
    if (m_bound.showEditor != nullptr)
        (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::CenterEditor, "Center Editor"), false, "");
}

// The file menu, the load items, the paste items, "Remove Plug-in" and the scan.
void CLoadAudioPluginAction::AddWritableItems(CSlotMenu& menu, const SMenuTerms& terms)
{
    GUI::IMenu& root = menu.GetMenu();
    // Divides these items from those about the current value; an empty slot has none of them
    // above.
    if (terms.value != nullptr)
        (void)root.AddSeparator();
    if (m_fileMenu != nullptr) {
        if (GUI::IMenu* fileMenu = CSharedDirectoryMenuBuilders::GetMenu(m_fileMenuKey)) {
            // The builder may be shared with slots of other skins: it lists what this skin may.
            m_fileMenu->SetFileAccess(m_fileAccess);
            // Refreshing comes after the access is set, so that the list is made under this skin's
            // rights, and before the item count is read below, so that the count is current.
            m_fileMenu->Refresh();
            m_fileMenu->SetPathString(m_currentFile.get());
            // Added with false, as this menu belongs to the shared builders and is used again; the
            // sub-menus created for a single popup are added with true.
            const int index = root.AddSubMenu(fileMenu, false);
            root.SetItemEnabled(index, fileMenu->GetItemCount() > 0);
        }
    }
    (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::LoadVST, "Load VST..."), false, "");
    (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::LoadVST3, "Load VST3..."), false, "");
    if (AUHost::HasHostedAudioUnits())
        (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::LoadAU, "Load AU..."), false, "");
    if (m_config.enableCopyPaste) {
        Serialization::CObjectClipboard clipboard(&System::GetClipboard());
        // Asked once and used for both paste items, which are shown disabled rather than hidden
        // when the clipboard does not fit.
        const bool canPaste = clipboard.CanPaste(IAudioPluginPropertyValue::InterfaceId, nullptr);
        CSlotMenu::MemberItem& paste = menu.NewMemberItem(*this, &CLoadAudioPluginAction::Paste, "Paste");
        paste.SetEnabled(canPaste);
        (void)root.AddItem(&paste, false, "");
        if (m_bound.mapping != nullptr) {
            CSlotMenu::MemberItem& withMap = menu.NewMemberItem(*this, &CLoadAudioPluginAction::PasteWithMap, "Paste with Map");
            // Needs both parts on the clipboard: a plug-in value and a parameter map. With a value
            // alone, "Paste" is enabled and this one is not.
            withMap.SetEnabled(canPaste && clipboard.CanPaste(nullptr, kParamsMapName));
            (void)root.AddItem(&withMap, false, "");
        }
    }
    if (terms.value != nullptr) {
        const int index =
            root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::RemovePlugin, "Remove Plug-in"), false, "");
        root.SetItemChecked(index, false);
    }
    if (!m_config.scannerOutputPath.empty() && m_scanAction != nullptr)
        (void)AddCommandItem(root, "Scan Plug-Ins...", m_scanAction.get(), false);
}

// "Params Map", the MIDI sub-menus, "Audio I/O...", oversampling and "Suspend On Silence".
void CLoadAudioPluginAction::AddRoutingItems(CSlotMenu& menu, const SMenuTerms& terms)
{
    GUI::IMenu& root = menu.GetMenu();
    // An index of -1 means that the slot has no place in the mapping and routing tables, so
    // neither the map nor the MIDI menus could tell which entries are its own.
    if (m_bound.mapping != nullptr && m_mappingIndex != -1 && terms.value != nullptr)
        AddParamsMapMenu(root, *terms.plugin);
    if (m_bound.midiRouting != nullptr && m_mappingIndex != -1) {
        const MIDI::CMIDIRoutingTable* table = GetRoutingTable();
        AddMIDIInputMenu(root, table);
        AddMIDIOutputMenu(root, table);
    }
    // The items from here on change the slot, while the map and MIDI menus above are offered for a
    // read-only slot too.
    if (!terms.writable)
        return;
    (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::EditAudioIO, "Audio I/O..."), false, "");
    if (terms.value != nullptr)
        AddOversamplingMenus(root, *terms.value);
    // Taken from the slot's current value, which need not offer these options; the item is left
    // out if it does not.
    const auto* options = static_cast<const Plugin::IAudioProcessingOptions*>(
        m_bound.slot->GetValue().GetMember(Plugin::IAudioProcessingOptions::InterfaceId));
    if (options != nullptr) {
        const int index = root.AddItem(
            &menu.NewMemberItem(*this, &CLoadAudioPluginAction::ToggleSuspendOnSilence, "Suspend On Silence"), false, "");
        // The tick is the inverse of the stored flag: an infinite tail means that processing goes
        // on through silence, so IsInfiniteTail() true shows the item unticked.
        root.SetItemChecked(index, !options->IsInfiniteTail());
    }
}

// The bypass tick, "Rename...", "Select Color...", "Track Undo" and the extra actions.
void CLoadAudioPluginAction::AddClosingItems(CSlotMenu& menu, const SMenuTerms& terms)
{
    GUI::IMenu& root = menu.GetMenu();
    if (terms.plugin != nullptr) {
        (void)root.AddSeparator();
        Plugin::IAudioProcessor* processor = terms.plugin->GetProcessor();
        root.SetItemChecked(terms.bypassIndex, terms.value != nullptr && processor != nullptr && processor->IsBypassed());
        if (m_bound.name != nullptr && m_bound.customName != nullptr)
            (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::Rename, "Rename..."), false, "");
        // A colour is stored as three separate parameters, and picking one needs all three bound.
        if (m_bound.color[0] != nullptr && m_bound.color[1] != nullptr && m_bound.color[2] != nullptr)
            (void)root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::SelectColor, "Select Color..."), false, "");
    }
    if (m_config.trackUndo) {
        const int index =
            root.AddItem(&menu.NewMemberItem(*this, &CLoadAudioPluginAction::ToggleUndoTracking, "Track Undo"), false, "");
        root.SetItemChecked(index, IsUndoTrackingOn());
    }
    // Actions and checks are parallel lists matched by position. A null action stands for a
    // separator but still takes up its position, so the checks after it stay aligned.
    for (std::size_t i = 0; i < m_extraActions.size(); ++i) {
        DataModel::Objects::IConstAction* action = m_extraActions[i];
        if (action == nullptr) {
            (void)root.AddSeparator();
            continue;
        }
        const int index = root.AddItem(action, false, "");
        // The list of checks may be shorter than that of the actions; an action beyond its end has
        // no tick state set.
        const DataModel::IConstCaptureParam* check = i < m_extraChecks.size() ? m_extraChecks[i] : nullptr;
        // Anything above the parameter's minimum counts as on: with a minimum of 0, a value of 1
        // ticks the item and 0 does not.
        if (check != nullptr)
            root.SetItemChecked(index, check->GetValue() > check->GetInfo().GetMin());
    }
}

// An entry of the file menu was chosen: its file goes into the slot as a new plug-in.
void CLoadAudioPluginAction::OnFileChosen()
{
    // Runs from the file menu's event, which Execute connects for the duration of the popup.
    if (m_fileMenu == nullptr || m_loadObject == nullptr)
        return;
    // The path must be set before the action executes. An action of another type is executed
    // without being given the path.
    if (auto* load = dynamic_cast<AppEngine::GUIActions::CLoadObjectAction*>(m_loadObject.get()))
        load->SetFilePath(m_currentFile->GetValue());
    m_loadObject->Execute();
    // The -1 is the argument that "Reset All Assignments" also passes: assignments made for the
    // previous plug-in's parameters would not fit the new one.
    if (m_mapping != nullptr)
        (void)m_mapping->ApplyParamMapping(-1);
    // A newly loaded plug-in starts audible, even if the slot was bypassed before. The change gets
    // its own capture on the parameter, as a user's edit would.
    if (m_bound.bypass != nullptr && IsAlive()) {
        m_bound.bypass->BeginCapture();
        m_bound.bypass->SetValue(0.0);
        m_bound.bypass->EndCapture();
    }
    // A window that already exists is left as it is; otherwise the new plug-in's editor is opened.
    if (m_editor == nullptr || !m_editor->IsWindowCreated())
        ShowEditor(true, true);
}

} // namespace Vesk::Audio::PluginHost
