#pragma once
// A light widget that shows a skin inside another skin: the inner skin comes from a file or from
// markup, has its own skin data and model, borrows the outer model's objects that it requires and
// can be replaced while the outer skin runs. A new source is loaded through a request posted to the
// skin's thread, so that a script or an action may change the source from inside the outer skin;
// while loading is disabled the last request waits.
//
// Outside input: every file source, the element's as much as one written to ".src" or restored
// from state, must lie inside the skin folder or a shared skins folder; markup sources (".innerVSML"
// and restored markup) never get the machine access of a trusted skin's scripts.
//
// Main thread (every operation); requests that arrive after Disconnect or destruction do nothing.
#include "framework/appengine/model/CActionFactoryRegistry.h"
#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/parser/CSkinParserContext.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CInternalSkinLightWidget.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinWidget.h"
#include "framework/appengine/ui/SkinSettings.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/events/TReturnCommand.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Vesk::GUI {
class IResourcesManager;
}

namespace Vesk::AppEngine {

class CSkinParser;
class CSkinUIFactory;

class CGUISubSkinLightWidget : public CInternalSkinLightWidget, public ISkinWidget, public virtual Core::IDisconnect {
public:
    enum ESourceKind : std::int32_t { kFileSource = 0, kStringSource = 1 };
    using OpenCommand = Core::TReturnCommand<CGUISubSkinLightWidget, bool>;

    // The outer skin data and resources are not owned and outlive the widget; layout is where the
    // inner widgets go (the element handler's state at the element); imported (owned, may be null)
    // is restored into every inner parser.
    CGUISubSkinLightWidget(ISkinUI& outerSkinData, GUI::IResourcesManager* resources,
                           const CSkinUIElementsHandler::CHandlerState& layout, CSkinParserContext* imported);
    ~CGUISubSkinLightWidget() override;
    CGUISubSkinLightWidget(const CGUISubSkinLightWidget&) = delete;
    CGUISubSkinLightWidget& operator=(const CGUISubSkinLightWidget&) = delete;

    // ISkinWidget
    [[nodiscard]] GUI::IWidget* GetWidget() override { return nullptr; }
    [[nodiscard]] GUI::ILightWidget* GetLightWidget() override { return this; }
    void SetAuthor(const char* author) override { m_settings.author = Text(author); }
    void SetComment(const char* comment) override { m_settings.comment = Text(comment); }
    void SetName(const char* name) override { m_settings.name = Text(name); }
    void SetLanguageVersion(const char* version) override { m_settings.languageVersion = Text(version); }
    void SetEngineVersion(const char* version) override { m_settings.engineVersion = Text(version); }
    void SetShowInfo(bool show) override { m_settings.showInfo = show; }
    void SetShowWarnings(bool show) override { m_settings.showWarnings = show; }
    void SetShowMessages(bool show) override { m_settings.showMessages = show; }
    void SetLogFilePath(const char* path) override { m_settings.logFilePath = Text(path); }
    // Information nobody will read is logged without its text until the log is cleared.
    void OnSettingsApplied() override { m_log.SetKeepsInformationText(ReportsInformation(m_settings)); }
    [[nodiscard]] CGUISkinData& GetSkinUI() override { return m_skinData; }
    [[nodiscard]] const CGUISkinData& GetSkinUI() const override { return m_skinData; }
    // The outer skin's priority rules.
    void SetRefreshPriority(int /*priority*/) override {}
    [[nodiscard]] bool IsLoaded() const override { return m_skinData.IsLoaded(); }
    [[nodiscard]] Core::IEventProvider& GetLoadedChangedEventProvider() override
    {
        return m_skinData.GetLoadedChangedEventProvider();
    }
    void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) override;
    void SetOpacity(double /*opacity*/) override {}
    [[nodiscard]] double GetOpacity() override { return 1.0; }
    void SetRightClickAction(Core::ICommand* action, bool owned) override;
    void ConnectRightClickAction(DataModel::Objects::IConstAction* action) override { SetRightClickAction(action, false); }
    [[nodiscard]] Core::ICommand* GetRightClickAction() override;

    [[nodiscard]] const SSkinSettings& GetSettings() const { return m_settings; }

    // The sources (".src" and ".innerVSML" read and write them).
    void SetFileSource(const char* path) { SetSource(path, kFileSource, nullptr); }
    void SetStringSource(const char* text) { SetSource(text, kStringSource, nullptr); }
    // The file source when the kind is file (else null), the markup when it is markup (else null).
    [[nodiscard]] const char* GetFileSource() const { return m_kind == kFileSource ? m_fileSource.c_str() : nullptr; }
    [[nodiscard]] const char* GetStringSource() const { return m_kind == kStringSource ? m_stringSource.c_str() : nullptr; }
    [[nodiscard]] const char* GetSource() const { return m_kind == kFileSource ? m_fileSource.c_str() : m_stringSource.c_str(); }
    [[nodiscard]] std::int32_t GetSourceKind() const { return m_kind; }
    [[nodiscard]] Core::IEventProvider& GetFileSourceChangedEvent() { return m_fileSourceChanged; }
    [[nodiscard]] Core::IEventProvider& GetStringSourceChangedEvent() { return m_stringSourceChanged; }
    // The element's "src": what a failed file load (or, with fallback, a failed markup load) goes back to.
    void SetDefaultSource(const char* path) { m_defaultSource = Text(path); }
    [[nodiscard]] const std::string& GetDefaultSource() const { return m_defaultSource; }
    void SetFallbackToDefault(bool fallback) { m_fallbackToDefault = fallback; }
    // The element's source, stored without loading (the open command loads it).
    void SetInitialSource(const char* text, std::int32_t kind);
    void SetLoadEnabled(bool enabled);
    [[nodiscard]] bool IsLoadEnabled() const { return m_loadEnabled; }
    void SetRootPath(const char* path);
    // The product's and the user's skins folders, where file sources may lie besides the skin folder.
    void SetSharedSkinFolders(std::vector<std::string> folders) { m_sharedSkinFolders = std::move(folders); }

