/*
 * Runs one skin inside another: an inner skin, from a file or from markup, gets its own skin data
 * and model but borrows objects, timers and thread invoker from the outer skin. A new source is
 * loaded at once while nothing is live, posted as a request when an inner skin exists, or held
 * while loading is disabled. These paths all end in Reload, which unloads, builds with a temporary
 * parser and factory, and falls back to the default source. The outer skin data must outlive the
 * widget, whose destructor still uses it.
 */
#include "framework/appengine/ui/CGUISubSkinLightWidget.h"

#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/SkinModelSharing.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/parser/SkinLoadReport.h"
#include "framework/appengine/ui/CSkinUIFactory.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/Paths.h"

namespace Vesk::AppEngine {

namespace {

// Every skin defines these for itself: never borrowed from the outer model.
constexpr const char* kOwnIdentifiers[] = {"window.loaded", "window.loaded.*", "alive", "alive.*"};
// Stands in for the file name in load reports, since markup has no path.
constexpr const char* kStringReportName = "innerVSML";

std::string Normalized(const std::string& path)
{
    Core::CCharString text(path.c_str());
    System::NormalizePath(text);
    return text.GetString();
}

} // namespace

// Delivers one queued request, unless the widget is gone.
class CGUISubSkinLightWidget::CDeliverCommand : public Core::ICommand {
public:
    // Carries an id rather than the request itself, so a request dropped from the queue before
    // delivery is simply not found. The weak pointer expires when the destructor resets m_self.
    CDeliverCommand(std::weak_ptr<CGUISubSkinLightWidget*> widget, std::uint64_t id) : m_widget(std::move(widget)), m_id(id) {}
    void Execute() override
    {
        if (const auto widget = m_widget.lock())
            (*widget)->Deliver(m_id);
    }

private:
    std::weak_ptr<CGUISubSkinLightWidget*> m_widget;
    std::uint64_t m_id;
};

// What one inner load makes and destroys again: its parser and UI factory.
struct CGUISubSkinLightWidget::SInnerBuild {
    // The factory keeps using the parser, so it is declared after it and destroyed before it.
    explicit SInnerBuild(Core::IMessageLog* log) : parser(log) {}
    CSkinParser parser;
    std::unique_ptr<CSkinUIFactory> factory;
};

// Loads nothing yet. Zoom and scale factor are taken from the outer skin here, before any build;
// the relay keeps the inner model's enabled state in step with the outer one.
CGUISubSkinLightWidget::CGUISubSkinLightWidget(ISkinUI& outerSkinData, GUI::IResourcesManager* resources,
                                               const CSkinUIElementsHandler::CHandlerState& layout, CSkinParserContext* imported)
    : m_outer(&outerSkinData), m_resources(resources), m_layout(layout), m_imported(imported),
      m_skinData(outerSkinData.GetModel().GetTimerProvider(), outerSkinData.GetModel().GetThreadInvoker(), &outerSkinData,
                 outerSkinData.GetModel().GetPropertyFactory(), &m_log)
{
    OuterModel().GetEnabledEventProvider().AddListenerRef(m_outerEnabledRelay);
    m_skinData.SetZoom(outerSkinData.GetZoom());
    m_skinData.SetScaleFactor(outerSkinData.GetScaleFactor());
}

CGUISubSkinLightWidget::~CGUISubSkinLightWidget()
{
    // Goes first: commands already posted can no longer reach the widget while the rest is taken
    // down. The listener is removed before Unload so that an outer change cannot enable a model
    // being cleared.
    m_self.reset();
    m_requests.clear();
    m_pending.reset();
    OuterModel().GetEnabledEventProvider().RemoveListenerRef(m_outerEnabledRelay);
    Unload();
}

void CGUISubSkinLightWidget::SetBackgroundGraphics(Graphics::I2DGraphics* graphics)
{
    // Lasts until the next unload, which sets the inner graphics back to null; Reload therefore
    // drops it too.
    GetBackground().SetInner(graphics);
    if (graphics != nullptr)
        graphics->SetSize(GetSize());
}

void CGUISubSkinLightWidget::SetRightClickAction(Core::ICommand* action, bool owned)
{
    GetSkinMouseTarget().SetRightClickAction(action, owned);
}

Core::ICommand* CGUISubSkinLightWidget::GetRightClickAction()
{
    CSkinWidgetMouseTarget& target = GetSkinMouseTarget();
    return target.GetRightClickAction() != nullptr ? target.GetRightClickAction() : target.GetFallbackCommand();
}

void CGUISubSkinLightWidget::SetRootPath(const char* path)
{
    // Takes effect at the next load or pre-parse, when PrepareParser makes it absolute and checks
    // it; a skin already loaded stays as it is.
    m_rootPath = Normalized(Text(path));
}

// ---- Sources and requests

bool CGUISubSkinLightWidget::IsSameSource(const char* text, std::int32_t kind) const
{
    // File names are compared after normalising both sides, markup by its exact text. Different
    // kinds never match, even with equal text.
    if (kind == kFileSource && m_kind == kFileSource)
        return Normalized(Text(text)) == Normalized(m_fileSource);
    return kind == m_kind && Text(text) == GetSource();
}

// Setting the current source again without a state does nothing, even if its load failed. With a
// state, a loaded skin takes the values in place and a skin that is not loaded is loaded again.
void CGUISubSkinLightWidget::SetSource(const char* text, std::int32_t kind, CModelState* state)
{
    kind = kind == kStringSource ? kStringSource : kFileSource;
    if (IsSameSource(text, kind)) {
        if (state == nullptr)
            return;
        if (m_loaded) {
            InnerModel().LoadState(*state);
            return;
        }
    }
    // Read before m_kind is overwritten, because the events below depend on the old kind.
    const bool kindChanged = kind != m_kind;
    m_kind = kind;
    (kind == kFileSource ? m_fileSource : m_stringSource) = Text(text);
    m_loaded = false;
    // With no live inner skin there is nothing that could be running while it is replaced, so the
    // load happens here. Otherwise it is left to the thread invoker, as the call may come from the
    // inner skin itself; if posting fails, it happens here after all.
    if (!m_skinData.IsLoaded() && !InnerModel().IsEnabled() && m_loadEnabled) {
        (void)Reload(state);
    } else if (m_loadEnabled) {
        if (!PostRequest(MakeRequest(state)))
            (void)Reload(state);
    } else {
        // Replaces an earlier held request: after several changes while loading is disabled, only
        // the last one is loaded.
        m_pending = MakeRequest(state);
    }
    // For a queued or held request the listeners hear of the new source before its skin is built.
    FireSourceEvents(kindChanged);
}

// Copies the state, because the caller's object may be gone when the request is delivered. A null
// state stays null, which lets Reload carry over the values the old skin has at that later moment.
std::unique_ptr<CGUISubSkinLightWidget::SRequest> CGUISubSkinLightWidget::MakeRequest(CModelState* state)
{
    auto request = std::make_unique<SRequest>();
    if (state != nullptr)
        request->state = std::make_unique<CModelState>(*state);
    request->id = m_nextRequestId++;
    return request;
}

bool CGUISubSkinLightWidget::PostRequest(std::unique_ptr<SRequest> request)
{
    System::IThreadInvoker* invoker = m_skinData.IsLoaded() && m_skinData.GetThreadInvoker() != nullptr
                                          ? m_skinData.GetThreadInvoker()
                                          : InnerModel().GetThreadInvoker();
    // The id is read before the request is moved away, and the request is in the list before its
    // command is posted, so the command finds it however soon it runs.
    const std::uint64_t id = request->id;
    m_requests.push_back(std::move(request));
    if (invoker != nullptr && invoker->Post(new CDeliverCommand(m_self, id), true))
        return true;
    m_requests.pop_back();
    return false;
}

// After Disconnect a request is removed without loading.
void CGUISubSkinLightWidget::Deliver(std::uint64_t id)
{
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if ((*it)->id != id)
            continue;
        // The request stays in the list during the reload because it owns the state being applied.
        if (m_alive)
            (void)Reload((*it)->state.get());
        // The reload may have queued or dropped requests: look the request up again.
        for (auto again = m_requests.begin(); again != m_requests.end(); ++again) {
            if ((*again)->id == id) {
                m_requests.erase(again);
                break;
            }
        }
        return;
    }
}

