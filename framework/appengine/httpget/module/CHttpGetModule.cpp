// The HTTP client module: cpp-httplib's client over OpenSSL behind IHttpGetLibrary. Nothing is
// thrown across the module's boundary: whatever the client throws fails the GET.
#include <sys/socket.h>

#include <chrono>
#include <httplib.h>
#include <openssl/crypto.h>

#include "framework/appengine/httpget/IHttpGetLibrary.h"

namespace Vesk::AppEngine {

namespace {

// Gives index access to the client's header map for the length of one OnResponse call. It copies
// no text: both members point into the response, which must outlive this object.
class CResponseHeaders : public IHttpHeaders {
public:
    explicit CResponseHeaders(const httplib::Response& response) : m_response(response)
    {
        // The map has no positions, so pointers to its entries stand in for them. A field sent
        // twice, such as two Set-Cookie lines, takes two places.
        m_fields.reserve(response.headers.size());
        for (const auto& field : response.headers)
            m_fields.push_back(&field);
    }
    int GetCount() const override { return static_cast<int>(m_fields.size()); }
    // The index is not checked: it must be at least 0 and below GetCount().
    const char* GetName(int index) const override { return m_fields[static_cast<std::size_t>(index)]->first.c_str(); }
    const char* GetValue(int index) const override { return m_fields[static_cast<std::size_t>(index)]->second.c_str(); }
    const char* Find(const char* name) const override
    {
        const auto found = m_response.headers.find(name);
        return found != m_response.headers.end() ? found->second.c_str() : nullptr;
    }

private:
    const httplib::Response& m_response;
    std::vector<const httplib::Headers::value_type*> m_fields;
};

class CHttpGetLibrary : public IHttpGetLibrary {
public:
    EHttpGetResult Get(const SHttpGetRequest& request, IHttpGetEvents& events) override
    {
        try {
            httplib::Client client(request.base);
            Configure(client, request);
            // The three lambdas run inside this call, on the calling thread, so capturing events
            // by reference is enough. A false from one of them cancels the transfer, which ends
            // below as kFailed.
            const httplib::Result result = client.Get(
                request.target, {{"User-Agent", request.userAgent}},
                [&events](const httplib::Response& response) {
                    return events.OnResponse(response.status, CResponseHeaders(response));
                },
                [&events](const char* data, std::size_t length) { return events.OnContent(data, length); },
                [&events](std::uint64_t done, std::uint64_t total) { return events.OnProgress(done, total); });
            // The result is true for whatever status came back: a 404 completes like a 200.
            if (result)
                return EHttpGetResult::kCompleted;
            return result.error() == httplib::Error::Connection ? EHttpGetResult::kConnectionFailed : EHttpGetResult::kFailed;
        } catch (...) {
            return EHttpGetResult::kFailed;
        }
    }

    // OpenSSL frees the state of the calling thread only, so one thread cannot do this for
    // another.
    void EndThread() override { OPENSSL_thread_stop(); }

private:
    static void Configure(httplib::Client& client, const SHttpGetRequest& request)
    {
        const std::chrono::microseconds connect(request.connectTimeoutMicroseconds);
        client.set_follow_location(false);
        // The client takes whole seconds and the remaining microseconds apart: 2500000 becomes 2
        // and 500000.
        client.set_connection_timeout(std::chrono::duration_cast<std::chrono::seconds>(connect).count(),
                                      (connect % std::chrono::seconds(1)).count());
        client.set_read_timeout(request.readTimeoutSeconds, 0);
        client.set_write_timeout(request.writeTimeoutSeconds, 0);
        if (request.ipv4Only)
            client.set_address_family(AF_INET);
        client.enable_server_certificate_verification(true);
        client.set_ca_cert_path(request.caFile, request.caFolder);
    }
};

} // namespace

} // namespace Vesk::AppEngine

extern "C" __attribute__((visibility("default"))) Vesk::AppEngine::IHttpGetLibrary* LumbraHttpGetLibrary(int interfaceVersion)
{
    // One object can serve all threads because it has no data; each Get makes its own client.
    static Vesk::AppEngine::CHttpGetLibrary library;
    // The version is compared before the pointer is handed out, since calling virtual methods
    // through a differing interface would be undefined.
    return interfaceVersion == Vesk::AppEngine::kHttpGetInterfaceVersion ? &library : nullptr;
}
