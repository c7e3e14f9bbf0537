// The request of the load-URL action: one GET with cpp-httplib over OpenSSL, redirections followed
// here (so that their number and direction are checked), the body streamed into the request state
// and the response file, and every result handed to the model's thread.
#include <fcntl.h>
#include <httplib.h>
#include <openssl/crypto.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/appengine/actions/CLoadURLAction.h"
#include "framework/appengine/actions/LoadURLTarget.h"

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

// The body file, opened for writing without following a link in its last component; files are
// made 0644.
class CBodyFile {
public:
    explicit CBodyFile(const std::string& path)
    {
        if (path.empty())
            return;
        m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd >= 0)
            (void)::fchmod(m_fd, 0644);
    }
    ~CBodyFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CBodyFile(const CBodyFile&) = delete;
    CBodyFile& operator=(const CBodyFile&) = delete;

    void Write(const char* data, std::size_t length)
    {
        while (m_fd >= 0 && length > 0) {
            const ssize_t written = ::write(m_fd, data, length);
            if (written <= 0)
                return;
            data += written;
            length -= static_cast<std::size_t>(written);
        }
    }

private:
    int m_fd = -1;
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
    const bool wantsBody = m_body != nullptr;
    const bool wantsProgress = m_progress != nullptr || m_maxProgress != nullptr;
    const bool wantsHeaders = m_headers != nullptr;
    CBodyFile file(bodyFilePath);
    httplib::Headers headers{{"User-Agent", "Vesk-HttpClient"}};

    bool gotResponse = false;
    std::string location;
    for (int redirects = 0;; ++redirects) {
        httplib::Client client(current.base);
        client.set_follow_location(false);
        client.set_connection_timeout(m_settings.connectTimeoutSeconds, 0);
        client.set_read_timeout(5, 0);
        client.set_write_timeout(5, 0);
        if (!m_settings.enableIPv6)
            client.set_address_family(AF_INET);
        client.enable_server_certificate_verification(true);
        if (m_trustedBundle.empty())
            client.set_ca_cert_path(kCACertificates, kCACertificatesFolder);
        else
            client.set_ca_cert_path(m_trustedBundle);

        bool redirecting = false;
        std::string next;
        std::uint64_t received = 0;
        bool tooLarge = false;
        auto onResponse = [&](const httplib::Response& response) {
            if (!ShouldGoOn())
                return false;
            if (m_settings.followRedirects && IsRedirection(response.status) && response.has_header("Location")) {
                redirecting = true;
                next = response.get_header_value("Location");
                return true;
            }
            std::string text;
            for (const auto& [name, value] : response.headers)
                text += name + "=" + value + "\r\n";
            {
                std::lock_guard<System::CCriticalSection> const guard(m_lock);
                m_state.status = response.status;
                if (wantsHeaders)
                    m_state.headers = std::move(text);
            }
            RunOnModelThread(&CLoadURLAction::UpdateStatusAndHeaders, generation);
            return ShouldGoOn();
        };
        auto onContent = [&](const char* data, std::size_t length) {
            if (!ShouldGoOn())
                return false;
            received += length;
            if (received > m_settings.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            if (redirecting)
                return true;
            if (wantsBody) {
                std::lock_guard<System::CCriticalSection> const guard(m_lock);
                m_state.body.append(data, length);
            }
            file.Write(data, length);
            if (wantsBody)
                RequestFlush(generation);
            return ShouldGoOn();
        };
        auto onProgress = [&](std::uint64_t done, std::uint64_t total) {
            if (!ShouldGoOn())
                return false;
            if (total > m_settings.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            if (redirecting)
                return true;
            {
                std::lock_guard<System::CCriticalSection> const guard(m_lock);
                m_state.received = done;
                m_state.total = total;
            }
            if (wantsProgress)
                RequestFlush(generation);
            return ShouldGoOn();
        };
        const httplib::Result result = client.Get(current.target, headers, onResponse, onContent, onProgress);
        if (!result || tooLarge || !ShouldGoOn())
            break;
        if (!redirecting) {
            gotResponse = true;
            break;
        }
        // Redirections are followed a few times, and never from https back to plain http.
        SLoadURLTarget redirected;
        if (redirects + 1 > kMaxRedirects || ParseLoadURL(RedirectTarget(current, next), redirected) != ELoadURLParse::kOk ||
            (current.scheme == "https" && redirected.scheme != "https"))
            break;
        current = redirected;
        location = redirected.url;
    }

    {
        std::lock_guard<System::CCriticalSection> const guard(m_lock);
        if (!gotResponse)
            m_state.status = 1;
        else if (m_finalUrl != nullptr)
            m_state.finalUrl = location;
    }
    RunOnModelThread(&CLoadURLAction::Complete, generation);
    if (m_threadedNow)
        OPENSSL_thread_stop();
}

} // namespace Vesk::AppEngine::ModelActions
