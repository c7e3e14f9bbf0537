// The editor's menus: the main menu, the presets section with its program-change and navigation
// sub-menus, the "Preset Skin" menu of the skins folders, and what their items run.
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "audio/plugin/skingui/CMenuItemAction.h"
#include "audio/plugin/skingui/PresetMenuItems.h"
#include "audio/plugin/skingui/SkinFolders.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/menus/CMenu.h"
#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::Audio::Plugin {

namespace {

// Compared with the connection's format name to decide whether a new program change channel is
// also written to the global settings.
constexpr const char* kAppFormat = "App";
constexpr const char* kNoneItem = "(None)";
// The maker whose products look for updates on its web page.
constexpr const char* kUpdatesMaker = "Tarnwick Audio";

// For actions that outlive the menu: the false flag leaves ownership where it is, while AddLocal
// passes true. A null action adds no row and answers -1.
int AddMenuAction(GUI::IMenu& menu, DataModel::Objects::IConstAction* action)
{
    return action != nullptr ? menu.AddItem(action, false, "") : -1;
}

// Makes an action for this one menu, which takes it over, so nothing is deleted here. run is
// called after this function has returned, so it must not capture the caller's locals by
// reference.
int AddLocal(GUI::IMenu& menu, const char* title, std::function<void()> run, bool enabled = true, bool checked = false)
{
    auto* action = new CMenuItemAction(title, std::move(run));
    action->SetEnabled(enabled);
    const int index = menu.AddItem(action, true, "");
    if (checked)
        menu.SetItemChecked(index, true);
    return index;
}

// Null and empty paths count as missing without asking the file system.
bool Exists(const char* path)
{
    return path != nullptr && path[0] != '\0' && System::PathExists(path);
}

// The skins of one catalogue folder: its sub-folders as sub-menus, then its files. Answers the
// number of file items added.
int AddSkinFolderToMenu(GUI::IMenu& menu, const CSkinFolder& folder, const std::function<void(const std::string&)>& select,
                        int depth = 0)
{
    int count = 0;
    auto& node = const_cast<CSkinFolder&>(folder);
    // Bounds the recursion. A folder at the depth limit still lists its own files, but its
    // sub-folders are left out with all they hold.
    if (depth < kMaxPresetMenuDepth) {
        for (int i = 0; i < node.GetSubFolderCount(); ++i) {
            CSkinFolder& sub = node.GetSubFolder(i);
            auto* subMenu = new GUI::CMenu(sub.GetName());
            // The count covers the files of the whole branch. The sub-menu is added whatever that
            // count is.
            count += AddSkinFolderToMenu(*subMenu, sub, select, depth + 1);
            (void)menu.AddSubMenu(subMenu, true);
        }
    }
    for (int i = 0; i < node.GetItemCount(); ++i) {
        const std::string path = node.ItemAt(i).path;
        (void)AddLocal(menu, node.ItemAt(i).name.c_str(), [select, path] { select(path); });
        ++count;
    }
    return count;
}

} // namespace

// Popping up ------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::PopupOverEditor(GUI::CPopupMenu& popup)
{
    const Core::C2DPoint mouse = GUI::GetMousePosition();
    // Before the skin widget is created there is nothing to open over, so the popup goes to the
    // mouse without a view.
    if (m_skinWidget.IsCreated())
        (void)popup.PopupOverWidget(m_skinWidget, mouse);
    else
        (void)popup.PopupInView(nullptr, mouse);
}

