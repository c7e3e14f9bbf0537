// The editor controller's skin choice and loading: the fallback from the chosen skin to the global
// and the factory default skin, the skip of an identical reload and the stored skin states.
#include <cstdio>
#include <iterator>
#include <list>
#include <memory>

#include "audio/plugin/paths/DataFolders.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "audio/plugin/skingui/CSkinStateDocument.h"
#include "audio/plugin/skingui/PublishDSPObjects.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/Paths.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/dialogs/CFileOpenDialog.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::Audio::Plugin {

namespace {

bool FileExists(const std::string& path)
{
    return !path.empty() && System::PathExists(path.c_str()) && !System::IsDirectory(path.c_str());
}

} // namespace

// Skin files -----------------------------------------------------------------------------------

std::string CAudioPluginSkinGUI::GetGlobalSkinFile() const
{
    if (m_connections.globalSettings == nullptr)
        return {};
    char* path = nullptr;
    m_connections.globalSettings->GetSkinFile(path);
    return SkinGUIText::Take(path);
}

std::string CAudioPluginSkinGUI::GetDefaultSkinFile() const
{
    if (m_connections.globalSettings != nullptr) {
        char* path = nullptr;
        m_connections.globalSettings->GetDefaultSkinFile(path);
        return SkinGUIText::Take(path);
    }
    return m_connections.paths != nullptr ? m_connections.paths->GetDefaultSkinFile() : "";
}

std::string CAudioPluginSkinGUI::GetGlobalOrDefaultSkinFile() const
{
    std::string global = GetGlobalSkinFile();
    if (FileExists(global))
        return global;
    return GetDefaultSkinFile();
}

void CAudioPluginSkinGUI::StoreAsGlobalSkin()
{
    if (m_connections.globalSettings == nullptr)
        return;
    m_connections.globalSettings->SetSkinFile(m_loadFile.c_str());
    m_connections.globalSettings->Save();
}

void CAudioPluginSkinGUI::ShowError(const char* heading, const char* text)
{
    GUI::MessageBoxDescription box;
    box.owner = GetNativeView();
    box.messageText = heading;
    box.informativeText = text;
    box.style = GUI::kMessageBoxError;
    (void)GUI::ShowMessageBox(box);
}

void CAudioPluginSkinGUI::LogMessage(const std::string& message)
{
    m_messages.push_back(message);
    std::fprintf(stderr, "%s\n", message.c_str());
}

// Choosing -------------------------------------------------------------------------------------

bool CAudioPluginSkinGUI::LoadSkin(bool keepState)
{
    ChooseFileToLoad();
    if (!DoLoadSkin(keepState)) {
        const bool wasDefault = m_useDefault;
        ShowError(kErrorHeading, kSkinLoadError);
        if (!ChooseSkinFile() && !LoadChosenOrFallback(wasDefault))
            return false;
    }
    if (m_useDefault && m_loadFile != GetGlobalOrDefaultSkinFile())
        StoreAsGlobalSkin();
    return true;
}

void CAudioPluginSkinGUI::ChooseFileToLoad()
{
    CSkinStateValues values;
    values.useDefault = m_useDefault;
    values.skinFile = m_skinFile;
    bool foreign = false;
    const Core::CCharString moduleData = GetModuleDataFolder();
    const CSkinStateFolders folders =
        CSkinStateFolders::From(m_connections.paths, moduleData.GetString() != nullptr ? moduleData.GetString() : "");
    m_loadFile = ChooseStateSkinFile(values, folders, GetGlobalOrDefaultSkinFile(), &foreign);
    if (foreign)
        LogMessage(kForeignSkinMessage + m_skinFile);
    if (!m_useDefault && !foreign && m_loadFile == m_skinFile)
        return;
    // A state skin that is missing (or refused) keeps its name, so that the state still names it
    // once it is installed again; the global skin stands in for it.
    if (m_skinFile.empty() || m_useDefault)
        m_skinFile = m_loadFile;
    m_useDefault = true;
}

bool CAudioPluginSkinGUI::LoadChosenOrFallback(bool wasDefault)
{
    if (!wasDefault) {
        m_useDefault = true;
        m_skinFile = m_loadFile = GetGlobalOrDefaultSkinFile();
        if (DoLoadSkin(false))
            return true;
    }
    m_useDefault = true;
    m_skinFile = m_loadFile = GetDefaultSkinFile();
    if (DoLoadSkin(false))
        return true;
    ShowError(kErrorHeading, kDefaultSkinError);
    return false;
}

