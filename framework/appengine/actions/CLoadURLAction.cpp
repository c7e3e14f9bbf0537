/*
 * Requests a URL and writes the response into model strings and parameters, using a worker thread
 * when there is one. Execute opens an undo step, captures the outputs, numbers the request and
 * fills m_state; UpdateStatusAndHeaders, Flush and Complete copy from m_state under m_lock and
 * then write to the model. These three drop a call whose number is no longer current. An open
 * request ends in Complete, StopRunningRequest or Disconnect, which release the captures and close
 * the undo step. Clearing m_running asks the request to stop.
 */
#include "framework/appengine/actions/CLoadURLAction.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utf8.h>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/LoadURLTarget.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::AppEngine::ModelActions {

using ActionAttributes::ReadText;

namespace {

// Whole seconds, saturated to a day (NaN and negative times give 0).
int WholeSeconds(double seconds)
{
    // Written as !(x > 0) because a comparison with NaN is false, so NaN lands here too.
    if (!(seconds > 0.0))
        return 0;
    // The bound is tested before the cast, since converting a double too large for int is
    // undefined. The fraction is cut: 2.9 gives 2 and 0.4 gives 0.
    return seconds >= 86400.0 ? 86400 : static_cast<int>(seconds);
}

// An absent, negative or NaN limit gives kMaxBodyBytes, so the attribute can lower the limit but
// never raise it; 0 stays 0.
std::uint64_t BodyLimit(const Containers::IConstNamedAttributes& attributes)
{
    const double asked = Containers::GetAttributeDouble(attributes, "max_body_bytes", -1.0);
    if (!(asked >= 0.0) || asked >= static_cast<double>(CLoadURLAction::kMaxBodyBytes))
        return CLoadURLAction::kMaxBodyBytes;
    return static_cast<std::uint64_t>(asked);
}

// Records in captured whether the capture was begun here. An object that is already capturing
// gives false, so ReleaseIfCaptured leaves that capture to whoever began it.
void CaptureUnlessCaptured(Core::ICapture* object, bool& captured)
{
    captured = object != nullptr && !object->IsCapturing();
    if (captured)
        object->BeginCapture();
}

void ReleaseIfCaptured(Core::ICapture* object, bool& captured)
{
    if (captured && object != nullptr)
        object->EndCapture();
    captured = false;
}

} // namespace

CLoadURLAction::CLoadURLAction(const Containers::IConstNamedAttributes& attributes)
    : m_urlId(ReadText(attributes, "url_string_id")), m_bodyId(ReadText(attributes, "response_body_string_id")),
      m_headersId(ReadText(attributes, "response_headers_string_id")),
      m_finalUrlId(ReadText(attributes, "response_url_string_id")), m_statusId(ReadText(attributes, "response_status_param_id")),
      m_filePathId(ReadText(attributes, "response_file_path_id")), m_cancelId(ReadText(attributes, "cancel_event_id")),
      m_progressId(ReadText(attributes, "progress_param_id")), m_maxProgressId(ReadText(attributes, "max_progress_param_id"))
{
    m_settings.threaded = !Containers::IsAttributeFalse(attributes, "threaded");
    m_settings.trackUndo = !Containers::IsAttributeFalse(attributes, "track_undo");
    m_settings.followRedirects = !Containers::IsAttributeFalse(attributes, "follow_redirects");
    m_settings.enableIPv6 = Containers::IsAttributeTrue(attributes, "enable_ipv6");
    m_settings.connectTimeoutSeconds = WholeSeconds(Containers::GetAttributeFloat(attributes, "timeout_seconds", 300.0f));
    m_settings.maxBodyBytes = BodyLimit(attributes);
    ActionAttributes::ReadRootPaths(attributes, m_roots);
}

// With m_url null, only a worker thread could still need ending; it is joined because it must not
// outlive the object.
CLoadURLAction::~CLoadURLAction()
{
    if (m_url != nullptr)
        Disconnect();
    m_running.store(false, std::memory_order_release);
    if (m_thread)
        m_thread->Join();
}

// Null when not threaded, matching NotifyDoneWhenThreaded, which then raises nothing.
Core::IEventProvider* CLoadURLAction::GetDoneEvent()
{
    return m_settings.threaded ? &m_done : nullptr;
}

