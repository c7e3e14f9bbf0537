#pragma once
// The native widget that shows a skin. It owns the skin's parser, UI factory, skin data (with the
// skin model) and message log; loads a skin from a file or a string, reports the load, keeps
// nothing of a failed load; starts the skin while its view is open (model enabled, open list run,
// timers running) and stops it when the view closes; turns each user gesture that changed
// persistent values into one snapshot of the owner's history manager.
//
// Main thread, except the two model listeners, which may be called on any thread: the
// model-changed relay posts to the widget's thread and the change count is atomic.
//
// Timers: the skin's timers run only while the widget's window is on screen (not while it is
// hidden, minimised or shown to nobody); they run through a timer serializer over the GUI run loop or, with refresh
// priority 1 ("normal") or 2 ("high"), over a threaded timer whose ticks are posted to the skin's
// thread invoker, so that nothing of the model runs on the timer thread.
//
// Pictures: a skin without trust decodes at most kMaxUntrustedPictureBytes of pixels in all; a
// picture beyond that is refused and logged.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CInternalSkinLightWidget.h"
#include "framework/appengine/ui/CSkinUIFactory.h"
#include "framework/appengine/ui/ISkinWidget.h"
#include "framework/appengine/ui/SkinSettings.h"
#include "framework/core/core/CColor.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CThreadInvokerSerializer.h"
#include "framework/core/system/CThreadedTimer.h"
#include "framework/core/system/CTimerSerializer.h"
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/resources/CResourcesManagerProxy.h"

namespace Vesk::Serialization {
class IHistoryManager;
}

namespace Vesk::GUI::Native {
class CNativeWindow;
}

namespace Vesk::AppEngine {

class CModelState;
class ISkinModelExposure;

// Holds the root light widget ahead of the adapter that hosts it (the `THolder` base of the
// product's design).
class CSkinWidgetRootHolder {
protected:
    CInternalSkinLightWidget m_rootLightWidget;
};

class CGUISkinWidget : private CSkinWidgetRootHolder, public GUI::CLightWidgetAdapter, public ISkinWidget {
public:
    // The identifier of the widget's IWidget face in "veskUI.widget".
    static constexpr const char* kWidgetFaceId = "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}";
    // The thread-invoker serializer's batch period (stored only: batches are posted at once).
    static constexpr int kInvokerRefreshTimeMs = 50;
    // The decoded pixels of a skin without trust: 128 megapixels of 32 bits (a stranger's skin of
    // 8192 x 8192 pictures of 65 KB each took 256 MB more with every one).
    static constexpr std::int64_t kMaxUntrustedPictureBytes = std::int64_t{512} << 20;

    // The property factory (may be null) goes to the skin model.
    explicit CGUISkinWidget(DataModel::Objects::ICustomPropertyInitFactory* propertyFactory = nullptr);
    ~CGUISkinWidget() override;
    CGUISkinWidget(const CGUISkinWidget&) = delete;
    CGUISkinWidget& operator=(const CGUISkinWidget&) = delete;

    // ISkinWidget
    [[nodiscard]] GUI::IWidget* GetWidget() override { return this; }
    [[nodiscard]] GUI::ILightWidget* GetLightWidget() override { return &m_rootLightWidget; }
    void SetAuthor(const char* author) override;
    void SetComment(const char* comment) override;
    void SetName(const char* name) override;
    void SetLanguageVersion(const char* version) override;
    void SetEngineVersion(const char* version) override;
    void SetShowInfo(bool show) override { m_settings.showInfo = show; }
    void SetShowWarnings(bool show) override { m_settings.showWarnings = show; }
    void SetShowMessages(bool show) override { m_settings.showMessages = show; }
    void SetLogFilePath(const char* path) override;
    // Information nobody will read is logged without its text until the log is cleared.
    void OnSettingsApplied() override { m_log.SetKeepsInformationText(ReportsInformation(m_settings)); }
    [[nodiscard]] CGUISkinData& GetSkinUI() override { return m_skinData; }
    [[nodiscard]] const CGUISkinData& GetSkinUI() const override { return m_skinData; }
    void SetRefreshPriority(int priority) override;
    [[nodiscard]] bool IsLoaded() const override { return m_skinData.IsLoaded(); }
    [[nodiscard]] Core::IEventProvider& GetLoadedChangedEventProvider() override
    {
        return m_skinData.GetLoadedChangedEventProvider();
    }
    void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) override;
    // The skin's background colour when its background is one colour; false for an image, none
    // or no skin.
    [[nodiscard]] bool GetBackgroundColor(Core::CColor& color);
    void SetOpacity(double opacity) override;
    [[nodiscard]] double GetOpacity() override;
    void SetRightClickAction(Core::ICommand* action, bool owned) override;
    void ConnectRightClickAction(DataModel::Objects::IConstAction* action) override;
    [[nodiscard]] Core::ICommand* GetRightClickAction() override;

