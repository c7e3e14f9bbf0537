#pragma once
// "LoadURL" (and "LoadUrl"): fetches the document a model string names with one GET over HTTP or
// HTTPS and publishes the response into model objects (body, headers, status, progress, final
// URL) and optionally into a file, where the skin's file rule lets it write
// (ActionAttributes::ConfineFile: a trusted skin's below the action's root folders, any other
// skin's inside its own write folder, whatever its roots say). The body goes into a temporary file
// beside the target, which replaces the target only once a whole response arrived; a request that
// fails leaves the target as it was. The request runs on a thread of its own by default; the
// results reach the model only on the model's thread, through a cancellable invoker.
//
// Threads: Execute, Connect, Disconnect, the cancel listener and every model update run on the
// model's thread. The request thread touches only the request state (under its lock) and the
// running flag (atomic). Each request has a generation number, carried by everything it posts,
// so that updates of an abandoned request never reach the next one.
//
// Safety: only the URL the string gives is fetched (http and https only); certificates and host
// names are verified against the system's trust store; at most kMaxRedirects redirections are
// followed, never from https to http; a body beyond the size limit ("max_body_bytes", at most
// kMaxBodyBytes) stops the request with status 1.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCancellableThreadInvoker.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::ModelActions {

class CLoadURLAction : public CBaseCustomAction {
public:
    static constexpr std::uint64_t kMaxBodyBytes = 64ull * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;
    // The trust store of the system (Debian's bundle of its CA certificates).
    static constexpr const char* kCACertificates = "/etc/ssl/certs/ca-certificates.crt";
    static constexpr const char* kCACertificatesFolder = "/etc/ssl/certs";

    // What the attributes fix for every request.
    struct SSettings {
        bool threaded = true;
        bool trackUndo = true;
        bool followRedirects = true;
        bool enableIPv6 = false;
        int connectTimeoutSeconds = 300;
        std::uint64_t maxBodyBytes = kMaxBodyBytes;
    };

    explicit CLoadURLAction(const Containers::IConstNamedAttributes& attributes);
    // Stops a running request and waits for its thread.
    ~CLoadURLAction() override;

    void Execute() override;
    // True when the URL string was found.
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;
    // The done event when threaded, else null.
    Core::IEventProvider* GetDoneEvent() override;

    [[nodiscard]] const SSettings& GetSettings() const { return m_settings; }
    // Trusts the certificates of this PEM bundle instead of the system's store (for tests and for
    // hosts that ship their own store; no skin attribute reaches it). Not while a request runs.
    void SetTrustedCertificates(const std::string& bundle) { m_trustedBundle = bundle; }
    [[nodiscard]] bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

private:
    // Shared with the request thread, under m_lock.
    struct SRequestState {
        std::string url;
        std::string base;
        std::string target;
        std::string bodyFilePath;
        std::int32_t status = -1;
        std::string headers;
        std::string body;
        std::string finalUrl;
        std::uint64_t received = 0;
        std::uint64_t total = 0;
        bool flushArmed = true;
    };
    // Which outputs a request captured itself (and so releases).
    struct SCaptured {
        bool body = false, finalUrl = false, headers = false, status = false, progress = false, maxProgress = false;
    };
    using Step = void (CLoadURLAction::*)(std::uint64_t generation);
    class CStepCommand;
    class CRequestRun;

    // Model thread (CLoadURLAction.cpp).
    void StopRunningRequest();
    // Visits each output object (null when not connected) with its captured flag, in the fixed
    // order body, final URL, headers, status, progress, maximum progress.
    template <class Visit>
    void ForEachOutput(Visit visit);
    void CaptureOutputs();
    void ReleaseOutputs();
    void EndUndoStep();
    [[nodiscard]] std::string ResponseFilePath() const;
    void StartRequest(std::uint64_t generation);
    void UpdateStatusAndHeaders(std::uint64_t generation);
    void Flush(std::uint64_t generation);
    void Complete(std::uint64_t generation);
    void Cancel();
    void NotifyDoneWhenThreaded();
    [[nodiscard]] bool IsCurrent(std::uint64_t generation) const;

    // Request thread, or the model thread when not threaded (CLoadURLActionRequest.cpp).
    void ThreadExecute(std::uint64_t generation);
    void RunOnModelThread(Step step, std::uint64_t generation);
    void RequestFlush(std::uint64_t generation);
    [[nodiscard]] bool ShouldGoOn() const { return m_running.load(std::memory_order_acquire); }

    SSettings m_settings;
    std::string m_trustedBundle;
    System::CRootPathList m_roots;
    Graphics::CSkinFileAccess m_fileAccess;
    std::string m_urlId, m_bodyId, m_headersId, m_finalUrlId, m_statusId, m_filePathId, m_cancelId, m_progressId, m_maxProgressId;

    DataModel::IConstCaptureString* m_url = nullptr;
    DataModel::ICaptureString* m_body = nullptr;
    DataModel::ICaptureString* m_headers = nullptr;
    DataModel::ICaptureString* m_finalUrl = nullptr;
    DataModel::ICaptureParam* m_status = nullptr;
    DataModel::IConstCaptureString* m_filePath = nullptr;
    Core::IEventProvider* m_cancelEvent = nullptr;
    DataModel::ICaptureParam* m_progress = nullptr;
    DataModel::ICaptureParam* m_maxProgress = nullptr;
    DataModel::Objects::IConstAction* m_beginUndo = nullptr;
    DataModel::Objects::IConstAction* m_endUndo = nullptr;

    mutable System::CCriticalSection m_lock;
    SRequestState m_state;
    std::atomic<bool> m_running{false};
    std::atomic<std::uint64_t> m_generation{0};
    // A request whose captures are held and whose completion has not run yet.
    bool m_open = false;
    SCaptured m_captured;
    bool m_threadedNow = false;
    std::unique_ptr<System::CCommandThread> m_thread;
    std::unique_ptr<System::CCancellableThreadInvoker> m_invoker;
    Core::CEventProvider m_done;
    Core::TCommand<CLoadURLAction> m_cancelCommand{this, &CLoadURLAction::Cancel};
};

// Refuses an element without "url_string_id" (logged to the factory's log).
class CLoadURLActionFactory : public CBaseCustomActionFactory {
public:
    [[nodiscard]] ICustomActionFactory* Clone() const override { return new CLoadURLActionFactory; }
    [[nodiscard]] CLoadURLAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;
};

} // namespace Vesk::AppEngine::ModelActions