bool CLoadURLAction::Connect(IAppModelConnect& model)
{
    m_fileAccess = model.GetFileAccess();
    // Without undo tracking both pointers stay null, which turns off the calls at the start and at
    // the end of a request together.
    if (m_settings.trackUndo) {
        m_beginUndo = FindQuietly<DataModel::Objects::IConstAction>(model, "gui.BeginCapture");
        m_endUndo = FindQuietly<DataModel::Objects::IConstAction>(model, "gui.EndCapture");
    }
    if (m_settings.threaded && model.GetThreadInvoker() != nullptr)
        m_invoker = std::make_unique<System::CCancellableThreadInvoker>(model.GetThreadInvoker());
    const bool url = ConnectId(model, m_urlId, "string", m_url);
    (void)ConnectId(model, m_bodyId, "string", m_body);
    (void)ConnectId(model, m_headersId, "string", m_headers);
    (void)ConnectId(model, m_finalUrlId, "string", m_finalUrl);
    (void)ConnectId(model, m_statusId, "param", m_status);
    if (ConnectId(model, m_cancelId, "event", m_cancelEvent) && m_cancelEvent != nullptr)
        m_cancelEvent->AddListenerRef(m_cancelCommand);
    (void)ConnectId(model, m_filePathId, "string", m_filePath);
    (void)ConnectId(model, m_progressId, "param", m_progress);
    (void)ConnectId(model, m_maxProgressId, "param", m_maxProgress);
    // Only the URL decides the result; the other ids are optional, and outputs that were not found
    // are skipped when writing.
    return url && m_url != nullptr;
}

void CLoadURLAction::Disconnect()
{
    // The worker is stopped and joined first, so it has ended before the invoker and the model
    // pointers go.
    m_running.store(false, std::memory_order_release);
    if (m_thread) {
        m_thread->Join();
        m_thread.reset();
    }
    if (m_invoker)
        m_invoker->SetEnabled(false);
    // Updates not yet delivered are dropped, but what the request holds is given back.
    if (m_open) {
        m_open = false;
        // Needs the output pointers and m_endUndo, so it must come before they are cleared below.
        ReleaseOutputs();
        EndUndoStep();
    }
    m_url = nullptr;
    m_body = m_headers = m_finalUrl = nullptr;
    m_status = m_progress = m_maxProgress = nullptr;
    m_filePath = nullptr;
    m_beginUndo = m_endUndo = nullptr;
    m_invoker.reset();
    if (m_cancelEvent != nullptr)
        m_cancelEvent->RemoveListenerRef(m_cancelCommand);
    m_cancelEvent = nullptr;
}

void CLoadURLAction::NotifyDoneWhenThreaded()
{
    if (m_settings.threaded)
        m_done.Notify();
}

bool CLoadURLAction::IsCurrent(std::uint64_t generation) const
{
    // m_open rejects calls that arrive after the request ended; the number rejects those of an
    // older request while a newer one is open. If request 4 was replaced by 5, a queued
    // Complete(4) returns at once.
    return m_open && generation == m_generation.load(std::memory_order_acquire);
}

void CLoadURLAction::StopRunningRequest()
{
    m_running.store(false, std::memory_order_release);
    if (m_thread) {
        m_thread->Join();
        m_thread.reset();
    }
    // The abandoned request's own completion may still be queued; it finds itself stale, so its
    // end is settled here.
    m_open = false;
    ReleaseOutputs();
    EndUndoStep();
    // The abandoned request signals its end here, because its own Complete will return early.
    NotifyDoneWhenThreaded();
}

// Pairs each output with its own flag in one place, so capture and release cover the same objects;
// a new output belongs in this list.
template <class Visit>
void CLoadURLAction::ForEachOutput(Visit visit)
{
    visit(m_body, m_captured.body);
    visit(m_finalUrl, m_captured.finalUrl);
    visit(m_headers, m_captured.headers);
    visit(m_status, m_captured.status);
    visit(m_progress, m_captured.progress);
    visit(m_maxProgress, m_captured.maxProgress);
}

void CLoadURLAction::CaptureOutputs()
{
    ForEachOutput(CaptureUnlessCaptured);
}

void CLoadURLAction::ReleaseOutputs()
{
    ForEachOutput(ReleaseIfCaptured);
}

void CLoadURLAction::EndUndoStep()
{
    if (m_endUndo != nullptr)
        m_endUndo->Execute();
}

// An empty result means no file: either none was asked for or the confinement check refused it.
// The roots are applied first, so the check judges the resolved path.
std::string CLoadURLAction::ResponseFilePath() const
{
    std::string path = ActionAttributes::ReadString(m_filePath, "");
    if (path.empty())
        return path;
    Core::CCharString resolved(path.c_str());
    (void)m_roots.ResolvePath(resolved, false, -1);
    path = resolved.GetString();
    return ActionAttributes::ConfineFile(m_fileAccess, &m_roots, Graphics::ESkinFileUse::kWrite, path, path) ? path
                                                                                                             : std::string();
}