    [[nodiscard]] const SSkinSettings& GetSettings() const { return m_settings; }
    [[nodiscard]] const char* GetAuthor() const { return m_settings.author.c_str(); }
    [[nodiscard]] const char* GetComment() const { return m_settings.comment.c_str(); }
    [[nodiscard]] const char* GetName() const { return m_settings.name.c_str(); }
    [[nodiscard]] const char* GetLanguageVersion() const { return m_settings.languageVersion.c_str(); }
    [[nodiscard]] const char* GetEngineVersion() const { return m_settings.engineVersion.c_str(); }
    [[nodiscard]] Core::IEventProvider& GetOpacityChangedEventProvider() { return m_opacityChanged; }
    [[nodiscard]] CSkinWidgetMouseTarget& GetSkinMouseTarget() { return m_rootLightWidget.GetSkinMouseTarget(); }

    // Creates the native view inside the parent widget's view; the skin starts when it is open.
    bool Open(GUI::IWidget* parent);
    // The same inside a native parent view.
    bool OpenInNativeView(void* nativeParentView);
    [[nodiscard]] IWidgetEventsTarget* GetEventsTarget() override { return &m_eventsTarget; }
    // Gives the owner window its alpha back while the view is still in it, then destroys the view
    // (the close handler stops the skin).
    void Destroy() override;

    // Runs only the model pre-parse pass of the file and reports it; the skin model's required set
    // on success, else null.
    [[nodiscard]] ISkinModelExposure* PreParseSkinFile(const char* path);
    // state (not owned) may be null. False when the load failed or logged an error; nothing of
    // the skin remains then.
    [[nodiscard]] bool LoadSkinFile(const char* path, CModelState* state, double zoom);
    [[nodiscard]] bool LoadSkinString(const char* text, CModelState* state, double zoom);
    void UnloadSkin();
    // The loaded zoom equals zoom and the loaded source equals path.
    [[nodiscard]] bool IsSameSkin(const char* path, double zoom) const;
    void SetScaleFactor(double factor) { m_skinData.SetScaleFactor(factor); }
    void SaveSkinState(CModelState& state, const Containers::IConstNamedAttributes* context) const;
    // Applying a state is never counted as a user change.
    void LoadSkinState(CModelState& state);
    void SetModelPropertyFactory(DataModel::Objects::ICustomPropertyInitFactory* factory);

    // Fired on the widget's thread after the skin model reported a value change.
    [[nodiscard]] Core::IEventProvider& GetModelChangedEventProvider() { return m_modelChanged; }
    // Persistent-value changes since the current gesture began. Any thread.
    [[nodiscard]] uint32_t GetPendingChangeCount() const { return m_pendingChangeCount.load(); }
    // Where each gesture becomes one undo step (not owned; null for none).
    void SetHistoryTarget(Serialization::IHistoryManager* target) { m_historyTarget = target; }
    [[nodiscard]] Serialization::IHistoryManager* GetHistoryTarget() const { return m_historyTarget; }
    // Fired when a gesture that changed persistent values ended and a snapshot is taken.
    [[nodiscard]] Core::IEventProvider& GetGestureCommittedEventProvider() { return m_gestureCommitted; }

    // The product's own skins folder (empty: none). Only a skin file that lies inside it is
    // trusted: its scripts may run commands and use files. Skins from anywhere else, and skins
    // loaded from markup, run without. Main thread, between loads.
    void SetTrustedSkinsFolder(const char* folder) { m_trustedSkinsFolder = folder != nullptr ? folder : ""; }
    // The folders besides a skin's own whose files it may name (the product's and the user's
    // skins folders). Main thread, between loads.
    void SetSharedSkinFolders(std::vector<std::string> folders) { m_parser.SetSharedSkinFolders(std::move(folders)); }
    // The file lies inside the trusted skins folder (links resolved, never outside it).
    [[nodiscard]] bool IsTrustedSkinFile(const char* path) const;
    // The file rule of a skin loaded from the source (a file or markup): trusted only for a file
    // inside the trusted skins folder; the file's folder as its own (none for markup); the shared
    // and the trusted skins folders as the folders that hold skins.
    [[nodiscard]] Graphics::CSkinFileAccess MakeFileAccess(const char* source, bool isFile) const;