void CGUISubSkinLightWidget::FireSourceEvents(bool kindChanged)
{
    // A change of kind alters what both properties report, so both fire; going from one file to
    // another fires only the file event.
    if (kindChanged || m_kind == kFileSource)
        m_fileSourceChanged.Notify();
    if (kindChanged || m_kind == kStringSource)
        m_stringSourceChanged.Notify();
}

// Sets the source without loading or firing events; Open does the loading later.
void CGUISubSkinLightWidget::SetInitialSource(const char* text, std::int32_t kind)
{
    m_kind = kind == kStringSource ? kStringSource : kFileSource;
    (m_kind == kFileSource ? m_fileSource : m_stringSource) = Text(text);
}

void CGUISubSkinLightWidget::SetLoadEnabled(bool enabled)
{
    if (enabled == m_loadEnabled)
        return;
    // Disabling holds back later loads only: requests already posted are still delivered.
    m_loadEnabled = enabled;
    if (!enabled || !m_pending)
        return;
    std::unique_ptr<SRequest> request = std::move(m_pending);
    if (!m_skinData.IsLoaded() && !InnerModel().IsEnabled())
        (void)Reload(request->state.get());
    else
        (void)PostRequest(std::move(request));
}

bool CGUISubSkinLightWidget::Open()
{
    if (m_loaded)
        return true;
    // Answers true because the load is put off, not failed; the held request runs when loading is
    // enabled.
    if (!m_loadEnabled) {
        if (!m_pending)
            m_pending = MakeRequest(nullptr);
        return true;
    }
    if (m_pending) {
        const std::unique_ptr<SRequest> request = std::move(m_pending);
        (void)Reload(request->state.get());
        return true;
    }
    return Reload(nullptr);
}

