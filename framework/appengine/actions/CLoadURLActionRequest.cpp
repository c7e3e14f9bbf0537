// The request of the load-URL action: one GET through the HTTP client module (loaded by the first
// request), redirections followed here (so that their number and direction are checked), the body
// streamed into the request state and the response file, and every result handed to the model's
// thread.
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/appengine/actions/CLoadURLAction.h"
#include "framework/appengine/actions/LoadURLTarget.h"
#include "framework/appengine/httpget/HttpGetModule.h"

namespace Vesk::AppEngine::ModelActions {

// Runs one step of the action for one request generation.
class CLoadURLAction::CStepCommand : public Core::ICommand {
public:
    CStepCommand(CLoadURLAction& action, Step step, std::uint64_t generation)
        : m_action(action), m_step(step), m_generation(generation)
    {
    }
    void Execute() override { (m_action.*m_step)(m_generation); }

private:
    CLoadURLAction& m_action;
    Step m_step;
    std::uint64_t m_generation;
};

namespace {

// The body file: the body goes into a new temporary file beside the target (created, never
// opened through a link, made 0644), which replaces the target only when Commit is called; a file
// not committed is removed, so that a request that fails leaves the target as it was.
class CBodyFile {
public:
    explicit CBodyFile(const std::string& path) : m_target(path)
    {
        if (path.empty())
            return;
        m_temporary = path.substr(0, path.rfind('/') + 1) + ".download-XXXXXX";
        m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_temporary.clear();
        else
            (void)::fchmod(m_fd, 0644);
    }
    ~CBodyFile() { Discard(); }
    CBodyFile(const CBodyFile&) = delete;
    CBodyFile& operator=(const CBodyFile&) = delete;

    void Write(const char* data, std::size_t length)
    {
        while (m_fd >= 0 && !m_failed && length > 0) {
            const ssize_t written = ::write(m_fd, data, length);
            if (written <= 0) {
                m_failed = true;
                return;
            }
            data += written;
            length -= static_cast<std::size_t>(written);
        }
    }
    // Moves the whole body into place (replacing a link there, never following it). Nothing
    // replaces the target after a failed write.
    void Commit()
    {
        if (m_fd < 0)
            return;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (closed && !m_failed && ::rename(m_temporary.c_str(), m_target.c_str()) == 0)
            m_temporary.clear();
        Discard();
    }

private:
    void Discard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_temporary.empty())
            (void)::unlink(m_temporary.c_str());
        m_temporary.clear();
    }

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_failed = false;
};

bool IsRedirection(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a redirection leads: an absolute URL, one without scheme ("//host/..."), an absolute path
// or a path relative to the current target's folder.
std::string RedirectTarget(const SLoadURLTarget& from, const std::string& location)
{
    if (location.rfind("http://", 0) == 0 || location.rfind("https://", 0) == 0)
        return location;
    if (location.rfind("//", 0) == 0)
        return from.scheme + ":" + location;
    if (location.rfind('/', 0) == 0)
        return from.base + location;
    const std::string path = from.target.substr(0, from.target.find('?'));
    return from.base + path.substr(0, path.rfind('/') + 1) + location;
}

} // namespace

void CLoadURLAction::RunOnModelThread(Step step, std::uint64_t generation)
{
    if (!m_threadedNow) {
        (this->*step)(generation);
        return;
    }
    auto* command = new CStepCommand(*this, step, generation);
    if (!m_invoker->Post(command, true))
        delete command;
}

void CLoadURLAction::RequestFlush(std::uint64_t generation)
{
    if (!m_threadedNow) {
        Flush(generation);
        return;
    }
    bool armed = false;
    {
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        armed = m_state.flushArmed;
        m_state.flushArmed = false;
    }
    if (armed)
        RunOnModelThread(&CLoadURLAction::Flush, generation);
}

