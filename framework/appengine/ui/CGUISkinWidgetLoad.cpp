// The skin widget's loading, starting, stopping and unloading.
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/SkinModelObjectFaces.h"
#include "framework/appengine/parser/SkinLoadReport.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/system/Paths.h"
#include "framework/graphics/SkinPaths.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

namespace {

constexpr int32_t kErrorMessage = 0;

// A dynamic object that holds obj under one face id without owning it.
template <class T>
Runtime::CDynamicObject* NewFaceObject(T* object, const char* faceId)
{
    auto* dynamic = new Runtime::CDynamicObject();
    (void)dynamic->AddMemberPointer<T>(object, faceId, false);
    return dynamic;
}

} // namespace

// Pre-parse and load ---------------------------------------------------------------------------------

ISkinModelExposure* CGUISkinWidget::PreParseSkinFile(const char* path)
{
    m_preParsedPath.clear();
    m_parser.SetFileAccess(MakeFileAccess(path, true));
    const bool parsed = m_uiFactory.PreParseFile(path);
    const bool clean = ReportMessages(path);
    if (!parsed || !clean)
        return nullptr;
    m_preParsedPath = Text(path);
    return &m_skinData.GetModel().GetRequiredSet();
}

bool CGUISkinWidget::LoadSkinFile(const char* path, CModelState* state, double zoom)
{
    return LoadSkin(path, state, true, true, zoom);
}

bool CGUISkinWidget::LoadSkinString(const char* text, CModelState* state, double zoom)
{
    return LoadSkin(text, state, false, true, zoom);
}

void CGUISkinWidget::PublishHostObjects()
{
    IAppObjectsDictionary& objects = m_skinData.GetModel().GetObjects();
    // The owner may load again without unloading: the objects of the first load stay.
    if (objects.Find("veskUI.model_thread") == nullptr)
        (void)objects.Add("veskUI.model_thread", NewFaceObject<Core::IRefreshTime>(&m_invokerSerializer, kRefreshTimeId), true);
    if (objects.Find("veskUI.widget") == nullptr)
        (void)objects.Add("veskUI.widget", NewFaceObject<GUI::IWidget>(this, kWidgetFaceId), true);
}

bool CGUISkinWidget::ReportMessages(const char* skinPath)
{
    const bool clean = m_log.CountMessages(kErrorMessage) == 0;
    if (m_settings.showMessages)
        ShowSkinLoadReport(m_log, GetOwnerWindow(), m_settings.showWarnings, m_settings.showInfo, skinPath);
    if (!m_settings.logFilePath.empty())
        WriteSkinLoadReport(m_log, m_settings.logFilePath.c_str(), m_settings.showWarnings, m_settings.showInfo, skinPath);
    m_log.Clear();
    return clean;
}

void CGUISkinWidget::ReleaseLoadResources()
{
    m_resources.ReleaseResources(false);
    m_parser.ResetHandlers();
    m_uiFactory.ResetForNextLoad();
    m_parser.ClearFormulaCache();
}

bool CGUISkinWidget::LoadSkin(const char* source, CModelState* state, bool isFile, bool start, double zoom)
{
    m_preParsedPath.clear();
    m_loadedSource.clear();
    m_loadedZoom = 0.0;
    m_hasSkin = false;
    PublishHostObjects();
    m_skinData.SetZoom(zoom);
    const Graphics::CSkinFileAccess access = MakeFileAccess(source, isFile);
    m_skinData.GetModel().SetFileAccess(access);
    // A skin without trust decodes only so many pixels in all.
    m_resources.SetPictureBytesLimit(access.IsTrusted() ? 0 : kMaxUntrustedPictureBytes);
    // The build-time scripts follow the same rule.
    m_parser.SetFileAccess(access);
    // The build leaves the model disabled: only StartSkin enables it.
    m_uiFactory.GetElementsHandler().GetModelFactory().SetEnableAfterBuild(false);
    const bool built = isFile ? m_uiFactory.LoadFile(source, state) : m_uiFactory.LoadString(source, state);
    const bool clean = ReportMessages(isFile ? source : nullptr);
    ReleaseLoadResources();
    if (!built || !clean) {
        DropSkin();
        return false;
    }
    m_loadedZoom = zoom;
    m_loadedSource = Text(source);
    m_loadedFromFile = isFile;
    m_hasSkin = true;
    // Without a view the skin starts when the view opens.
    if (start && IsCreated())
        StartSkin();
    return true;
}