void CGUISubSkinLightWidget::OnOuterEnabledChanged()
{
    // A skin built while the outer model is disabled stays disabled too, and starts with it
    // through this call.
    InnerModel().SetEnabled(OuterModel().IsEnabled());
}

void CGUISubSkinLightWidget::SaveInnerState(CModelState& state) const
{
    m_skinData.GetModel().SaveState(state, nullptr);
}

// ---- Loading

bool CGUISubSkinLightWidget::Reload(CModelState* state)
{
    // Without a given state, the values of the skin being replaced are saved before Unload clears
    // them, and are applied to the new one.
    CModelState saved(InnerModel().GetPropertyFactory());
    if (state == nullptr && m_skinData.IsLoaded())
        InnerModel().SaveState(saved, nullptr);
    CModelState* applied = state != nullptr ? state : &saved;
    Layout::ILayoutCell* host = m_layout.m_parentLayoutCell;
    // Remembered so that the host cell gets its own setting back, whatever it was; it is off while
    // the old content is removed.
    const bool autoLayout = host != nullptr && host->IsAutoLayout();
    if (host != nullptr)
        host->SetAutoLayout(false, false);
    Unload();
    if (host != nullptr)
        host->SetAutoLayout(autoLayout, false);
    bool result = true;
    const std::string source = GetSource();
    // An empty source counts as a successful load of nothing: m_loaded becomes true and no skin
    // data is built.
    if (!source.empty()) {
        const std::string name = m_kind == kStringSource ? kStringReportName : Normalized(source);
        // Unload has removed the capture source, so it is registered again before each build, here
        // and for the default.
        m_outer->AddCaptureSource(&m_skinData);
        bool reported = false;
        result = LoadInner(source, m_kind, applied, reported);
        // Unlike a failed build, logged errors alone do not discard the inner skin; they are only
        // reported.
        if (reported && (!result || m_log.CountMessages(0) > 0))
            Report(name, name);
        // Cleared so that the error count after the default's load covers that attempt alone.
        m_log.Clear();
        // A failed file always falls back to the default, failed markup only when
        // m_fallbackToDefault is set. The default itself is always a file.
        if (!result && (m_kind == kFileSource || m_fallbackToDefault) && !m_defaultSource.empty()) {
            Unload();
            m_outer->AddCaptureSource(&m_skinData);
            bool defaultReported = false;
            result = LoadInner(m_defaultSource, kFileSource, applied, defaultReported);
            // At most one report per reload. If file A is missing and default B is broken, A fails
            // silently, then the window names B while the log file names A.
            if (!reported && defaultReported && (!result || m_log.CountMessages(0) > 0))
                Report(Normalized(m_defaultSource), name);
            m_log.Clear();
        }
    }
    // A failed build may leave parts behind; this also takes the capture source out again.
    if (!result)
        Unload();
    if (host != nullptr)
        host->SetAutoLayout(autoLayout, true);
    m_loaded = result;
    return result;
}