void CAudioPluginSkinGUI::OpenMenu()
{
    GUI::CPopupMenu menu;
    // Optional sections bring their own separator, so a missing connection leaves no doubled line
    // behind.
    if (m_connections.presets != nullptr) {
        auto* presets = new GUI::CMenu("Presets");
        FillPresetsMenu(*presets);
        (void)menu.AddSubMenu(presets, true);
        (void)menu.AddSeparator();
    }
    if (m_connections.options.skinSelection != 0) {
        AddPresetSkinMenu(menu);
        (void)menu.AddSeparator();
    }
    (void)AddMenuAction(menu, m_undoAction.get());
    (void)AddMenuAction(menu, m_redoAction.get());
    (void)menu.AddSeparator();
    (void)AddMenuAction(menu, FindAction("Preset Settings..."));
    (void)AddMenuAction(menu, FindAction("Global Settings..."));
    (void)menu.AddSeparator();
    // Tested at each opening, so the row follows the file's presence on disk at that moment.
    if (m_connections.paths != nullptr && Exists(m_connections.paths->GetManualFile()))
        (void)AddMenuAction(menu, FindAction("User Manual"));
    // Product info and vendor may both be null, and strcmp must not be given a null pointer.
    const char* maker = m_connections.productInfo != nullptr ? m_connections.productInfo->GetVendor() : nullptr;
    if (maker != nullptr && std::strcmp(maker, kUpdatesMaker) == 0) {
        (void)AddMenuAction(menu, FindAction("Check for Updates"));
        (void)menu.AddSeparator();
    }
    if (m_connections.paths != nullptr && Exists(m_connections.paths->GetLegalFolder()))
        (void)AddMenuAction(menu, FindAction("Legal Information"));
    (void)AddMenuAction(menu, FindAction("About"));
    PopupOverEditor(menu);
}

void CAudioPluginSkinGUI::OpenPresetsMenu()
{
    GUI::CPopupMenu menu;
    // Uses the same filling as the main menu's "Presets" sub-menu, so the two show the same rows.
    FillPresetsMenu(menu);
    PopupOverEditor(menu);
}

// Presets ---------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::FillPresetsMenu(GUI::IMenu& menu)
{
    IPresetsManager* presets = m_connections.presets;
    if (presets == nullptr)
        return;
    // The channel is -1 for disabled, 0 for all channels and 1 to 16 for a single one, so zero
    // already counts as on.
    const bool programChange =
        m_connections.programChangeChannel != nullptr && m_connections.programChangeChannel->GetValue() >= 0;
    if (presets->GetPresets().GetCount() == 0 && presets->GetUserPresets().GetCount() == 0) {
        const int none = menu.AddTextItem(kNoneItem, "");
        menu.SetItemEnabled(none, false);
    }
    AddPresetEntries(menu, programChange);
    (void)menu.AddSeparator();
    // Trigger item 0 stands for the whole group. Either that or the cycle option is enough to show
    // the navigation sub-menu.
    const bool navigation = m_connections.cycleInBank != nullptr || GetTriggerMenuItem(0) != nullptr;
    if (m_connections.programChangeChannel != nullptr) {
        AddProgramChangeMenu(menu, programChange);
        // The separator is held back when the navigation menu follows, which keeps both sub-menus
        // in one group closed by a single line.
        if (!navigation)
            (void)menu.AddSeparator();
    }
    if (navigation) {
        AddNavigationMenu(menu);
        (void)menu.AddSeparator();
    }
    if (m_connections.state != nullptr)
        AddPresetFileItems(menu);
}

void CAudioPluginSkinGUI::AddPresetEntries(GUI::IMenu& menu, bool programChange)
{
    // Dereferenced untested: FillPresetsMenu returns early when there is no presets manager.
    IPresetsManager& presets = *m_connections.presets;
    presets.RescanPresets();
    // Read after the rescan, which may change the lists and with them the index.
    int current = presets.GetCurrentPresetIndex();
    Containers::IVector<IPreset>& factory = presets.GetPresets();
    SPresetMenuPosition position;
    // -1 means no program change numbering. Otherwise the factory presets are bank 0 and the user
    // presets, further down, bank 1.
    position.bank = programChange ? 0 : -1;
    if (factory.GetCount() > 0) {
        const SPresetMenuList list{factory, current, m_presetMenuTarget};
        if (m_connections.options.factoryPresetsMode != 0)
            (void)AddPresetTreeItems(menu, presets.GetFactoryPresetsTree(), list, position, false);
        else
            (void)AddPresetFolderMenu(menu, presets.GetFactoryPresetsTree(), list, position);
        // The current index runs through the factory presets and on into the user ones. With 10
        // factory presets, index 12 becomes user preset 2, while index 3 becomes -7, which is no
        // user index.
        current -= factory.GetCount();
    }
    position.bank = programChange ? 1 : -1;
    const SPresetMenuList users{presets.GetUserPresets(), current, m_presetMenuTarget};
    (void)AddPresetTreeItems(menu, presets.GetUserPresetsTree(), users, position, true);
}

