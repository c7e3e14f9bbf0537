// The editor's preset commands: load, step, revert, save, user default, the MIDI control settings
// between preset and global settings, copy and paste, and the current preset's paths.
#include <memory>
#include <string>

#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/CObjectClipboard.h"
#include "framework/core/system/CClipboard.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/dialogs/CFileOpenDialog.h"
#include "framework/gui/dialogs/CFileSaveDialog.h"

namespace Vesk::Audio::Plugin {

namespace {

// The pattern and its description go to both the load and the save dialog, so the two offer the
// same files; the save dialog also sets the matching default extension.
constexpr const char* kPresetFileTypes = "*.preset";
constexpr const char* kPresetFileDescription = "Presets Files (*.preset)";

// The result is copied into a std::string before the local path object goes away, so callers may
// hold on to it.
std::string Joined(const char* folder, const char* name)
{
    Core::CCharString path(folder);
    System::AppendPathComponent(path, name);
    return SkinGUIText::Normalized(path.GetString());
}

// What is said when a preset could not be written: that the disk is full and where, or the plain
// failure.
std::string SaveFailureText(const std::string& path)
{
    // The disk is examined after the save has failed, so this only chooses the wording; it does
    // not decide whether the save worked.
    if (!System::IsDiskFull(path.c_str()))
        return "Could not save preset file.";
    return "Could not save the preset: the disk is full.\n\nThe preset was to be saved as:\n" + path +
           "\n\nMake room on that disk, or save the preset on another disk with Save As.";
}

} // namespace

// Current preset -------------------------------------------------------------------------------

void CAudioPluginSkinGUI::OnPresetChanged()
{
    // Any thread: only the GUI thread refreshes, at most once per posted refresh.
    if (IsGUIThread()) {
        RefreshPresetState();
        return;
    }
    // One caller turns the flag from false to true and posts. Others that find it true post
    // nothing, since the waiting refresh will read the newest state anyway. If the post is refused
    // the flag is taken back, or later changes would wait for a refresh that never comes.
    bool expected = false;
    if (m_presetRefreshPosted.compare_exchange_strong(expected, true) && !PostCommand(&m_presetRefresh, false))
        m_presetRefreshPosted = false;
}

// Rebuilds the cached preset paths and name from the presets manager, then sets the Save and
// Revert actions and notifies the listeners. The values published to the skin read these cached
// members, so each event goes out after its members are up to date.
void CAudioPluginSkinGUI::RefreshPresetState()
{
    // Cleared before the manager is read: a change arriving during the refresh can then post
    // another one. Cleared at the end, that change could be lost.
    m_presetRefreshPosted = false;
    IPresetsManager* presets = m_connections.presets;
    if (presets == nullptr)
        return;
    // Both start out empty, so with no current preset there is nothing to save to and no relative
    // path to show.
    m_savePath.clear();
    m_relativePresetPath.clear();
    m_currentPresetPath = SkinGUIText::Take(presets->GetCurrentPresetPath());
    if (!m_currentPresetPath.empty()) {
        System::CRootPathList roots;
        if (m_connections.paths != nullptr) {
            // The order matters: the presets folder goes in first, and the factory test below
            // takes root index 0 to mean that folder.
            roots.AddFromText(m_connections.paths->GetPresetsFolder(), '\0');
            roots.AddFromText(m_connections.paths->GetUserPresetsFolder(), '\0');
        }
        Core::CCharString relative(m_currentPresetPath.c_str());
        // For a presets folder /Presets and the preset /Presets/Bass/Deep.preset, root is 0 and
        // the relative path is Bass/Deep.preset. A negative root means the preset lies in neither
        // folder, and the full path is shown instead.
        const int root = roots.MakePathRelative(relative);
        m_relativePresetPath = root >= 0 ? relative.GetString() : m_currentPresetPath;
        // The folder text must not be empty: without a presets folder, index 0 says nothing about
        // a factory preset, and the preset keeps its save path.
        const bool factory = root == 0 && m_connections.paths != nullptr && m_connections.paths->GetPresetsFolder()[0] != '\0';
        if (!factory)
            m_savePath = m_currentPresetPath;
    }
    // An empty save path, as a factory preset has, disables Save even when the option allows it.
    FindAction("Save")->SetEnabled(IsSaveEnabledOption() && !m_savePath.empty());
    // Revert reloads the file, so it needs a path, a change to discard and a file that still
    // exists.
    FindAction("Revert")->SetEnabled(!m_currentPresetPath.empty() && m_changedSincePresetLoaded &&
                                     System::PathExists(m_currentPresetPath.c_str()));
    const std::string name = SkinGUIText::Take(presets->GetCurrentPresetName());
    // Compared before the old name is overwritten, so the name event goes out only for a real
    // change. The path event below is sent on each refresh that gets this far.
    const bool renamed = name != m_currentPresetName;
    m_currentPresetName = name;
    if (renamed)
        m_presetNameEvents.Notify();
    m_presetPathEvents.Notify();
}

// Makes path the current preset's path without loading the file, and marks the state as changed.
// The save path and the relative path are not computed here; that is the work of
// RefreshPresetState.
void CAudioPluginSkinGUI::SetCurrentPresetAbsolutePath(const char* path)
{
    if (m_connections.presets == nullptr)
        return;
    m_currentPresetPath = SkinGUIText::Normalized(path);
    m_connections.presets->SetCurrentPresetPath(m_currentPresetPath.c_str());
    SetChanged(true);
    FindAction("Revert")->SetEnabled(true);
}

// Turns a path, relative or full, into the normalised full path of a preset in one of the two
// presets folders. The output text is written only on success, so on false the caller's string is
// unchanged.
bool CAudioPluginSkinGUI::ResolveInPresetFolders(const char* text, std::string& resolved) const
{
    if (m_connections.paths == nullptr)
        return false;
    const char* folders[] = {m_connections.paths->GetPresetsFolder(), m_connections.paths->GetUserPresetsFolder()};
    System::CRootPathList roots;
    for (const char* folder : folders)
        roots.AddFromText(folder, '\0');
    Core::CCharString path(SkinGUIText::Normalized(text).c_str());
    (void)roots.ResolvePath(path, true, -1);
    // A path from a skin names a preset of the presets folders, nothing elsewhere.
    const std::string full = SkinGUIText::Normalized(path.GetString());
    // The check is made on the same normalised text that is handed out, so what was checked is
    // what the caller uses. The result of ResolvePath itself is not consulted.
    if (!IsInPresetFolders(full))
        return false;
    resolved = full;
    return true;
}

bool CAudioPluginSkinGUI::IsInPresetFolders(const std::string& path) const
{
    if (m_connections.paths == nullptr)
        return false;
    System::CRootPathList roots;
    roots.AddFromText(m_connections.paths->GetPresetsFolder(), '\0');
    roots.AddFromText(m_connections.paths->GetUserPresetsFolder(), '\0');
    // A copy, because MakePathRelative rewrites the text it is given; here only the returned index
    // counts, and 0 or more means inside a folder.
    Core::CCharString check(SkinGUIText::Normalized(path.c_str()).c_str());
    return roots.MakePathRelative(check) >= 0;
}

void CAudioPluginSkinGUI::SetCurrentPresetPath(const char* path)
{
    // A path that does not resolve into the presets folders is ignored, and the current preset
    // stays as it is.
    std::string resolved;
    if (ResolveInPresetFolders(path, resolved))
        SetCurrentPresetAbsolutePath(resolved.c_str());
}

// Loading --------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::ClearChangedBeforeLoad()
{
    SetChanged(false);
}

bool CAudioPluginSkinGUI::LoadPresetFile(const char* path, const char* context)
{
    IPresetsManager* presets = m_connections.presets;
    if (presets == nullptr)
        return false;
    ClearChangedBeforeLoad();
    // The loading flag and the skin's capture enclose the load, and both are ended on success and
    // failure alike. StepPreset follows the same order; a change to one belongs in the other too.
    m_loadingPreset = true;
    m_skinWidget.GetSkinUI().BeginCapture();
    const bool loaded = presets->LoadPresetFile(path, context);
    // Read after the load but before the capture ends, so the count includes the changes the load
    // itself left pending.
    m_changeBaseline = m_skinWidget.GetPendingChangeCount();
    m_skinWidget.GetSkinUI().EndCapture();
    m_loadingPreset = false;
    return loaded;
}

void CAudioPluginSkinGUI::StepPreset(int direction)
{
    IPresetsManager* presets = m_connections.presets;
    if (presets == nullptr)
        return;
    ClearChangedBeforeLoad();
    m_loadingPreset = true;
    m_skinWidget.GetSkinUI().BeginCapture();
    // A positive direction loads the next preset; zero and negative values load the previous one.
    if (direction > 0)
        presets->LoadNextPreset();
    else
        presets->LoadPreviousPreset();
    m_changeBaseline = m_skinWidget.GetPendingChangeCount();
    m_skinWidget.GetSkinUI().EndCapture();
    m_loadingPreset = false;
}

void CAudioPluginSkinGUI::LoadPresetWithDialog()
{
    if (m_connections.presets == nullptr)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Load Preset");
    // Starts at the file that Save would write. With no save path, as for a factory preset, it
    // starts in the user presets folder with a placeholder name.
    if (m_connections.paths != nullptr)
        dialog.SetDefaultPath(!m_savePath.empty() ? m_savePath.c_str()
                                                  : Joined(m_connections.paths->GetUserPresetsFolder(), "Preset File").c_str());
    dialog.SetFileTypes(kPresetFileDescription, kPresetFileTypes);
    // Stays null if the dialog hands over no text; Take turns that into an empty path and frees
    // the text otherwise.
    char* chosen = nullptr;
    const bool picked = dialog.Run(GetNativeView(), &chosen);
    const std::string path = SkinGUIText::Take(chosen);
    // The load is the last operand, so cancelling the dialog neither loads anything nor shows an
    // error.
    if (picked && !path.empty() && !LoadPresetFile(path.c_str(), nullptr))
        ShowError("Load Preset Error", "Could not load preset file. Invalid preset file.");
}

void CAudioPluginSkinGUI::RevertPreset()
{
    if (!m_currentPresetPath.empty())
        (void)LoadPresetFile(m_currentPresetPath.c_str(), nullptr);
}

// Saving ---------------------------------------------------------------------------------------

bool CAudioPluginSkinGUI::SaveToPath(const std::string& path)
{
    // The file records the preset as unchanged; a save that failed leaves the work marked changed.
    SetChanged(false);
    // Precondition: the presets manager is set. This method does not test it; SaveCurrentPreset,
    // SaveAsChosenFile and SaveChanges do so before they call.
    if (m_connections.presets->SavePresetFile(path.c_str(), nullptr))
        return true;
    SetChanged(true);
    ShowError("Save Preset Error", SaveFailureText(path).c_str());
    return false;
}

void CAudioPluginSkinGUI::SaveCurrentPreset()
{
    // A factory preset has no save path: it is never overwritten.
    if (m_connections.presets == nullptr || m_savePath.empty())
        return;
    (void)SaveToPath(m_savePath);
}

void CAudioPluginSkinGUI::SavePresetAs()
{
    (void)SaveAsChosenFile();
}

// False covers a missing manager, a cancelled dialog and a failed save; the failed save has
// already been reported by SaveToPath.
bool CAudioPluginSkinGUI::SaveAsChosenFile()
{
    if (m_connections.presets == nullptr)
        return false;
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    if (m_connections.paths != nullptr)
        dialog.SetDefaultPath(!m_savePath.empty()
                                  ? m_savePath.c_str()
                                  : Joined(m_connections.paths->GetUserPresetsFolder(), m_currentPresetName.c_str()).c_str());
    dialog.SetFileTypes(kPresetFileDescription, kPresetFileTypes);
    dialog.SetDefaultExtension("preset");
    char* chosen = nullptr;
    const bool picked = dialog.Run(GetNativeView(), &chosen);
    const std::string path = SkinGUIText::Take(chosen);
    if (!picked || path.empty())
        return false;
    const bool saved = SaveToPath(path);
    // Recorded after a failed save as well, since SaveToPath sets the changed mark in both cases.
    RecordUndoStep();
    return saved;
}

// Tells the caller whether the changes reached a file. A user who cancels the file dialog gets
// false, just as after a failed save.
bool CAudioPluginSkinGUI::SaveChanges()
{
    if (m_connections.presets == nullptr)
        return false;
    // A factory preset is never overwritten: its changes go to a file of the user's choice.
    return m_savePath.empty() ? SaveAsChosenFile() : SaveToPath(m_savePath);
}

void CAudioPluginSkinGUI::SaveAsUserDefault()
{
    if (m_connections.presets == nullptr)
        return;
    // Cleared before the save, as in SaveToPath, so that the state is stored as unchanged.
    SetChanged(false);
    (void)m_connections.presets->SaveUserDefault();
    RecordUndoStep();
}

void CAudioPluginSkinGUI::ClearUserDefault()
{
    if (m_connections.presets != nullptr)
        m_connections.presets->ClearUserDefault();
}

// MIDI control settings ------------------------------------------------------------------------

void CAudioPluginSkinGUI::ResetPresetMIDISettings()
{
    IAudioPluginDefaultSettings* global = m_connections.globalSettings;
    CMIDIController* controller = m_connections.midiController;
    if (global == nullptr || controller == nullptr)
        return;
    // The global settings are written into the controller's own objects, which replaces the
    // preset's settings. Afterwards the switches for using the global settings are turned on where
    // they exist.
    global->GetInputCCSettings(controller->GetInputCCSettings());
    global->GetOutputCCSettings(controller->GetOutputCCSettings());
    if (m_connections.useGlobalInputCCSettings != nullptr)
        m_connections.useGlobalInputCCSettings->SetValue(true);
    if (m_connections.useGlobalOutputCCSettings != nullptr)
        m_connections.useGlobalOutputCCSettings->SetValue(true);
    // While the history applies a step, no new one is added, or undoing would itself be recorded.
    if (m_connections.undoHistory != nullptr && !m_connections.undoHistory->IsApplying())
        m_connections.undoHistory->AddStep();
}

void CAudioPluginSkinGUI::SavePresetMIDISettingsAsGlobal()
{
    IAudioPluginDefaultSettings* global = m_connections.globalSettings;
    CMIDIController* controller = m_connections.midiController;
    if (global == nullptr || controller == nullptr)
        return;
    const auto* useInput = m_connections.useGlobalInputCCSettings;
    const auto* useOutput = m_connections.useGlobalOutputCCSettings;
    // A side that already uses the global settings has nothing of its own to hand over and is
    // skipped; a missing switch counts as off. With input on global and output not, only the
    // output settings are copied before Save.
    if (useInput == nullptr || !useInput->GetValue()) {
        global->SetInputCCSettings(controller->GetInputCCSettings());
        global->SetMidiOutForInputParamsEnabled(controller->IsParamsMIDIOutputEnabled());
    }
    if (useOutput == nullptr || !useOutput->GetValue())
        global->SetOutputCCSettings(controller->GetOutputCCSettings());
    global->Save();
}

// Clipboard ------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::GetPresetClipboardType(std::string& type) const
{
    // Names the kind of clipboard content. With paths it is Preset_ and the identifier; otherwise
    // a vendor V and short name N give Preset_V_N_. Copy, paste and the paste check all build the
    // type here, so they agree on it.
    type = "Preset_";
    if (m_connections.paths != nullptr) {
        type += m_connections.paths->GetIdentifier();
    } else if (m_connections.productInfo != nullptr) {
        type += m_connections.productInfo->GetVendor();
        type += "_";
        type += m_connections.productInfo->GetShortName();
        type += "_";
    }
}

void CAudioPluginSkinGUI::CopyPreset()
{
    if (m_connections.state == nullptr)
        return;
    std::string type;
    GetPresetClipboardType(type);
    Serialization::CObjectClipboard clipboard(&System::GetClipboard());
    (void)clipboard.Clear();
    if (!clipboard.Copy(static_cast<const Serialization::ISerialize&>(*m_connections.state), type.c_str(), nullptr))
        ShowError("Copy Preset Error", "Failed to copy preset to clipboard.");
}

void CAudioPluginSkinGUI::PastePreset()
{
    if (m_connections.state == nullptr)
        return;
    std::string type;
    GetPresetClipboardType(type);
    // The object clipboard reads no further than the clipboard's byte count.
    Serialization::CObjectClipboard clipboard(&System::GetClipboard());
    SetChanged(false);
    if (!clipboard.Paste(*m_connections.state, type.c_str(), nullptr))
        ShowError("Paste Preset Error", "Could not paste preset from clipboard.");
    RecordUndoStep();
}

bool CAudioPluginSkinGUI::CanPastePreset()
{
    if (m_connections.state == nullptr)
        return false;
    std::string type;
    GetPresetClipboardType(type);
    Serialization::CObjectClipboard clipboard(&System::GetClipboard());
    // Asks by type only; the plugin's state is not touched.
    return clipboard.CanPaste(type.c_str(), nullptr);
}

// Undo -----------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::RecordUndoStep()
{
    CStateLock::CGuard guard(*m_stateLock);
    // The view and the history are tested under the state lock, and the step is posted while it is
    // still held. The step itself is not taken here.
    if (!HasView() || m_connections.undoHistory == nullptr || m_connections.undoHistory->IsApplying())
        return;
    (void)m_skinWidget.GetThreadInvoker().Post(&m_undoStep, false);
}

void CAudioPluginSkinGUI::TakeUndoStep()
{
    // Tested again right before the step is added, because the history may have begun to apply one
    // since RecordUndoStep looked.
    if (m_connections.undoHistory != nullptr && !m_connections.undoHistory->IsApplying())
        m_connections.undoHistory->AddStep();
}

} // namespace Vesk::Audio::Plugin
