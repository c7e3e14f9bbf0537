#pragma once
// The HTTP client module's interface: one GET at a time per call, over plain HTTP or TLS, with
// the response streamed to the caller's events. The module holds the HTTP and TLS libraries, so
// that only the first load-URL request loads them.

#include <cstddef>
#include <cstdint>

namespace Vesk::AppEngine {

// One response's header fields, in the order received. Valid during the call that hands them.
class IHttpHeaders {
public:
    [[nodiscard]] virtual int GetCount() const = 0;
    [[nodiscard]] virtual const char* GetName(int index) const = 0;
    [[nodiscard]] virtual const char* GetValue(int index) const = 0;
    // The first value of the field with that name (case-insensitive), null when there is none.
    [[nodiscard]] virtual const char* Find(const char* name) const = 0;

protected:
    ~IHttpHeaders() = default;
};

// What a GET reports, on the thread that runs it; each answers whether to go on.
class IHttpGetEvents {
public:
    virtual bool OnResponse(int status, const IHttpHeaders& headers) = 0;
    virtual bool OnContent(const char* data, std::size_t length) = 0;
    virtual bool OnProgress(std::uint64_t done, std::uint64_t total) = 0;

protected:
    ~IHttpGetEvents() = default;
};

// One GET: base is "scheme://host[:port]", target the path and query. Redirections are never
// followed (the caller checks them); the server's certificate is always verified, against the
// file caFile and the folder caFolder (empty: none).
struct SHttpGetRequest {
    const char* base = "";
    const char* target = "/";
    const char* userAgent = "";
    std::int64_t connectTimeoutMicroseconds = 0;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    bool ipv4Only = false;
    const char* caFile = "";
    const char* caFolder = "";
};

enum class EHttpGetResult {
    kCompleted,        // a whole response came (whatever its status)
    kConnectionFailed, // no connection was made
    kFailed,           // anything else: an event said stop, TLS, a read, a malformed base
};

// The module's entry: the client library, set up by the module's first entry call and kept until
// the process ends. Any thread.
class IHttpGetLibrary {
public:
    virtual EHttpGetResult Get(const SHttpGetRequest& request, IHttpGetEvents& events) = 0;
    // Releases what the TLS library keeps for the calling thread; a request thread calls it last.
    virtual void EndThread() = 0;

protected:
    ~IHttpGetLibrary() = default;
};

// The module's only export: extern "C" IHttpGetLibrary* <kHttpGetEntry>(int interfaceVersion),
// null for a version it does not speak.
inline constexpr const char* kHttpGetEntry = "LumbraHttpGetLibrary";
inline constexpr int kHttpGetInterfaceVersion = 1;
inline constexpr const char* kHttpGetModuleName = "liblumbra_httpget.so";

} // namespace Vesk::AppEngine