void CAudioPluginSkinGUI::AddProgramChangeMenu(GUI::IMenu& menu, bool programChange)
{
    auto* sub = new GUI::CMenu("MIDI Program Change");
    // The caller has checked programChangeChannel for null; the toggle handlers below make their
    // own tests because they run from menu items.
    const int channel = m_connections.programChangeChannel->GetValue();
    // The loop value is the very number stored as the channel, which gives 18 rows. A stored 0
    // ticks "All Channels", a stored 10 ticks "Channel 10".
    for (int value = -1; value <= 16; ++value) {
        // Large enough for each label: the longest, "All Channels", needs 13 bytes with its
        // terminator.
        char label[32];
        if (value == -1)
            std::snprintf(label, sizeof label, "Disabled");
        else if (value == 0)
            std::snprintf(label, sizeof label, "All Channels");
        else
            std::snprintf(label, sizeof label, "Channel %d", value);
        (void)AddLocal(
            *sub, label, [this, value] { SetProgramChangeChannel(value); }, true, value == channel);
    }
    // While program change is disabled both send rows are greyed and unticked, whatever the
    // controller holds. Its own flags are not altered, so their ticks return once a channel is
    // chosen.
    if (CMIDIController* controller = m_connections.midiController; controller != nullptr) {
        (void)sub->AddSeparator();
        (void)AddLocal(
            *sub, "Send Bank Select Events", [this] { ToggleSendBankSelect(); }, programChange,
            programChange && controller->IsBankSelectOutputEnabled());
        (void)AddLocal(
            *sub, "Send Program Change Events", [this] { ToggleSendProgramChange(); }, programChange,
            programChange && controller->IsProgramChangeOutputEnabled());
    }
    (void)menu.AddSubMenu(sub, true);
}

void CAudioPluginSkinGUI::AddNavigationMenu(GUI::IMenu& menu)
{
    auto* sub = new GUI::CMenu("Next/Previous Navigation");
    if (m_connections.cycleInBank != nullptr) {
        (void)AddLocal(
            *sub, "Next/Prev Preset Cycle In Current Bank", [this] { ToggleCyclePresetsInBank(); }, true,
            m_connections.cycleInBank->GetValue());
        (void)sub->AddSeparator();
    }
    CMIDIController* controller = m_connections.midiController;
    // Without a controller the loop ends at once, before its triggers are touched.
    for (int i = 0; controller != nullptr && i < static_cast<int>(m_triggerItems.size()); ++i) {
        // The order must match m_triggerItems: next preset, previous preset, next bank, previous
        // bank. The two are paired by index alone, so a change to one needs the same change to the
        // other.
        const IMIDIActionTriggerSetting* triggers[] = {&controller->GetNextPresetTrigger(),
                                                       &controller->GetPreviousPresetTrigger(), &controller->GetNextBankTrigger(),
                                                       &controller->GetPreviousBankTrigger()};
        // The items belong to the editor and are used again by later menus, so the menu does not
        // own them and the tick is set afresh each time.
        const int index = sub->AddItem(m_triggerItems[static_cast<std::size_t>(i)].get(), false, "");
        sub->SetItemChecked(index, triggers[i]->IsMIDIEnabled());
    }
    (void)menu.AddSubMenu(sub, true);
}