void CGUISubSkinLightWidget::Report(const std::string& name, const std::string& fileName)
{
    if (m_settings.showMessages)
        ShowSkinLoadReport(m_log, nullptr, m_settings.showWarnings, m_settings.showInfo, name.c_str());
    if (!m_settings.logFilePath.empty())
        WriteSkinLoadReport(m_log, m_settings.logFilePath.c_str(), m_settings.showWarnings, m_settings.showInfo,
                            fileName.c_str());
}

// Runs twice in a build, before the pre-parse and before the load. The second call passes no log,
// so that a refused root path is logged once.
void CGUISubSkinLightWidget::PrepareParser(CSkinParser& parser, Core::IMessageLog* log) const
{
    if (m_imported)
        parser.RestoreContext(*m_imported);
    parser.SetSharedSkinFolders(m_sharedSkinFolders);
    if (m_rootPath.empty())
        return;
    Core::CCharString folder(m_rootPath.c_str());
    (void)System::MakeAbsolutePath(folder, parser.GetSkinFolder());
    System::NormalizePath(folder);
    Core::CCharString current(parser.GetSkinFolder());
    System::NormalizePath(current);
    std::string confined;
    // The root path must be the parser's current folder or pass its confinement check. A refused
    // one leaves the folder unchanged and the load goes on. With the current folder /s/a, the root
    // path "parts" becomes /s/a/parts.
    if (std::string(folder.GetString()) == current.GetString() || parser.ConfineSkinFile(folder.GetString(), confined))
        parser.SetSkinFolder(folder.GetString());
    else if (log != nullptr)
        log->Log(0, (m_rootPath + ": sub-skin root_path refused, the folder is outside the skin folders").c_str(), 0);
}

Graphics::CSkinFileAccess CGUISubSkinLightWidget::InnerFileAccess(std::int32_t kind, const std::string& path)
{
    Graphics::CSkinFileAccess access = OuterModel().GetFileAccess();
    const bool file = kind == kFileSource;
    // A file of the outer skin's own folder is part of that skin: its trust and its write folder;
    // any other file has a write folder of its own, and markup none.
    const bool ownFile = file && access.IsOwnFile(path);
    // With a trusted outer skin in /s/a, the file /s/a/x keeps the trust, while /s/c/x and markup
    // lose it.
    access.SetTrusted(ownFile && access.IsTrusted());
    if (!ownFile)
        access.SetWriteFolder(file && !access.IsTrusted() ? Graphics::GetSkinWriteFolder(path) : "");
    // Set last, because the own-file test above needs the outer skin's folder.
    access.SetSkinFolder(file ? System::GetFolderPart(path.c_str()).GetString() : "");
    return access;
}

// A relative source is taken from the parser's skin folder. On success, path holds the confined
// file, which the caller must use from then on in place of the source text.
bool CGUISubSkinLightWidget::ResolveFileSource(const CSkinParser& parser, const std::string& source, std::string& path,
                                               Core::IMessageLog* log)
{
    Core::CCharString full(source.c_str());
    if (!System::IsAbsolutePath(full.GetString()))
        (void)System::MakeAbsolutePath(full, parser.GetSkinFolder());
    System::NormalizePath(full);
    if (parser.ConfineSkinFile(full.GetString(), path))
        return true;
    if (log != nullptr)
        log->Log(0, (source + ": sub-skin refused, the file is outside the skin folders").c_str(), 0);
    return false;
}

bool CGUISubSkinLightWidget::LoadInner(const std::string& source, std::int32_t kind, CModelState* state, bool& reported)
{
    // Assume a failure is worth reporting; BuildInner clears this only for a file that does not
    // exist.
    reported = true;
    SInnerBuild build(&m_log);
    const bool result = BuildInner(build, source, kind, state, reported);
    build.factory.reset();
    return result;
}