    [[nodiscard]] CSkinParser& GetParser() { return m_parser; }
    [[nodiscard]] CSkinUIFactory& GetUIFactory() { return m_uiFactory; }
    [[nodiscard]] GUI::CResourcesManagerProxy& GetResources() { return m_resources; }
    [[nodiscard]] const System::CThreadedTimer& GetThreadedTimer() const { return m_threadedTimer; }
    [[nodiscard]] System::CTimerSerializer& GetTimerSerializer() { return m_timerSerializer; }
    [[nodiscard]] System::CThreadInvokerSerializer& GetThreadInvokerSerializer() { return m_invokerSerializer; }
    // Started: the skin data is loaded, the model enabled and the timers running while the
    // window is on screen.
    [[nodiscard]] bool IsStarted() const { return m_skinData.IsLoaded(); }
    [[nodiscard]] bool AreTimersRunning() const { return m_timerSerializer.IsEnabled(); }

private:
    // The adapter's events with the skin's handling of open, close and owner-window changes.
    class CSkinEventsTarget : public GUI::CWidgetEventsTarget {
    public:
        explicit CSkinEventsTarget(CGUISkinWidget& owner);
        bool OnCreate(const GUI::IWindowCreateEvent& event) override;
        void OnDestroy(const GUI::IEvent& event) override;
        void OnWindowChanged(const GUI::IEvent& event) override;

    private:
        CGUISkinWidget& m_owner;
    };

    // A copy of the text; null gives an empty text.
    static std::string Text(const char* text);
    bool LoadSkin(const char* source, CModelState* state, bool isFile, bool start, double zoom);
    void PublishHostObjects();
    // Counts the errors, shows and/or writes the report, clears the log; answers whether no error
    // was logged.
    bool ReportMessages(const char* skinPath);
    void ReleaseLoadResources();
    // What a failed load and an unload leave: timers off, queue dropped, skin data cleared.
    void DropSkin();
    void StartSkin();
    void StopSkin();
    void EnableModel();
    void AttachModelCommands();
    void DetachModelCommands();
    // Priorities 1 ("normal") and 2 ("high"); every other value uses the GUI run loop.
    static bool UsesThreadedTimer(int priority) { return priority == 1 || priority == 2; }
    void UseTimerBaseFor(int priority);
    // The skin's timers follow whether the owner window is on screen.
    void FollowOwnerWindow();
    void StopFollowingWindow();
    void OnOnScreenChanged();
    [[nodiscard]] bool IsOwnerWindowOnScreen() const;
    void SetTimersRunning(bool running);
    // Owner window alpha: remembered, then the skin's opacity applied.
    void TakeOverWindowAlpha();
    void ApplyOpacityToWindow();
    void RestoreWindowAlpha();

    void OnModelValueChanged();
    void FireModelChanged() { m_modelChanged.Notify(); }
    void OnModelStateChanged() { m_pendingChangeCount.fetch_add(1); }
    void OnGestureBegin() { m_pendingChangeCount.store(0); }
    void OnGestureEnd();
    // The skin's scripts took more than half of the thread: its timers stop (CAppEngineTimer) and
    // the report says so, shown from the queue rather than inside the run.
    void OnScriptShareExceeded();
    void ReportScriptShare();

    CSkinEventsTarget m_eventsTarget{*this};
    GUI::CResourcesManagerProxy m_resources;
    CoreUtilities::CMemMessageLog m_log;
    Core::TCommand<CGUISkinWidget> m_modelChangedRelay{this, &CGUISkinWidget::OnModelValueChanged};
    Core::TCommand<CGUISkinWidget> m_changeCounting{this, &CGUISkinWidget::OnModelStateChanged};
    Core::TCommand<CGUISkinWidget> m_changeCountReset{this, &CGUISkinWidget::OnGestureBegin};
    Core::TCommand<CGUISkinWidget> m_gestureEnd{this, &CGUISkinWidget::OnGestureEnd};
    Core::TCommand<CGUISkinWidget> m_scriptShareListener{this, &CGUISkinWidget::OnScriptShareExceeded};
    Core::TCommand<CGUISkinWidget> m_onScreenListener{this, &CGUISkinWidget::OnOnScreenChanged};
    GUI::Native::CNativeWindow* m_followedWindow = nullptr;
    std::atomic<uint32_t> m_pendingChangeCount{0};
    SSkinSettings m_settings;
    Core::CEventProvider m_modelChanged;
    Core::CEventProvider m_opacityChanged;
    // Before the threaded timer, which posts its ticks to it.
    System::CThreadInvokerSerializer m_invokerSerializer;
    System::CThreadedTimer m_threadedTimer;
    System::CTimerSerializer m_timerSerializer;
    CGUISkinData m_skinData;
    CSkinParser m_parser;
    CSkinUIFactory m_uiFactory;
    std::string m_preParsedPath;
    std::string m_loadedSource;
    bool m_loadedFromFile = false;
    // A skin was built and not dropped since: only then does StartSkin start anything.
    bool m_hasSkin = false;
    std::string m_trustedSkinsFolder;
    double m_loadedZoom = 0.0;
    float m_savedWindowAlpha = 1.0f;
    double m_opacity = 1.0;
    bool m_modelCommandsAttached = false;
    Serialization::IHistoryManager* m_historyTarget = nullptr;
    Core::CEventProvider m_gestureCommitted;
};

} // namespace Vesk::AppEngine