void CAudioPluginSkinGUI::AddPresetFileItems(GUI::IMenu& menu)
{
    if (!m_currentPresetPath.empty())
        (void)AddLocal(menu, "Reveal In Finder", [this] { RevealCurrentPreset(); });
    // The titles are the keys FindAction looks up, so renaming a row means renaming its action
    // too.
    for (const char* title : {"Load...", "Revert", "Save", "Save As..."})
        (void)AddMenuAction(menu, FindAction(title));
    (void)menu.AddSeparator();
    // The action is shared between openings, so its enabled state is brought up to date each time
    // the menu is filled.
    FindAction("Paste")->SetEnabled(CanPastePreset());
    (void)AddMenuAction(menu, FindAction("Copy"));
    (void)AddMenuAction(menu, FindAction("Paste"));
    (void)menu.AddSeparator();
    (void)AddMenuAction(menu, FindAction("Save As User Default"));
    (void)AddMenuAction(menu, FindAction("Clear User Default"));
}

void CAudioPluginSkinGUI::LoadPresetFromMenu(IPreset* preset)
{
    if (preset == nullptr)
        return;
    SetChanged(false);
    // Stays set through the load and the notification, so code that reads the flag can tell a
    // preset being loaded from an edit by the user.
    m_loadingPreset = true;
    m_skinWidget.GetSkinUI().BeginCapture();
    (void)preset->Load();
    // Sent while the capture is open, so what listeners do in answer falls in the same bracket as
    // the load.
    m_modelChangedEvents.Notify();
    // Taken after the load and its notification, so changes pending from these two are part of the
    // baseline. Read any earlier, it would leave them out.
    m_changeBaseline = m_skinWidget.GetPendingChangeCount();
    m_skinWidget.GetSkinUI().EndCapture();
    m_loadingPreset = false;
}

void CAudioPluginSkinGUI::SetProgramChangeChannel(int channel)
{
    if (m_connections.programChangeChannel == nullptr)
        return;
    m_connections.programChangeChannel->SetValue(channel);
    // Under other formats the choice stays in programChangeChannel, and the global settings are
    // neither changed nor saved.
    if (std::strcmp(m_connections.formatName, kAppFormat) == 0 && m_connections.globalSettings != nullptr) {
        m_connections.globalSettings->SetProgramChangeChannel(channel);
        m_connections.globalSettings->Save();
    }
}

void CAudioPluginSkinGUI::ToggleSendBankSelect()
{
    if (CMIDIController* controller = m_connections.midiController; controller != nullptr)
        controller->SetBankSelectOutputEnabled(!controller->IsBankSelectOutputEnabled());
}

void CAudioPluginSkinGUI::ToggleSendProgramChange()
{
    if (CMIDIController* controller = m_connections.midiController; controller != nullptr)
        controller->SetProgramChangeOutputEnabled(!controller->IsProgramChangeOutputEnabled());
}

void CAudioPluginSkinGUI::ToggleCyclePresetsInBank()
{
    if (m_connections.cycleInBank != nullptr)
        m_connections.cycleInBank->SetValue(!m_connections.cycleInBank->GetValue());
}

// Skins -----------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::AddPresetSkinMenu(GUI::IMenu& menu)
{
    auto* sub = new GUI::CMenu("Preset Skin");
    if (const IAudioPluginDataPath* paths = m_connections.paths; paths != nullptr) {
        CSkinFolder factory("Factory");
        CSkinFolder user("User");
        // Both catalogues are scanned before a row is added. A sum of zero leaves just the fixed
        // rows below.
        const int found =
            ScanSkinFolder(paths->GetSkinsFolder(), factory, false) + ScanSkinFolder(paths->GetUserSkinsFolder(), user, true);
        const std::function<void(const std::string&)> select = [this](const std::string& path) { SelectSkinFile(path.c_str()); };
        // The catalogues live in this frame, the menu until the popup closes: the items copy what they need.
        if (found > 0) {
            // The line follows a catalogue only if it gave at least one file, counted through its
            // sub-folders.
            if (AddSkinFolderToMenu(*sub, factory, select) > 0)
                (void)sub->AddSeparator();
            if (AddSkinFolderToMenu(*sub, user, select) > 0)
                (void)sub->AddSeparator();
        }
    }
    (void)AddLocal(
        *sub, "Use Global Skin", [this] { UseGlobalSkin(); }, !m_useDefault, m_useDefault);
    (void)AddLocal(*sub, "Load...", [this] { ChooseSkinForPreset(); });
    (void)sub->AddSeparator();
    (void)AddLocal(
        *sub, "Save As Global Skin", [this] { SaveAsGlobalSkin(); }, !m_useDefault);
    (void)menu.AddSubMenu(sub, true);
}