bool CGUISubSkinLightWidget::BuildInner(SInnerBuild& build, const std::string& source, std::int32_t kind, CModelState* state,
                                        bool& reported)
{
    PrepareParser(build.parser, &m_log);
    std::string path;
    // A refused path leaves reported true, so the message logged for it is shown.
    if (kind == kFileSource && !ResolveFileSource(build.parser, source, path, &m_log))
        return false;
    build.factory = std::make_unique<CSkinUIFactory>(&m_log, &build.parser, this, m_resources);
    CSkinUIElementsHandler& handler = build.factory->GetElementsHandler();
    m_actionFactories.ExportCustomActionFactories(handler.GetModelFactory());
    handler.SetState(m_layout);
    // The inner model starts enabled only if the outer one already runs; otherwise
    // OnOuterEnabledChanged enables it later.
    handler.GetModelFactory().SetEnableAfterBuild(OuterModel().IsEnabled());
    // Markup never reaches the machine; a file source is as trusted as the file it came from.
    m_skinData.GetModel().SetFileAccess(InnerFileAccess(kind, path));
    build.parser.SetFileAccess(InnerFileAccess(kind, path));
    const bool preParsed =
        kind == kFileSource ? build.factory->PreParseFile(path.c_str()) : build.factory->PreParseString(source.c_str());
    if (!preParsed) {
        // A missing file stays unreported, so that the default can take its place quietly; a file
        // that exists but does not parse is reported.
        reported = kind != kFileSource || System::PathExists(path.c_str());
        return false;
    }
    CSkinModelExposure own(false);
    for (const char* rule : kOwnIdentifiers)
        own.Add(rule);
    // The pre-parse has collected the identifiers the skin requires. The matching outer objects
    // must be in the inner model before the load below builds what refers to them.
    if (!ImportModelObjects(InnerModel(), OuterModel(), &InnerModel().GetRequiredSet(), &own))
        return false;
    PrepareParser(build.parser, nullptr);
    const bool loaded =
        kind == kFileSource ? build.factory->LoadFile(path.c_str(), state) : build.factory->LoadString(source.c_str(), state);
    if (!loaded)
        return false;
    m_skinData.SetLoaded(true);
    FixOwnershipByParent();
    return true;
}

// The SKIN root attaches this widget to the element's widget as an owned child; the outer skin
// data owns it, so the parent only holds it.
void CGUISubSkinLightWidget::FixOwnershipByParent()
{
    if (GUI::ILightWidget* parent = GetParent())
        parent->AddChild(this, 0, nullptr);
}

bool CGUISubSkinLightWidget::PreParseFile(const char* path, Core::IMessageLog* log)
{
    return PreParse(path, kFileSource, log);
}

bool CGUISubSkinLightWidget::PreParseString(const char* text, Core::IMessageLog* log)
{
    return PreParse(text, kStringSource, log);
}

// Checks a source without building it: the current inner skin is dropped, the source is remembered
// for a later Open, and no source events fire. A null log means the widget's own.
bool CGUISubSkinLightWidget::PreParse(const char* source, std::int32_t kind, Core::IMessageLog* log)
{
    if (log == nullptr)
        log = &m_log;
    Unload();
    SetInitialSource(source, kind);
    if (GetSource()[0] == '\0')
        return true;
    CSkinParser parser(log);
    PrepareParser(parser, log);
    std::string confined;
    if (m_kind == kFileSource && !ResolveFileSource(parser, m_fileSource, confined, log))
        return false;
    CSkinUIFactory factory(log, &parser, this, m_resources);
    return m_kind == kFileSource ? factory.PreParseFile(confined.c_str()) : factory.PreParseString(m_stringSource.c_str());
}

// Also runs when nothing is loaded, as on a first load. The source texts and waiting requests are
// kept, so the same source can be built again. The capture source leaves the outer skin before its
// data is cleared.
void CGUISubSkinLightWidget::Unload()
{
    m_outer->RemoveCaptureSource(&m_skinData);
    m_skinData.Clear();
    GetBackground().SetInner(nullptr);
    m_loaded = false;
}

void CGUISubSkinLightWidget::Disconnect()
{
    // Makes Deliver ignore requests still queued, so none of them builds a new skin into the
    // cleared data.
    m_alive = false;
    m_outer->RemoveCaptureSource(&m_skinData);
    m_skinData.Clear();
}

} // namespace Vesk::AppEngine