bool CAudioPluginSkinGUI::ChooseSkinFile()
{
    if (m_asksNothing)
        return false;
    const std::string start = m_loadFile;
    for (;;) {
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(m_useDefault ? "Choose global skin" : "Choose skin for current preset");
        dialog.SetFileTypes("Skin Files (*.xml)", "*.xml");
        if (FileExists(start))
            dialog.SetDefaultPath(start.c_str());
        char* chosen = nullptr;
        const bool picked = dialog.Run(GetNativeView(), &chosen);
        const std::string path = SkinGUIText::Take(chosen);
        if (!picked || path.empty())
            return false;
        m_skinFile = m_loadFile = path;
        if (DoLoadSkin(false))
            return true;
        ShowError(kErrorHeading, kChosenSkinError);
    }
}

// Loading --------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::StartPreParseAhead(System::IThreadInvoker* runner)
{
    if (m_preParseAhead || m_loadCount > 0 || !m_connected)
        return;
    std::string path = GetFirstLoadFile();
    std::unique_ptr<AppEngine::CGUISkinWidget> widget = path.empty() ? nullptr : MakePreParseWidget(path);
    if (!widget)
        return;
    // The system font is made here, before the pass's thread asks for it.
    (void)Graphics::GetDefaultFontDescription();
    m_preParseAhead = std::make_unique<CSkinPreParseAhead>(std::move(widget), std::move(path), runner);
}

std::string CAudioPluginSkinGUI::GetFirstLoadFile() const
{
    // As ChooseFileToLoad chooses; a skin of another product's state is left to it.
    CSkinStateValues values;
    values.useDefault = m_useDefault;
    values.skinFile = m_skinFile;
    bool foreign = false;
    std::string path = ChooseStateSkinFile(values, GetStateFolders(), GetGlobalOrDefaultSkinFile(), &foreign);
    return !foreign && FileExists(path) ? path : std::string();
}

std::unique_ptr<AppEngine::CGUISkinWidget> CAudioPluginSkinGUI::MakePreParseWidget(const std::string& path)
{
    // Only the product's own skins: any other skin loads as it always did.
    auto widget = std::make_unique<AppEngine::CGUISkinWidget>();
    ApplySkinFolders(*widget);
    if (!widget->IsTrustedSkinFile(path.c_str()))
        return nullptr;
    // The inputs the first load's pass will have. The pass stops at a build-time script, which only
    // the first load runs.
    widget->GetParser().SetRunsBuildTimeScripts(false);
    AppEngine::CSkinUIElementsHandler& handler = widget->GetUIFactory().GetElementsHandler();
    AppEngine::CSkinUIElementsHandler& own = m_skinWidget.GetUIFactory().GetElementsHandler();
    AppEngine::CSkinModelFactory& model = handler.GetModelFactory();
    SetHostZoomDefine();
    ApplyDefinesTo(model);
    model.GetCustomActionFactories().CopyActionFactoriesFor(own.GetModelFactory().GetCustomActionFactories(), model,
                                                            model.GetMessageLog());
    handler.ShareCustomWidgetTypes(own);
    return widget;
}

void CAudioPluginSkinGUI::SetHostZoomDefine()
{
    const bool hostZoom = m_hostZoomReceived.load() && !m_hostZoomForced;
    SetDefine(kHostZoomDefine, hostZoom ? "1" : "0");
}

void CAudioPluginSkinGUI::ApplyDefines()
{
    SetHostZoomDefine();
    ApplyDefinesTo(m_skinWidget.GetUIFactory().GetElementsHandler().GetModelFactory());
}

void CAudioPluginSkinGUI::ApplyDefinesTo(AppEngine::CSkinModelFactory& factory) const
{
    // The model factory hands them to the parser before each of its passes: the parser forgets its
    // own defines at the end of every parse, so a define given to it here would not reach the full
    // parse that follows the pre-parse.
    ForEachPluginConstant(m_connections, [&factory](const char* name, const char* value) { factory.SetDefine(name, value); });
    for (const auto& define : m_defines)
        factory.SetDefine(define.first.c_str(), define.second.c_str());
}

void CAudioPluginSkinGUI::KeepLastStateAndSave(const Containers::IConstNamedAttributes* context)
{
    m_storedSkinStates.KeepLast();
    m_skinWidget.SaveSkinState(m_storedSkinStates.Last(), context);
}