void CLoadURLAction::StartRequest(std::uint64_t generation)
{
    m_threadedNow = m_settings.threaded && m_invoker != nullptr;
    if (!m_threadedNow) {
        ThreadExecute(generation);
        return;
    }
    m_thread =
        std::make_unique<System::CCommandThread>(new CStepCommand(*this, &CLoadURLAction::ThreadExecute, generation), true, true);
}

// One request of the action on its thread: each GET of it (the first and every redirection),
// with the three events of the client. Every event first checks the running flag.
class CLoadURLAction::CRequestRun : private IHttpGetEvents {
public:
    enum class EOutcome { kResponse, kRedirection, kFailed };

    CRequestRun(CLoadURLAction& action, std::uint64_t generation, const std::string& bodyFilePath)
        : m_action(action), m_generation(generation), m_file(bodyFilePath), m_wantsBody(action.m_body != nullptr),
          m_wantsHeaders(action.m_headers != nullptr),
          m_wantsProgress(action.m_progress != nullptr || action.m_maxProgress != nullptr)
    {
    }

    // The request delivered a whole response: its body replaces the response file.
    void CommitBody() { m_file.Commit(); }

    // GETs the target; on a redirection to follow, location receives the Location header.
    EOutcome Fetch(IHttpGetLibrary& client, const SLoadURLTarget& target, std::string& location)
    {
        // The connection is tried in slices of at most a second until the action's time-out, so
        // that stopping the request (a restart, a cancel, an unload: the model's thread waits for
        // this thread) never waits long for a server that does not answer. A refusal ends at once.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(m_action.m_settings.connectTimeoutSeconds);
        for (;;) {
            const Clock::time_point sliceStart = Clock::now();
            const auto slice = std::min<Clock::duration>(kConnectSlice, std::max<Clock::duration>(deadline - sliceStart, {}));
            const SHttpGetRequest request = MakeRequest(target, std::chrono::duration_cast<std::chrono::microseconds>(slice));
            m_redirecting = false;
            m_received = 0;
            m_tooLarge = false;
            const EHttpGetResult result = client.Get(request, *this);
            const bool sliceRanOut = Clock::now() - sliceStart >= slice;
            if (result == EHttpGetResult::kConnectionFailed && sliceRanOut && Clock::now() < deadline && m_action.ShouldGoOn())
                continue;
            if (result != EHttpGetResult::kCompleted || m_tooLarge || !m_action.ShouldGoOn())
                return EOutcome::kFailed;
            location = m_location;
            return m_redirecting ? EOutcome::kRedirection : EOutcome::kResponse;
        }
    }

private:
    static constexpr std::chrono::seconds kConnectSlice{1};

    // The target's GET: the server's certificate checked against the system's trust store or the
    // action's own bundle, redirections left to Fetch's caller.
    SHttpGetRequest MakeRequest(const SLoadURLTarget& target, std::chrono::microseconds connectTimeout) const
    {
        SHttpGetRequest request;
        request.base = target.base.c_str();
        request.target = target.target.c_str();
        request.userAgent = "Vesk-HttpClient";
        request.connectTimeoutMicroseconds = connectTimeout.count();
        request.readTimeoutSeconds = 5;
        request.writeTimeoutSeconds = 5;
        request.ipv4Only = !m_action.m_settings.enableIPv6;
        const bool ownBundle = !m_action.m_trustedBundle.empty();
        request.caFile = ownBundle ? m_action.m_trustedBundle.c_str() : kCACertificates;
        request.caFolder = ownBundle ? "" : kCACertificatesFolder;
        return request;
    }