// Loading can end with a file other than the one asked for, so success also needs m_loadFile to
// equal the path. m_skinFile keeps the requested path even on failure; a caller that wants the old
// one back must remember it, as ChooseSkinForPreset does.
bool CAudioPluginSkinGUI::ReloadSkinFile(const std::string& path)
{
    m_skinFile = path;
    return LoadSkin(false) && m_loadFile == path;
}

void CAudioPluginSkinGUI::MarkChangedAndRecord()
{
    SetChanged(true);
    // While the history is applying a step, the change is marked but not recorded; otherwise an
    // undo would itself add a step.
    if (m_connections.undoHistory != nullptr && !m_connections.undoHistory->IsApplying())
        m_connections.undoHistory->AddStep();
}

// Loads the skin at once, whereas SetSkinFile stores the path without loading. The change is
// marked and recorded only when the load succeeds, and a null path counts as empty.
void CAudioPluginSkinGUI::SelectSkinFile(const char* path)
{
    m_useDefault = false;
    if (ReloadSkinFile(path != nullptr ? path : ""))
        MarkChangedAndRecord();
}

void CAudioPluginSkinGUI::SetSkinFile(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    // Compared in normalised form, so two spellings that normalise alike are no change: the stored
    // text, the default flag and the history all stay as they are.
    if (SkinGUIText::Normalized(text.c_str()) == SkinGUIText::Normalized(m_skinFile.c_str()))
        return;
    m_skinFile = text;
    m_useDefault = false;
    MarkChangedAndRecord();
}

void CAudioPluginSkinGUI::ChooseSkinForPreset()
{
    // Remembered up front, because ChooseSkinFile may overwrite m_skinFile even when it ends
    // without success.
    const std::string rememberedPath = m_skinFile;
    const bool rememberedFlag = m_useDefault;
    m_useDefault = false;
    if (ChooseSkinFile()) {
        MarkChangedAndRecord();
        return;
    }
    // An unchanged path needs no reload; just the flag is put back.
    if (m_skinFile != rememberedPath) {
        // Failed attempts changed the path: the skin of before comes back.
        if (ReloadSkinFile(rememberedPath)) {
            MarkChangedAndRecord();
            return;
        }
    }
    m_useDefault = rememberedFlag;
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
    if (m_useDefault)
        return;
    m_useDefault = true;
    // Without global settings the target is the present file, so the next test returns with only
    // the flag changed. The same happens when the preset's skin already is the global one.
    const std::string target = m_connections.globalSettings != nullptr ? GetGlobalOrDefaultSkinFile() : m_skinFile;
    if (target == m_skinFile)
        return;
    (void)ReloadSkinFile(target);
    MarkChangedAndRecord();
}

void CAudioPluginSkinGUI::SaveAsGlobalSkin()
{
    if (m_connections.globalSettings == nullptr)
        return;
    // Must come before the flag is set: it passes true if the preset had a skin of its own until
    // now. After the next line the argument would be false in both cases.
    SetChanged(!m_useDefault);
    m_useDefault = true;
    // The settings are written only when the path differs, which spares a save that would change
    // nothing.
    if (GetGlobalSkinFile() != m_skinFile) {
        m_connections.globalSettings->SetSkinFile(m_skinFile.c_str());
        m_connections.globalSettings->Save();
    }
}

} // namespace Vesk::Audio::Plugin