bool CGUISkinWidget::IsTrustedSkinFile(const char* path) const
{
    if (path == nullptr || m_trustedSkinsFolder.empty() || !System::IsAbsolutePath(path))
        return false;
    std::string folder = m_trustedSkinsFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string file(path);
    if (file.size() <= folder.size() + 1 || file.compare(0, folder.size(), folder) != 0 || file[folder.size()] != '/')
        return false;
    std::string resolved;
    return Graphics::ResolveSkinPath(folder, file.substr(folder.size() + 1), resolved, nullptr);
}

Graphics::CSkinFileAccess CGUISkinWidget::MakeFileAccess(const char* source, bool isFile) const
{
    Graphics::CSkinFileAccess access;
    access.SetTrusted(isFile && IsTrustedSkinFile(source));
    if (isFile && source != nullptr) {
        // The folder the parser takes the file's names from.
        Core::CCharString file(source);
        System::NormalizePath(file);
        if (!System::IsAbsolutePath(file.GetString()))
            (void)System::MakeAbsolutePath(file, m_parser.GetSkinFolder());
        access.SetSkinFolder(System::GetFolderPart(file.GetString()).GetString());
        // A skin without trust writes only into its own folder; markup has none and writes nothing.
        if (!access.IsTrusted())
            access.SetWriteFolder(Graphics::GetSkinWriteFolder(file.GetString()));
    }
    std::vector<std::string> skinsFolders = m_parser.GetSharedSkinFolders();
    if (!m_trustedSkinsFolder.empty())
        skinsFolders.push_back(m_trustedSkinsFolder);
    access.SetSkinsFolders(std::move(skinsFolders));
    return access;
}

bool CGUISkinWidget::IsSameSkin(const char* path, double zoom) const
{
    return m_loadedZoom == zoom && m_loadedSource == Text(path);
}

// Start, stop, unload ----------------------------------------------------------------------------------

// Only a loaded skin starts: a view that opens while nothing is loaded leaves the widget stopped,
// so that the skin loaded into it later starts as one loaded before the view opened.
void CGUISkinWidget::StartSkin()
{
    if (!m_hasSkin || m_skinData.IsLoaded())
        return;
    EnableModel();
    m_skinData.GetOpenList().SetEnabled(true);
    (void)m_skinData.GetOpenList().Execute();
    AttachModelCommands();
    m_invokerSerializer.Start();
    FollowOwnerWindow();
    SetTimersRunning(IsOwnerWindowOnScreen());
    m_invokerSerializer.Flush();
    m_skinData.SetLoaded(true);
    if (IAppScriptEngine* engine = m_skinData.GetModel().GetScriptEngine())
        engine->SetThreadShareListener(&m_scriptShareListener);
}

void CGUISkinWidget::EnableModel()
{
    // The links' first updates show and hide cells: the tree is laid out once, after all of them.
    Layout::ILayoutCell* top = m_skinData.GetTopLayoutCell();
    if (top != nullptr)
        top->BeginLayoutChange();
    m_skinData.GetModel().SetEnabled(true);
    if (top != nullptr)
        top->EndLayoutChange();
}

void CGUISkinWidget::OnScriptShareExceeded()
{
    (void)m_invokerSerializer.Post(new Core::TCommand<CGUISkinWidget>(this, &CGUISkinWidget::ReportScriptShare), true);
}

void CGUISkinWidget::ReportScriptShare()
{
    m_log.Log(kErrorMessage, "The skin's scripts took more than half of the main thread over 5 s: its timers are stopped", 0);
    (void)ReportMessages(m_loadedFromFile ? m_loadedSource.c_str() : nullptr);
}

void CGUISkinWidget::StopSkin()
{
    if (!m_skinData.IsLoaded())
        return;
    if (IAppScriptEngine* engine = m_skinData.GetModel().GetScriptEngine())
        engine->SetThreadShareListener(nullptr);
    if (IsCreated())
        m_resources.ReleaseResources(false);
    SetTimersRunning(false);
    StopFollowingWindow();
    m_invokerSerializer.Drain();
    m_invokerSerializer.Stop();
    DetachModelCommands();
    m_skinData.GetOpenList().SetEnabled(false);
    m_skinData.GetOpenList().Reset();
    m_skinData.SetLoaded(false);
    m_skinData.GetModel().SetEnabled(false);
    m_skinData.SendStopSignal();
}

void CGUISkinWidget::DropSkin()
{
    m_hasSkin = false;
    m_threadedTimer.SetEnabled(false);
    m_timerSerializer.SetEnabled(false);
    m_invokerSerializer.Stop();
    m_invokerSerializer.Clear();
    DetachModelCommands();
    m_skinData.Clear();
    m_invokerSerializer.Clear();
}

void CGUISkinWidget::UnloadSkin()
{
    StopSkin();
    DropSkin();
    m_preParsedPath.clear();
    m_loadedSource.clear();
    m_loadedZoom = 0.0;
}

} // namespace Vesk::AppEngine
