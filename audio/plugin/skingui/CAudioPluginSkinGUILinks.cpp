// The editor's about box, its links (manual, legal folder, web pages, the current preset's folder)
// and the "Current Preset Settings" dialog.
#include <cstring>
#include <string>

#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/midicontrol/CopyMIDICCSettings.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "audio/plugin/skingui/EditorLinks.h"
#include "audio/plugin/skingui/IEditorWindows.h"
#include "framework/appengine/actions/IDesktopOpener.h"
#include "framework/appengine/ui/CGUISkinAboutDialog.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/system/ExternalPrograms.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::Audio::Plugin {

namespace {

// The maker's pages; the query names the plug-in.
constexpr const char* kProductPage = "https://www.tarnwick.audio/lumbra";
constexpr const char* kSkinsPage = "https://www.tarnwick.audio/lumbra/skins";
constexpr const char* kNoProduct = "This Plug-in";

using CSettingsCopy = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

// Constructing a std::string from a null pointer is undefined, so each C string that may be null
// passes through here and a missing one reads as empty.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

// Letters, digits and "-._~" as they are, every other byte percent-encoded.
std::string QueryValue(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // Plain char may be signed. Without the cast a UTF-8 byte such as 0xC3 could turn
        // negative, and the shift below would then index before the start of kHex.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::strchr("-._~", c) != nullptr) {
            encoded += c;
        } else {
            // One byte becomes three characters, high half first: a space (0x20) gives "%20", and
            // a two-byte UTF-8 letter C3 A9 gives "%C3%A9".
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

// Why the desktop's opener did not show something: it is missing, or it failed.
std::string OpenerFailure(const std::string& what)
{
    // Both results are lower-case clauses ending in a full stop, because callers append them after
    // a colon. This is asked only after an open has failed; it opens nothing itself.
    if (!System::HasDesktopOpener())
        return "this desktop has no program that opens " + what + " (xdg-open, of the package xdg-utils, is not installed).";
    return "the desktop's opener (xdg-open) could not open " + what + ".";
}

// Gives the preset dialog its own settings to edit, so that cancelling leaves the controller's
// collections as they were. The caller owns the copy and must keep it alive while a request points
// to it.
std::unique_ptr<CSettingsCopy> CopyOf(const Containers::IConstVector<IMIDICCSetting>& settings)
{
    auto copy = std::make_unique<CSettingsCopy>(settings.GetCount());
    CopyMIDICCSettings(settings, *copy);
    return copy;
}

} // namespace

// Links -----------------------------------------------------------------------------------------

bool CAudioPluginSkinGUI::OpenLink(const char* target)
{
    // An opener set on the editor takes precedence over the desktop's own. RevealCurrentPreset
    // makes the same choice, so both must change together.
    AppEngine::GUIActions::IDesktopOpener& opener =
        m_opener != nullptr ? *m_opener : AppEngine::GUIActions::GetSystemDesktopOpener();
    // Without paths the data folder is passed as an empty string, not as null.
    const char* dataFolder = m_connections.paths != nullptr ? m_connections.paths->GetDataFolder() : "";
    return OpenEditorLink(opener, target, dataFolder);
}

void CAudioPluginSkinGUI::OpenManual()
{
    // The result is dropped, so a manual that does not open gives no message here; OpenWebsite is
    // the link that reports its failure.
    OpenLink(m_connections.paths != nullptr ? m_connections.paths->GetManualFile() : "");
}

void CAudioPluginSkinGUI::OpenLegalInformation()
{
    OpenLink(m_connections.paths != nullptr ? m_connections.paths->GetLegalFolder() : "");
}

void CAudioPluginSkinGUI::OpenWebsite()
{
    const std::string name = m_connections.productInfo != nullptr ? Text(m_connections.productInfo->GetShortName()) : "";
    // A short name "My Synth" ends the address with "?plugin=My%20Synth". Without product info the
    // query stays, with an empty value.
    const std::string page = std::string(kProductPage) + "?plugin=" + QueryValue(name);
    // The error text repeats the full address, so the user can still type it into a browser when
    // no opener works.
    if (!OpenLink(page.c_str()))
        ShowError("Check for Updates", ("Checking for updates is not available here: " + OpenerFailure("the product's page") +
                                        "\n\nThe newest version is on the product's page:\n" + page)
                                           .c_str());
}

void CAudioPluginSkinGUI::OpenSkinsWebsite()
{
    const std::string name = m_connections.productInfo != nullptr ? Text(m_connections.productInfo->GetShortName()) : "";
    OpenLink((std::string(kSkinsPage) + "?plugin=" + QueryValue(name)).c_str());
}

void CAudioPluginSkinGUI::RevealCurrentPreset()
{
    AppEngine::GUIActions::IDesktopOpener& opener =
        m_opener != nullptr ? *m_opener : AppEngine::GUIActions::GetSystemDesktopOpener();
    // Opens the folder that holds the preset, not the preset file. The code below runs only when
    // that failed.
    if (OpenContainingFolder(opener, m_currentPresetPath.c_str()))
        return;
    // The folder is worked out again just for the message; the opener was given the preset's full
    // path.
    Core::CCharString folder = System::GetFolderPart(m_currentPresetPath.c_str());
    System::NormalizePath(folder);
    ShowError("Reveal In Finder", ("The preset's folder could not be shown: " + OpenerFailure("folders") +
                                   "\n\nThe preset is in:\n" + folder.GetString())
                                      .c_str());
}

// About -----------------------------------------------------------------------------------------

bool CAudioPluginSkinGUI::ShowAboutSkin()
{
    const IAudioPluginDataPath* paths = m_connections.paths;
    // The order of the tests matters: the paths object must exist before its about file is read,
    // and an empty name is turned down before the disk is asked.
    if (paths == nullptr || paths->GetAboutFile()[0] == '\0' || !System::PathExists(paths->GetAboutFile()))
        return false;
    AppEngine::CGUISkinAboutDialog about(paths->GetAboutFile(), GetEffectiveZoom());
    if (m_connections.productInfo != nullptr) {
        about.SetProductInfo(*m_connections.productInfo);
        // These strings must outlive the SetDefine calls below, which receive pointers into them.
        // An empty name or author is replaced so that the about skin has something to display.
        const std::string name = Text(m_skinWidget.GetName());
        const std::string author = Text(m_skinWidget.GetAuthor());
        about.SetDefine("SKIN_NAME", name.empty() ? "No Name" : name.c_str());
        about.SetDefine("SKIN_AUTHOR", author.empty() ? "Unknown" : author.c_str());
        about.SetDefine("SKIN_ENGINE_VERSION", m_skinWidget.GetEngineVersion());
    }
    // The native handle may be null, for instance while the editor has no view; the dialog is then
    // created without an owner window.
    auto* view = static_cast<GUI::Native::CNativeView*>(m_skinWidget.GetNativeHandle());
    if (!about.CreateNative(view != nullptr ? view->GetWindow() : nullptr))
        return false;
    about.CenterOnScreen();
    about.RunModal();
    return true;
}

void CAudioPluginSkinGUI::DisplayAbout()
{
    // The skinned dialog is modal, so by the time this returns true the user has closed it and
    // nothing more is shown.
    if (ShowAboutSkin())
        return;
    const DSP::IConstFilterProductInfo* info = m_connections.productInfo;
    const std::string product = info != nullptr ? Text(info->GetName()) : kNoProduct;
    std::string message = product;
    if (info != nullptr && Text(info->GetVersion()) != "")
        message += " (v" + Text(info->GetVersion()) + ")";
    if (info != nullptr && Text(info->GetVendor()) != "")
        message += ", by " + Text(info->GetVendor());
    if (m_connections.options.skinSelection != 0) {
        const std::pair<const char*, std::string> lines[] = {{"\nSkin: ", Text(m_skinWidget.GetName())},
                                                             {"\nSkin design: ", Text(m_skinWidget.GetAuthor())},
                                                             {"\nSkin comment: ", Text(m_skinWidget.GetComment())}};
        // Each label carries its own leading line break, so a skin without a comment leaves no
        // blank line behind.
        for (const auto& [label, value] : lines)
            if (!value.empty())
                message += label + value;
        message += "\nVSML engine version: " + Text(m_skinWidget.GetEngineVersion());
    }
    const std::string title = "About " + product;
    // The box gets pointers into title and message, so both must stay alive until ShowMessageBox
    // returns.
    GUI::MessageBoxDescription box;
    box.owner = GetNativeView();
    box.messageText = title.c_str();
    box.informativeText = message.c_str();
    box.style = GUI::kMessageBoxInfo;
    (void)GUI::ShowMessageBox(box);
}

// Settings dialogs ------------------------------------------------------------------------------

void CAudioPluginSkinGUI::OpenGlobalSettings()
{
    IAudioPluginDefaultSettings* global = m_connections.globalSettings;
    if (global == nullptr || m_editorWindows == nullptr)
        return;
    // The parameter collections are optional; a missing one counts as zero.
    const int inputCount = m_connections.params != nullptr ? m_connections.params->GetCount() : 0;
    const int outputCount = m_connections.outputParams != nullptr ? m_connections.outputParams->GetCount() : 0;
    // The dialog works on these local copies, and the global settings are written only after it
    // has been confirmed.
    CSettingsCopy inputs(inputCount);
    CSettingsCopy outputs(outputCount);
    global->GetInputCCSettings(inputs);
    global->GetOutputCCSettings(outputs);
    bool midiOut = global->IsMidiOutForInputParamsEnabled();
    double refreshRate = global->GetOutputRefreshRate();

    SSettingsDialogRequest request;
    const std::string product = m_connections.productInfo != nullptr ? Text(m_connections.productInfo->GetName()) : "";
    request.title = product.empty() ? "Global Settings" : product + " Global Settings";
    request.owner = &m_skinWidget;
    request.messages = m_ccMessageProxy.get();
    // The file that is in effect globally: if the stored global skin no longer exists on disk, the
    // dialog starts from the default skin instead.
    request.skinFile = GetGlobalOrDefaultSkinFile();
    request.skinSelection = m_connections.options.skinSelection != 0;
    request.inputParams = m_connections.params;
    // The request holds plain pointers to locals of this function. That works because the dialog
    // runs to its end inside RunSettingsDialog, before they go out of scope.
    request.inputSettings = &inputs;
    request.outputParams = m_connections.outputParams;
    request.outputSettings = &outputs;
    request.refreshRate = &refreshRate;
    request.midiOutForInputs = &midiOut;
    request.layout = &m_globalDialogState;
    // False also comes back when another settings dialog is already open, so nothing may be stored
    // on this path.
    if (!RunSettingsDialog(request))
        return;
    // Everything is set first and saved once at the end, so Save has to stay behind the last
    // setter.
    global->SetInputCCSettings(inputs);
    global->SetOutputCCSettings(outputs);
    global->SetSkinFile(request.skinFile.c_str());
    global->SetOutputRefreshRate(refreshRate);
    global->SetMidiOutForInputParamsEnabled(midiOut);
    global->Save();
    // The open editor is affected only if its preset follows the global skin and that skin differs
    // from the present one. A preset with its own skin keeps it.
    if (m_useDefault && request.skinFile != m_skinFile && m_skinWidget.IsCreated()) {
        m_skinFile = request.skinFile;
        PostReload();
        SetChanged(true);
        // While the history is applying a step, adding another would record the undo or redo
        // itself as a new edit.
        if (m_connections.undoHistory != nullptr && !m_connections.undoHistory->IsApplying())
            m_connections.undoHistory->AddStep();
    }
}

void CAudioPluginSkinGUI::OpenPresetSettings(int tab)
{
    CMIDIController* controller = m_connections.midiController;
    if (controller == nullptr || m_editorWindows == nullptr)
        return;
    const std::unique_ptr<CSettingsCopy> inputs = CopyOf(controller->GetInputCCSettings());
    const std::unique_ptr<CSettingsCopy> outputs = CopyOf(controller->GetOutputCCSettings());
    // A missing switch parameter reads as off, so the dialog starts with the preset's own
    // settings.
    bool useGlobalInput = m_connections.useGlobalInputCCSettings != nullptr && m_connections.useGlobalInputCCSettings->GetValue();
    bool useGlobalOutput =
        m_connections.useGlobalOutputCCSettings != nullptr && m_connections.useGlobalOutputCCSettings->GetValue();
    bool midiOut = controller->IsParamsMIDIOutputEnabled();
    bool useGlobalSkin = m_useDefault;

    SSettingsDialogRequest request;
    const std::string product = m_connections.productInfo != nullptr ? Text(m_connections.productInfo->GetName()) : "";
    request.title = product.empty() ? "Current Preset Settings" : product + " Current Preset Settings";
    request.owner = &m_skinWidget;
    request.messages = m_ccMessageProxy.get();
    // The preset's skin name as it is held, where the global dialog passes the resolved global
    // file.
    request.skinFile = m_skinFile;
    request.skinSelection = m_connections.options.skinSelection != 0;
    request.inputParams = m_connections.params;
    request.inputSettings = inputs.get();
    request.outputParams = m_connections.outputParams;
    request.outputSettings = outputs.get();
    request.useGlobalSkin = &useGlobalSkin;
    request.useGlobalInput = &useGlobalInput;
    request.useGlobalOutput = &useGlobalOutput;
    request.midiOutForInputs = &midiOut;
    request.tab = tab;
    request.layout = &m_presetDialogState;
    // The edited values come back through the pointers set above; on cancel the locals are simply
    // discarded.
    if (RunSettingsDialog(request))
        ApplyPresetSettings(request, useGlobalInput, useGlobalOutput, midiOut, useGlobalSkin);
}

// The dialog is modal, but the editor's window still takes the clicks that would open another
// one over it: one settings dialog at a time, the request while one shows does nothing.
bool CAudioPluginSkinGUI::RunSettingsDialog(SSettingsDialogRequest& request)
{
    if (m_settingsDialogOpen)
        return false;
    m_settingsDialogOpen = true;
    const bool ok = m_editorWindows->RunSettingsDialog(request);
    // Cleared for confirm and cancel alike; if it stayed set, every later settings dialog would be
    // refused.
    m_settingsDialogOpen = false;
    return ok;
}

// Writes the confirmed choices into the controller. The caller must have checked that the MIDI
// controller exists, since it is dereferenced here without a test.
void CAudioPluginSkinGUI::ApplyPresetSettings(const SSettingsDialogRequest& request, bool useGlobalInput, bool useGlobalOutput,
                                              bool midiOutForInputs, bool useGlobalSkin)
{
    CMIDIController& controller = *m_connections.midiController;
    IAudioPluginDefaultSettings* global = m_connections.globalSettings;
    // Following the global settings copies their current values into the controller, and the edits
    // made in the dialog's input list are not used. If there are no global settings, the dialog's
    // list is applied even with the switch on.
    if (useGlobalInput && global != nullptr) {
        global->GetInputCCSettings(controller.GetInputCCSettings());
        controller.SetParamsMIDIOutputEnabled(global->IsMidiOutForInputParamsEnabled());
    } else {
        CopyMIDICCSettings(*request.inputSettings, controller.GetInputCCSettings());
        controller.SetParamsMIDIOutputEnabled(midiOutForInputs);
    }
    // Outputs are decided independently of inputs, so a preset may take one set from the global
    // settings and keep its own for the other.
    if (useGlobalOutput && global != nullptr)
        global->GetOutputCCSettings(controller.GetOutputCCSettings());
    else
        CopyMIDICCSettings(*request.outputSettings, controller.GetOutputCCSettings());
    if (m_connections.useGlobalInputCCSettings != nullptr)
        m_connections.useGlobalInputCCSettings->SetValue(useGlobalInput);
    if (m_connections.useGlobalOutputCCSettings != nullptr)
        m_connections.useGlobalOutputCCSettings->SetValue(useGlobalOutput);
    m_useDefault = useGlobalSkin;
    // With the global skin chosen, the file picked in the dialog is ignored. Switching between
    // global and own skin while both name the same file therefore causes no reload.
    const std::string path = m_useDefault ? GetGlobalOrDefaultSkinFile() : request.skinFile;
    if (path != m_skinFile && m_skinWidget.IsCreated()) {
        // Deferred: the dialog may have been opened by a command the reload would destroy.
        m_skinFile = path;
        PostReload();
    }
    // Comes after the settings, switches and skin name are in place, and runs for each confirmed
    // dialog, even one in which nothing was altered.
    MarkChangedAndRecord();
    m_modelChangedEvents.Notify();
}

} // namespace Vesk::Audio::Plugin