void CAudioPluginSkinGUI::ApplyStoredSkinStates()
{
    std::list<AppEngine::CModelState> states;
    states.swap(m_storedSkinStates.GetStates());
    for (AppEngine::CModelState& state : states) {
        OnBeforeApplySkinState(state);
        m_skinWidget.LoadSkinState(state);
        OnAfterApplySkinState(state);
    }
}

void CAudioPluginSkinGUI::RunStateHooks()
{
    for (AppEngine::CModelState& state : m_storedSkinStates.GetStates()) {
        OnBeforeApplySkinState(state);
        OnAfterApplySkinState(state);
    }
}

bool CAudioPluginSkinGUI::DoLoadSkin(bool keepState)
{
    m_sizeNotifyEnabled = false;
    const ICustomPluginGUI::CSize before = GetSize();
    const bool result = LoadSkinFileSteps(keepState);
    const ICustomPluginGUI::CSize after = GetSize();
    if (before.width != after.width || before.height != after.height)
        m_sizeChangePending = true;
    m_sizeNotifyEnabled = true;
    FireSizeWhenPending();
    return result;
}

bool CAudioPluginSkinGUI::LoadSkinFileSteps(bool keepState)
{
    const double zoom = GetEffectiveZoom();
    bool skipped = false;
    if (!m_forceReload && m_skinWidget.IsSameSkin(m_loadFile.c_str(), zoom)) {
        skipped = true;
        if (keepState && m_skinWidget.IsCreated())
            ApplyStoredSkinStates();
        else if (keepState)
            RunStateHooks();
    } else if (!LoadFreshSkin(keepState, zoom)) {
        return false;
    }
    if (m_parentView == nullptr || m_skinWidget.IsCreated())
        return true;
    if (skipped)
        ApplyStoredSkinStates();
    return OpenView(m_parentView);
}

// The product's own skins are the trusted ones (their scripts may run commands and use files);
// skins of the product's and the user's skins folders may name each other's files.
void CAudioPluginSkinGUI::ApplySkinFolders(AppEngine::CGUISkinWidget& widget) const
{
    const CSkinStateFolders folders = GetStateFolders();
    widget.SetTrustedSkinsFolder(folders.factorySkins.c_str());
    std::vector<std::string> shared;
    for (const std::string& folder : {folders.factorySkins, folders.userSkins}) {
        if (!folder.empty())
            shared.push_back(folder);
    }
    widget.SetSharedSkinFolders(std::move(shared));
}

bool CAudioPluginSkinGUI::LoadFreshSkin(bool keepState, double zoom)
{
    m_forceReload = false;
    if (!keepState && m_skinWidget.IsCreated())
        KeepLastStateAndSave();
    m_skinWidget.UnloadSkin();
    m_perSkinObjects.clear();
    ApplyDefines();
    ApplySkinFolders(m_skinWidget);
    // A pre-parse that ran ahead has shared its result, which this pass then takes when its file
    // and inputs are the same.
    if (m_preParseAhead)
        m_preParseAhead->Wait();
    const AppEngine::ISkinModelExposure* request = m_skinWidget.PreParseSkinFile(m_loadFile.c_str());
    m_preParseAhead.reset();
    if (request == nullptr)
        return false;
    PublishObjects(*request);
    std::list<AppEngine::CModelState> states;
    states.swap(m_storedSkinStates.GetStates());
    AppEngine::CModelState* first = states.empty() ? nullptr : &states.front();
    if (first != nullptr)
        OnBeforeApplySkinState(*first);
    if (!m_skinWidget.LoadSkinFile(m_loadFile.c_str(), first, zoom)) {
        // The states wait for the skin that loads next.
        states.swap(m_storedSkinStates.GetStates());
        m_perSkinObjects.clear();
        return false;
    }
    ++m_loadCount;
    if (first != nullptr)
        OnAfterApplySkinState(*first);
    for (auto state = std::next(states.begin(), states.empty() ? 0 : 1); state != states.end(); ++state) {
        OnBeforeApplySkinState(*state);
        m_skinWidget.LoadSkinState(*state);
        OnAfterApplySkinState(*state);
    }
    // The last state stays the current one.
    if (!states.empty())
        m_storedSkinStates.GetStates().splice(m_storedSkinStates.GetStates().end(), states, std::prev(states.end()));
    return true;
}

} // namespace Vesk::Audio::Plugin