void CLoadURLAction::Execute()
{
    if (m_url == nullptr) {
        // The early exits still signal the done event, and they come before the undo step and the
        // captures, so nothing is left to close.
        NotifyDoneWhenThreaded();
        return;
    }
    if (m_open)
        StopRunningRequest();
    const std::string text = ActionAttributes::ReadString(m_url, "");
    if (text.empty()) {
        NotifyDoneWhenThreaded();
        return;
    }
    // Opened before the captures, so that they lie inside the undo step.
    if (m_beginUndo != nullptr)
        m_beginUndo->Execute();
    CaptureOutputs();
    m_open = true;
    // fetch_add returns the old value, so a counter at 4 becomes 5 and this request is number 5.
    const std::uint64_t generation = m_generation.fetch_add(1, std::memory_order_acq_rel) + 1;

    SLoadURLTarget target;
    const ELoadURLParse parsed = ParseLoadURL(text, target);
    {
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        m_state = SRequestState{};
        // When parsing leaves no URL, the text as given stands in for it, and so also for the
        // final URL below.
        m_state.url = target.url.empty() ? text : target.url;
        m_state.base = target.base;
        m_state.target = target.target;
        m_state.bodyFilePath = ResponseFilePath();
        // 1 marks a request that got no response; Complete tests for it.
        m_state.status = parsed == ELoadURLParse::kOk ? 0 : 1;
        m_state.finalUrl = m_state.url;
    }
    m_running.store(true, std::memory_order_release);
    if (parsed != ELoadURLParse::kOk) {
        // Nothing is requested; the request ends at once, as one that got no response.
        m_threadedNow = false;
        Complete(generation);
        return;
    }
    StartRequest(generation);
}

void CLoadURLAction::UpdateStatusAndHeaders(std::uint64_t generation)
{
    if (!IsCurrent(generation))
        return;
    std::int32_t status = 0;
    std::string headers;
    {
        // Only the copy is made under the lock; the model is written after it, so its listeners
        // never run with m_lock held.
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        status = m_state.status;
        headers = m_state.headers;
    }
    if (m_status != nullptr)
        m_status->SetValue(static_cast<double>(status));
    if (m_headers != nullptr)
        m_headers->SetValue(headers.c_str());
}

void CLoadURLAction::Flush(std::uint64_t generation)
{
    if (!IsCurrent(generation))
        return;
    std::string body;
    std::uint64_t received = 0;
    std::uint64_t total = 0;
    {
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        m_state.flushArmed = true;
        if (m_body != nullptr)
            body = m_state.body;
        received = m_state.received;
        total = m_state.total;
    }
    if (m_body != nullptr) {
        // The body so far may end in the middle of a character or not be UTF-8 at all. Invalid
        // sequences are replaced in a copy, and m_state.body stays as received.
        if (utf8::is_valid(body.begin(), body.end())) {
            m_body->SetValue(body.c_str());
        } else {
            std::string repaired;
            utf8::replace_invalid(body.begin(), body.end(), std::back_inserter(repaired));
            m_body->SetValue(repaired.c_str());
        }
    }
    // The total can be below what has arrived: 500 received with a total of 0 gives a maximum of
    // 500, with a total of 2000 it gives 2000. The maximum is written first, so progress is not
    // set against an older, smaller one.
    if (m_maxProgress != nullptr)
        m_maxProgress->SetValue(static_cast<double>(std::max(total, received)));
    if (m_progress != nullptr)
        m_progress->SetValue(static_cast<double>(received));
}

void CLoadURLAction::Complete(std::uint64_t generation)
{
    if (!IsCurrent(generation))
        return;
    // Waits for the worker to end, so Complete must not run on m_thread itself.
    if (m_thread) {
        m_thread->Join();
        m_thread.reset();
    }
    std::int32_t status = 0;
    std::string headers;
    std::string finalUrl;
    {
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        status = m_state.status;
        headers = m_state.headers;
        finalUrl = m_state.finalUrl.empty() ? m_state.url : m_state.finalUrl;
    }
    if (status == 1) {
        if (m_status != nullptr)
            m_status->SetValue(1.0);
        if (m_headers != nullptr)
            m_headers->SetValue(headers.c_str());
        // Must come before m_open is cleared, or IsCurrent would reject the flush.
        Flush(generation);
    }
    m_running.store(false, std::memory_order_release);
    if (m_finalUrl != nullptr)
        m_finalUrl->SetValue(finalUrl.c_str());
    m_open = false;
    ReleaseOutputs();
    NotifyDoneWhenThreaded();
    EndUndoStep();
}

// Only asks the request to stop. The captures and the undo step stay open until Complete,
// StopRunningRequest or Disconnect settles them.
void CLoadURLAction::Cancel()
{
    if (m_cancelEvent != nullptr)
        m_running.store(false, std::memory_order_release);
}

CLoadURLAction* CLoadURLActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes)
{
    // Without a URL id there is nothing to request, so no action is made and the caller must
    // expect null.
    if (ReadText(attributes, "url_string_id").empty()) {
        LogError("cannot create LoadURL action: url_string_id attribute is empty.");
        return nullptr;
    }
    return new CLoadURLAction(attributes);
}

} // namespace Vesk::AppEngine::ModelActions