    // A new source (state, not owned, may be null, is the inner model's state to load with it).
    void SetSource(const char* text, std::int32_t kind, CModelState* state);
    // Loads the current source (falling back to the default source); false when nothing loaded.
    bool Reload(CModelState* state);
    void Unload();
    // The inner skin's model pass only, for the outer skin's pre-parse.
    [[nodiscard]] bool PreParseFile(const char* path, Core::IMessageLog* log);
    [[nodiscard]] bool PreParseString(const char* text, Core::IMessageLog* log);
    void SaveInnerState(CModelState& state) const;
    // Owned clones of the outer skin's custom action types.
    void CopyCustomActionFactories(const CActionFactoryRegistry& registry) { m_actionFactories.CopyActionFactories(registry); }
    // What the outer skin's open list runs: loads the source unless it is loaded or loading is held
    // back; false only when it loads and the load fails.
    [[nodiscard]] OpenCommand* NewOpenCommand() { return new OpenCommand(this, &CGUISubSkinLightWidget::Open); }
    [[nodiscard]] bool Open();
    [[nodiscard]] bool GetLoadedResult() const { return m_loaded; }
    [[nodiscard]] std::size_t GetQueuedRequestCount() const { return m_requests.size(); }
    [[nodiscard]] bool HasPendingRequest() const { return m_pending != nullptr; }

    // The outer skin unloads: queued requests do nothing from now on.
    void Disconnect() override;

private:
    struct SRequest {
        std::unique_ptr<CModelState> state;
        std::uint64_t id = 0;
    };
    class CDeliverCommand;
    struct SInnerBuild;

    static std::string Text(const char* text) { return text != nullptr ? text : ""; }
    [[nodiscard]] ISkinModel& InnerModel() { return m_skinData.GetModel(); }
    [[nodiscard]] ISkinModel& OuterModel() { return m_outer->GetModel(); }
    [[nodiscard]] bool IsSameSource(const char* text, std::int32_t kind) const;
    [[nodiscard]] std::unique_ptr<SRequest> MakeRequest(CModelState* state);
    // Queues and posts the request; false when it could not be posted (it is then dropped).
    bool PostRequest(std::unique_ptr<SRequest> request);
    void Deliver(std::uint64_t id);
    void FireSourceEvents(bool kindChanged);
    bool LoadInner(const std::string& source, std::int32_t kind, CModelState* state, bool& reported);
    bool BuildInner(SInnerBuild& build, const std::string& source, std::int32_t kind, CModelState* state, bool& reported);
    // The imported context, the shared folders and the root folder ("root_path": relative names
    // resolve against it; it must lie inside the skin folders, else it is refused, logged when a
    // log is given, and the skin folder stays).
    void PrepareParser(CSkinParser& parser, Core::IMessageLog* log) const;
    // The file rule of the inner skin: a file source keeps the outer skin's trust only when the
    // file lies in the outer skin's own folder (trust belongs to the file), and has its own folder;
    // markup has neither.
    [[nodiscard]] Graphics::CSkinFileAccess InnerFileAccess(std::int32_t kind, const std::string& path);
    // The confined real path of a file source (relative ones lie in the skin folder); false, with
    // the refusal logged, for one outside the skin folders.
    [[nodiscard]] static bool ResolveFileSource(const CSkinParser& parser, const std::string& source, std::string& path,
                                                Core::IMessageLog* log);
    void Report(const std::string& name, const std::string& fileName);
    void FixOwnershipByParent();
    bool PreParse(const char* source, std::int32_t kind, Core::IMessageLog* log);
    void OnOuterEnabledChanged();

    std::string m_defaultSource;
    std::string m_fileSource;
    std::string m_stringSource;
    std::int32_t m_kind = kFileSource;
    bool m_loadEnabled = true;
    bool m_fallbackToDefault = false;
    ISkinUI* m_outer;
    GUI::IResourcesManager* m_resources;
    CSkinUIElementsHandler::CHandlerState m_layout;
    std::unique_ptr<CSkinParserContext> m_imported;
    std::vector<std::string> m_sharedSkinFolders;
    CoreUtilities::CMemMessageLog m_log;
    CGUISkinData m_skinData;
    SSkinSettings m_settings;
    Core::TCommand<CGUISubSkinLightWidget> m_outerEnabledRelay{this, &CGUISubSkinLightWidget::OnOuterEnabledChanged};
    Core::CEventProvider m_fileSourceChanged;
    Core::CEventProvider m_stringSourceChanged;
    bool m_loaded = false;
    bool m_alive = true;
    std::string m_rootPath;
    std::list<std::unique_ptr<SRequest>> m_requests;
    std::unique_ptr<SRequest> m_pending;
    std::uint64_t m_nextRequestId = 1;
    CActionFactoryRegistry m_actionFactories;
    // Expires with the widget: what a posted request checks first.
    std::shared_ptr<CGUISubSkinLightWidget*> m_self = std::make_shared<CGUISubSkinLightWidget*>(this);
};

} // namespace Vesk::AppEngine