    bool OnResponse(int status, const IHttpHeaders& headers) override
    {
        if (!m_action.ShouldGoOn())
            return false;
        const char* redirection = headers.Find("Location");
        if (m_action.m_settings.followRedirects && IsRedirection(status) && redirection != nullptr) {
            m_redirecting = true;
            m_location = redirection;
            return true;
        }
        std::string text;
        for (int i = 0; i < headers.GetCount(); ++i)
            text += std::string(headers.GetName(i)) + "=" + headers.GetValue(i) + "\r\n";
        {
            std::lock_guard<System::CCriticalSection> const guard(m_action.m_lock);
            m_action.m_state.status = status;
            if (m_wantsHeaders)
                m_action.m_state.headers = std::move(text);
        }
        m_action.RunOnModelThread(&CLoadURLAction::UpdateStatusAndHeaders, m_generation);
        return m_action.ShouldGoOn();
    }

    bool OnContent(const char* data, std::size_t length) override
    {
        if (!m_action.ShouldGoOn())
            return false;
        m_received += length;
        if (m_received > m_action.m_settings.maxBodyBytes) {
            m_tooLarge = true;
            return false;
        }
        if (m_redirecting)
            return true;
        if (m_wantsBody) {
            std::lock_guard<System::CCriticalSection> const guard(m_action.m_lock);
            m_action.m_state.body.append(data, length);
        }
        m_file.Write(data, length);
        if (m_wantsBody)
            m_action.RequestFlush(m_generation);
        return m_action.ShouldGoOn();
    }

    bool OnProgress(std::uint64_t done, std::uint64_t total) override
    {
        if (!m_action.ShouldGoOn())
            return false;
        if (total > m_action.m_settings.maxBodyBytes) {
            m_tooLarge = true;
            return false;
        }
        if (m_redirecting)
            return true;
        {
            std::lock_guard<System::CCriticalSection> const guard(m_action.m_lock);
            m_action.m_state.received = done;
            m_action.m_state.total = total;
        }
        if (m_wantsProgress)
            m_action.RequestFlush(m_generation);
        return m_action.ShouldGoOn();
    }

    CLoadURLAction& m_action;
    std::uint64_t m_generation;
    CBodyFile m_file;
    bool m_wantsBody;
    bool m_wantsHeaders;
    bool m_wantsProgress;
    bool m_redirecting = false;
    std::string m_location;
    std::uint64_t m_received = 0;
    bool m_tooLarge = false;
};

void CLoadURLAction::ThreadExecute(std::uint64_t generation)
{
    SLoadURLTarget current;
    std::string bodyFilePath;
    {
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        current.url = m_state.url;
        current.base = m_state.base;
        current.target = m_state.target;
        bodyFilePath = m_state.bodyFilePath;
    }
    current.scheme = current.base.substr(0, current.base.find(':'));
    CRequestRun run(*this, generation, bodyFilePath);
    bool gotResponse = false;
    std::string finalUrl;
    // Without the HTTP client module the request fails as one that reached no server.
    std::string unloaded;
    IHttpGetLibrary* client = LoadHttpGetLibrary(unloaded);
    for (int redirects = 0; client != nullptr; ++redirects) {
        std::string location;
        const CRequestRun::EOutcome outcome = run.Fetch(*client, current, location);
        if (outcome != CRequestRun::EOutcome::kRedirection) {
            gotResponse = outcome == CRequestRun::EOutcome::kResponse;
            break;
        }
        // Redirections are followed a few times, and never from https back to plain http.
        SLoadURLTarget redirected;
        if (redirects + 1 > kMaxRedirects || ParseLoadURL(RedirectTarget(current, location), redirected) != ELoadURLParse::kOk ||
            (current.scheme == "https" && redirected.scheme != "https"))
            break;
        current = redirected;
        finalUrl = redirected.url;
    }
    if (gotResponse)
        run.CommitBody();
    {
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        if (!gotResponse)
            m_state.status = 1;
        else if (m_finalUrl != nullptr)
            m_state.finalUrl = finalUrl;
    }
    RunOnModelThread(&CLoadURLAction::Complete, generation);
    if (m_threadedNow && client != nullptr)
        client->EndThread();
}

} // namespace Vesk::AppEngine::ModelActions
