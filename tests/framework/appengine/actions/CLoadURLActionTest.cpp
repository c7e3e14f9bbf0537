// "LoadURL" against servers of the test on the loopback interface only: what a response publishes
// (status, headers, body, progress, final URL, file), failures that give status 1 (refused port,
// oversized body, untrusted certificate, a redirection from https to http, too many redirections,
// cancellation), the captures and undo step of every request, the restart of a running request,
// and the unthreaded form. Tests wait on conditions, never on time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/appengine/actions/CLoadURLAction.h"
#include "framework/datamodel/objects/CAction.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/appengine/SCustomActionFixture.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Testing::SCustomActionFixture;

// A self-signed certificate for 127.0.0.1 (P-256), written as PEM files into the folder.
struct SSelfSignedCertificate {
    // Both paths are set before the body opens them for writing. The object keeps only the paths,
    // so the folder must outlive each server or client that reads the files.
    explicit SSelfSignedCertificate(const TestSupport::CTempFolder& folder)
        : certificate(folder.Sub("server.crt")), key(folder.Sub("server.key"))
    {
        EVP_PKEY* pkey = EVP_EC_gen("P-256");
        X509* x509 = X509_new();
        // The field counts from zero, so 2 means X.509 version 3, the version that may carry
        // extensions such as the address entry below.
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        // The validity starts a minute in the past, so that a small clock difference cannot make
        // the certificate "not yet valid". It ends an hour from now.
        X509_gmtime_adj(X509_getm_notBefore(x509), -60);
        X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
        X509_set_pubkey(x509, pkey);
        // This pointer belongs to the certificate: entries added through it change the subject in
        // place, and it must not be freed here.
        X509_NAME* name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, and the key below signs its own certificate, so a
        // client can verify it only when it is given this very certificate as trusted.
        X509_set_issuer_name(x509, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The certificate is passed as both issuer and subject of the extension, which fits a
        // self-signed one.
        X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
        // The host of the URL is an address, and a client looks for it among the IP entries of the
        // alternative names, so the common name alone would not be enough.
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        // The certificate takes a copy and -1 appends it, so the extension made here still has to
        // be freed.
        X509_add_ext(x509, san, -1);
        X509_EXTENSION_free(san);
        // The signature covers the fields set above, so signing comes last; a later change would
        // invalidate it.
        X509_sign(x509, pkey, EVP_sha256());
        FILE* out = std::fopen(certificate.c_str(), "w");
        PEM_write_X509(out, x509);
        // Closing flushes the file, which has to be complete before a server loads it.
        std::fclose(out);
        out = std::fopen(key.c_str(), "w");
        // No cipher and no passphrase are given, so the key is written unencrypted and the server
        // can load it without asking.
        PEM_write_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(out);
        // The certificate holds its own reference to the public key, so both objects are released
        // separately.
        X509_free(x509);
        EVP_PKEY_free(pkey);
    }
    std::string certificate;
    std::string key;
};

// Lets a handler of the server wait until the test opens its gate.
struct SGate {
    // A gate opens once and stays open: each waiting handler wakes, and a later Wait returns at
    // once.
    void Open()
    {
        // The flag changes under the lock, so a waiter cannot test it, miss the notification and
        // then sleep for good.
        std::lock_guard<std::mutex> const guard(lock);
        open = true;
        changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        // The predicate covers both a spurious wake-up and an Open that came before the Wait.
        changed.wait(guard, [this] { return open; });
    }
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
};

// A server on a loopback address (any free port), serving the routes of the tests.
class CLoopbackServer {
public:
    // The order matters: routes are registered before requests can arrive, and the port is bound
    // before the thread starts, so "origin" is complete when the constructor returns.
    CLoopbackServer(std::unique_ptr<httplib::Server> server, const std::string& host, const std::string& scheme)
        : m_server(std::move(server))
    {
        AddRoutes();
        port = m_server->bind_to_any_port(host);
        const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        origin = scheme + "://" + shown + ":" + std::to_string(port);
        m_thread = std::thread([this] { (void)m_server->listen_after_bind(); });
    }
    // The gates open first. A handler still blocked in one would keep the server from finishing,
    // and the join below would then not return.
    ~CLoopbackServer()
    {
        slowGate.Open();
        holdGate.Open();
        m_server->stop();
        m_thread.join();
    }

    std::string origin;
    int port = 0;
    // Read by the handler on a server thread, so a test sets it before it starts the request.
    std::string redirectTo; // where "/away" sends
    SGate slowGate;         // "/slow" sends its second part once open
    SGate holdGate;         // "/hold" answers once open
    std::atomic<bool> slowStarted{false};

private:
    // Some handlers capture this object to reach its gates and "redirectTo". They stay valid
    // because the destructor joins the server thread before the members go.
    void AddRoutes()
    {
        httplib::Server& s = *m_server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_header("X-Test", "yes");
            r.set_content("hello", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such page", "text/plain");
        });
        // Same size as "/stream", 5000 bytes, but sent with its length announced, so a limit can
        // be checked before the body arrives.
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(5000, 'b'), "text/plain"); });
        s.Get("/stream", [](const httplib::Request&, httplib::Response& r) {
            // Chunked: no length is announced, so only the bytes received can tell the size.
            r.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(100, 's');
                // 50 chunks of 100 bytes make 5000 bytes, the number the tests set their limits
                // around.
                for (int i = 0; i < 50; ++i) {
                    // A failed write means the client has gone, for instance because it reached
                    // its limit; returning false ends the response.
                    if (!sink.write(chunk.data(), chunk.size()))
                        return false;
                }
                sink.done();
                return true;
            });
        });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& r) {
            // The explicit length counts the raw bytes: a, FF, b, C3 and an opening bracket. The
            // literal is split because "\xFFb" would be read as one longer hex escape.
            r.set_content(std::string("a\xFF"
                                      "b\xC3(",
                                      5),
                          "application/octet-stream");
        });
        // The number in the path is how many redirections are still to come: "/redirect/2" leads
        // to 1, then 0, and there the body "landed" ends the chain.
        s.Get(R"(/redirect/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            const int left = std::stoi(q.matches[1]);
            if (left == 0)
                r.set_content("landed", "text/plain");
            else
                r.set_redirect("/redirect/" + std::to_string(left - 1));
        });
        s.Get("/away", [this](const httplib::Request&, httplib::Response& r) { r.set_redirect(redirectTo); });
        s.Get("/hold", [this](const httplib::Request&, httplib::Response& r) {
            holdGate.Wait();
            r.set_content("held", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            // The first part goes out before the gate, so a client can be seen with a request half
            // received. What follows comes byte by byte and gives a stop something to interrupt.
            r.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                slowStarted = true;
                if (!sink.write("first", 5))
                    return false;
                slowGate.Wait();
                // Keeps sending until the client lets go.
                for (int i = 0; i < 10000000 && sink.is_writable(); ++i) {
                    if (!sink.write("x", 1))
                        return false;
                }
                sink.done();
                return true;
            });
        });
    }

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
};

// Holds one action at a time together with the model objects it reads and writes. Two commands
// registered as "gui.BeginCapture" and "gui.EndCapture" count the undo steps, and "doneCounter"
// counts the reported ends.
struct SLoadFixture : SCustomActionFixture {
    SLoadFixture()
    {
        url = &PublishString("url");
        // The body starts with a text no route sends, so a value left unwritten is not mistaken
        // for a response.
        body = &PublishString("body", "old");
        headers = &PublishString("headers");
        finalUrl = &PublishString("final");
        filePath = &PublishString("file");
        // The initial -7 is neither a status of HTTP nor the failure value 1, and the range leaves
        // room for codes such as 404.
        status = &PublishParam("status", -7.0, -10.0, 1000.0);
        // The upper bound is far above the byte counts of these tests, so the range does not limit
        // what is published.
        progress = &PublishParam("progress", 0.0, 0.0, 1e12);
        maxProgress = &PublishParam("max_progress", 0.0, 0.0, 1e12);
        (void)model->AddEventProvider("cancel", &cancel, nullptr, 0);
        (void)model->AddAction("gui.BeginCapture",
                               new DataModel::Objects::CAction(new TestSupport::CFunctionCommand([this] { ++undoBegins; }), true),
                               nullptr, 1);
        (void)model->AddAction("gui.EndCapture",
                               new DataModel::Objects::CAction(new TestSupport::CFunctionCommand([this] { ++undoEnds; }), true),
                               nullptr, 1);
        log.Clear();
    }
    ~SLoadFixture() { Drop(); }
    // Does nothing without an action, so Make, a test and the destructor may each call it.
    void Drop()
    {
        if (action) {
            // The unthreaded form has no done event. Where there is one, the listener goes before
            // Disconnect, so an end reported while disconnecting does not change "done"; the undo
            // counters still see it.
            if (action->GetDoneEvent() != nullptr)
                action->GetDoneEvent()->RemoveListenerRef(doneCounter);
            action->Disconnect();
            action.reset();
        }
    }
    CLoadURLAction& Make(std::initializer_list<std::pair<const char*, std::string>> extra = {})
    {
        // The previous action is disconnected first, so two actions do not share the same outputs.
        // The reference returned below is valid until the next Make or Drop.
        Drop();
        Containers::CNamedAttributes attributes = Attributes({{"url_string_id", "url"},
                                                              {"response_body_string_id", "body"},
                                                              {"response_headers_string_id", "headers"},
                                                              {"response_url_string_id", "final"},
                                                              {"response_status_param_id", "status"},
                                                              {"response_file_path_id", "file"},
                                                              {"cancel_event_id", "cancel"},
                                                              {"progress_param_id", "progress"},
                                                              {"max_progress_param_id", "max_progress"},
                                                              {"root_path", folder.GetPath()}});
        for (const auto& [name, value] : extra)
            attributes.SetValue(name, value.c_str());
        // The attributes are a local object that is gone when Make returns, while the action goes
        // on to run requests with what it read from them.
        action = std::make_unique<CLoadURLAction>(attributes);
        EXPECT_TRUE(Connect(*action));
        if (action->GetDoneEvent() != nullptr)
            action->GetDoneEvent()->AddListenerRef(doneCounter);
        return *action;
    }
    // Starts a request for the URL and delivers its updates until it is done.
    void Load(const std::string& address)
    {
        // Comparing with the count before the start lets one action load several times in a test.
        // It needs the threaded form, as without a done event the count would not move and the
        // wait would fail.
        const int before = done;
        // The URL is published first because Execute takes the address from this string.
        url->SetValue(address.c_str());
        action->Execute();
        // A failed ASSERT in a helper returns from the helper only; the test goes on and its own
        // expectations fail as well.
        ASSERT_TRUE(TestSupport::WaitFor([&] {
            // Updates are posted by the request and run here, on the thread of the test. Waiting
            // without this call would not see the end.
            invoker.RunPending();
            return done > before;
        }));
    }
    // Starts "/slow" and delivers its updates until its first part has arrived (more may follow
    // when its gate is open already).
    void StartSlow(const CLoopbackServer& server)
    {
        url->SetValue((server.origin + "/slow").c_str());
        action->Execute();
        ASSERT_TRUE(TestSupport::WaitFor([&] {
            invoker.RunPending();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Equality would fail once an "x" has followed "first".
            return std::string(body->GetValue()).rfind("first", 0) == 0;
        }));
    }
    // The URL and the file path are not asked, since the action reads these two and publishes to
    // the others.
    bool AnyOutputCaptured() const
    {
        return body->IsCapturing() || headers->IsCapturing() || finalUrl->IsCapturing() || status->IsCapturing() ||
               progress->IsCapturing() || maxProgress->IsCapturing();
    }

    TestSupport::CTempFolder folder;
    DataModel::Objects::CCaptureString* url;
    DataModel::Objects::CCaptureString* body;
    DataModel::Objects::CCaptureString* headers;
    DataModel::Objects::CCaptureString* finalUrl;
    DataModel::Objects::CCaptureString* filePath;
    DataModel::Objects::CCaptureParam* status;
    DataModel::Objects::CCaptureParam* progress;
    DataModel::Objects::CCaptureParam* maxProgress;
    // Notified by a test to cancel; the action finds it through the id "cancel" in the model.
    Core::CEventProvider cancel;
    int undoBegins = 0;
    int undoEnds = 0;
    int done = 0;
    // Registered with the done event by reference and bound to this fixture, so Drop has to remove
    // it before the fixture goes.
    TestSupport::CFunctionCommand doneCounter{[this] { ++done; }};
    // Declared last and so destroyed first, before the counter and the cancel event it may still
    // be connected to.
    std::unique_ptr<CLoadURLAction> action;
};

// A loopback port that was free a moment ago and has nothing listening on it.
int ClosedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and the kernel picks a free one on bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    // The chosen port is known only after the bind. It comes back in network byte order, hence the
    // conversion on return.
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A loopback listener that never answers: its accept queue is full (nothing accepts), so the
// kernel drops further connection requests and a client's connect waits until its time-out.
class CSilentLoopbackListener {
public:
    CSilentLoopbackListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The smallest backlog, so that a few connections are enough to fill the queue.
        EXPECT_EQ(::listen(m_listener, 0), 0);
        socklen_t length = sizeof address;
        EXPECT_EQ(::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
        // There are more fillers than the queue has room for, so it is full by the time the
        // constructor returns.
        for (int& filler : m_fillers) {
            // Non-blocking, because connects that the full queue leaves unanswered would otherwise
            // hold up this constructor. Their results do not matter.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            (void)::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~CSilentLoopbackListener()
    {
        // The fillers stay open for as long as the listener lives and are closed together with it.
        for (int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }
    int port = 0;

private:
    int m_listener = -1;
    int m_fillers[4] = {-1, -1, -1, -1};
};

std::unique_ptr<httplib::Server> PlainServer()
{
    return std::make_unique<httplib::Server>();
}

TEST(CLoadURLActionTest, AResponsePublishesStatusHeadersBodyProgressAndTheURL)
{
    CLoopbackServer server(PlainServer(), "127.0.0.1", "http");
    SLoadFixture f;
    f.Make();
    // A fragment is not part of what a client sends, so the server sees "/hello" and finds its
    // route, while the published URL below keeps "#ignored".
    f.Load(server.origin + "/hello#ignored");
    EXPECT_EQ(f.status->GetValue(), 200.0);
    EXPECT_STREQ(f.body->GetValue(), "hello");
    // Headers are published as one text, each as name, equals sign, value and line break.
    EXPECT_NE(std::string(f.headers->GetValue()).find("X-Test=yes\r\n"), std::string::npos) << f.headers->GetValue();
    EXPECT_NE(std::string(f.headers->GetValue()).find("Content-Type=text/plain\r\n"), std::string::npos);
    // Both numbers are bytes: "hello" has five, and the announced length gives the maximum.
    EXPECT_EQ(f.progress->GetValue(), 5.0);
    EXPECT_EQ(f.maxProgress->GetValue(), 5.0);
    EXPECT_EQ(f.finalUrl->GetValue(), server.origin + "/hello#ignored");
    EXPECT_FALSE(f.AnyOutputCaptured());
    // One request makes one undo step, opened and closed once, and the captures are released by
    // the time the end is reported.
    EXPECT_EQ(f.undoBegins, 1);
    EXPECT_EQ(f.undoEnds, 1);
    EXPECT_EQ(f.done, 1);
    EXPECT_FALSE(f.action->IsRunning());

    // An error status is a response like any other.
    f.Load(server.origin + "/missing");
    EXPECT_EQ(f.status->GetValue(), 404.0);
    EXPECT_STREQ(f.body->GetValue(), "no such page");
}

TEST(CLoadURLActionTest, FailuresToGetAResponseGiveStatusOne)
{
    CLoopbackServer server(PlainServer(), "127.0.0.1", "http");
    // A port nothing listens on: bound, then closed.
    const int closedPort = ClosedLoopbackPort();
    // "/away" is the first redirection and "/redirect/4" adds four more, 4 to 3, 2, 1 and 0, which
    // makes exactly the five that are followed.
    server.redirectTo = server.origin + "/redirect/4";
    // The limits test both ways to learn a size: "/big" announces 5000 bytes against 1000, while
    // "/stream" announces none and passes 4999 only with its last byte. "/redirect/6" needs six
    // redirections, one too many.
    const struct {
        const char* name;
        std::string url;
        std::initializer_list<std::pair<const char*, std::string>> attributes;
    } cases[] = {
        {"a refused port", "http://127.0.0.1:" + std::to_string(closedPort) + "/", {}},
        {"a body over the limit", server.origin + "/big", {{"max_body_bytes", "1000"}}},
        {"a stream over the limit", server.origin + "/stream", {{"max_body_bytes", "4999"}}},
        {"more than five redirections", server.origin + "/redirect/6", {}},
        {"a URL that matches nothing", "127.0.0.1/#line\nbreak", {}},
        {"another scheme", "ftp://127.0.0.1/", {}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case starts the status at -7 and the counters at zero, so a
        // result cannot come from the case before.
        SLoadFixture f;
        // The file exists beforehand, so a request that truncates or replaces it before it has
        // succeeded would be noticed.
        f.folder.WriteFile("body.bin", "keep");
        f.filePath->SetValue("body.bin");
        f.Make(c.attributes);
        f.Load(c.url);
        EXPECT_EQ(f.status->GetValue(), 1.0) << c.name;
        EXPECT_FALSE(f.AnyOutputCaptured()) << c.name;
        EXPECT_EQ(f.undoEnds, 1) << c.name;
        EXPECT_EQ(f.done, 1) << c.name;
        // The response file is untouched, even by the part of a body that came, and nothing of
        // the request stays beside it.
        EXPECT_EQ(TestSupport::CTempFolder::ReadFile(f.folder.Sub("body.bin")), "keep") << c.name;
        // The one entry is "body.bin"; a partial file left behind by the request would make it
        // two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.folder.GetPath()), std::filesystem::directory_iterator()),
                  1)
            << c.name;
    }

    // Five redirections are followed, and the final URL is the last one; a stream at its limit passes.
    SLoadFixture f;
    // The limit is inclusive: 5000 bytes pass under 5000, just as they fail under 4999 above.
    f.Make({{"max_body_bytes", "5000"}});
    f.Load(server.origin + "/stream");
    EXPECT_EQ(f.status->GetValue(), 200.0);
    EXPECT_EQ(std::string(f.body->GetValue()).size(), 5000u);
    f.Make();
    f.Load(server.origin + "/away");
    EXPECT_EQ(f.status->GetValue(), 200.0);
    EXPECT_STREQ(f.body->GetValue(), "landed");
    EXPECT_EQ(f.finalUrl->GetValue(), server.origin + "/redirect/0");
    // Without following, the redirection itself is the response.
    f.Make({{"follow_redirects", "false"}});
    f.Load(server.origin + "/away");
    EXPECT_EQ(f.status->GetValue(), 302.0);
    EXPECT_EQ(f.finalUrl->GetValue(), server.origin + "/away");
}

TEST(CLoadURLActionTest, HttpsNeedsATrustedCertificateAndNeverFallsBackToHttp)
{
    // Declared first and so destroyed last: the certificate files outlive the server and the
    // action that use them.
    TestSupport::CTempFolder keys;
    const SSelfSignedCertificate certificate(keys);
    CLoopbackServer plain(PlainServer(), "127.0.0.1", "http");
    CLoopbackServer secure(std::make_unique<httplib::SSLServer>(certificate.certificate.c_str(), certificate.key.c_str()),
                           "127.0.0.1", "https");
    // The target would answer with 200 and "hello", so only the refusal to leave https can make
    // that load fail.
    secure.redirectTo = plain.origin + "/hello";

    SLoadFixture f;
    f.Make();
    f.Load(secure.origin + "/hello");
    EXPECT_EQ(f.status->GetValue(), 1.0) << "a certificate the system does not trust";

    // Takes effect on the next request of the connected action, with no need to make or connect it
    // again.
    f.action->SetTrustedCertificates(certificate.certificate);
    f.Load(secure.origin + "/hello");
    EXPECT_EQ(f.status->GetValue(), 200.0);
    EXPECT_STREQ(f.body->GetValue(), "hello");
    f.Load(secure.origin + "/away");
    EXPECT_EQ(f.status->GetValue(), 1.0) << "a redirection from https to http";
    // The empty body shows two things: the plain server's answer was not taken, and the "hello" of
    // the load before was cleared.
    EXPECT_STREQ(f.body->GetValue(), "");
}

TEST(CLoadURLActionTest, InvalidUtf8IsRepairedInTheStringAndKeptInTheFile)
{
    CLoopbackServer server(PlainServer(), "127.0.0.1", "http");
    SLoadFixture f;
    f.Make();
    f.filePath->SetValue("body.bin");
    f.Load(server.origin + "/bytes");
    // Each invalid byte becomes the three-byte replacement character: FF is never valid, and C3
    // needs a continuation byte that the bracket is not. The bracket itself is kept, so five bytes
    // turn into nine.
    EXPECT_STREQ(f.body->GetValue(), "a\xEF\xBF\xBD"
                                     "b\xEF\xBF\xBD(");
    // The file gets the bytes as they came, with the length given because they are compared as
    // data.
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(f.folder.Sub("body.bin")), std::string("a\xFF"
                                                                                        "b\xC3(",
                                                                                        5));
    struct stat info {};
    ASSERT_EQ(::stat(f.folder.Sub("body.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // A path outside the roots is not written.
    TestSupport::CTempFolder elsewhere;
    f.filePath->SetValue(elsewhere.Sub("body.bin").c_str());
    f.Load(server.origin + "/hello");
    // A refused file path does not fail the request: the body still reaches its string.
    EXPECT_STREQ(f.body->GetValue(), "hello");
    EXPECT_EQ(::stat(elsewhere.Sub("body.bin").c_str(), &info), -1);
}

TEST(CLoadURLActionTest, ARestartAbandonsTheFirstRequestWhoseLateUpdatesAreDropped)
{
    CLoopbackServer server(PlainServer(), "127.0.0.1", "http");
    SLoadFixture f;
    f.Make();
    f.StartSlow(server);
    EXPECT_TRUE(f.body->IsCapturing());

    // The restart stops the first request (its end is reported at once) and starts the second.
    server.slowGate.Open();
    // The URL is changed while the first request runs. The gate opened above lets that request go
    // on sending, so it may have updates queued when it is stopped.
    f.url->SetValue((server.origin + "/hold").c_str());
    f.action->Execute();
    // Checked before pending calls run: the end of the first request comes from within Execute
    // itself, not from a posted update.
    EXPECT_EQ(f.done, 1);
    EXPECT_EQ(f.undoEnds, 1);
    // What the first request posted before it stopped finds itself stale.
    f.invoker.RunPending();
    // "/hold" cannot answer before its gate opens, so the second request must still be running,
    // and the captures seen here are its own.
    EXPECT_TRUE(f.action->IsRunning());
    EXPECT_TRUE(f.body->IsCapturing());
    EXPECT_EQ(f.done, 1);

    server.holdGate.Open();
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        f.invoker.RunPending();
        return f.done == 2;
    }));
    EXPECT_STREQ(f.body->GetValue(), "held");
    EXPECT_EQ(f.status->GetValue(), 200.0);
    EXPECT_FALSE(f.AnyOutputCaptured());
    // Two requests give two steps, each closed once. A stale update that ended a step again would
    // show up here.
    EXPECT_EQ(f.undoBegins, 2);
    EXPECT_EQ(f.undoEnds, 2);
}

TEST(CLoadURLActionTest, StoppingARequestWhoseServerNeverAnswersWaitsNoLongerThanAConnectSlice)
{
    CSilentLoopbackListener silent;
    const std::string address = "http://127.0.0.1:" + std::to_string(silent.port) + "/";
    SLoadFixture f;
    // The time-out is far longer than the ten seconds allowed below, so a stop that waited it out
    // could not pass.
    f.Make({{"timeout_seconds", "300"}});
    // Uses the steady clock, which is not affected when the system time is set.
    const auto timed = [](const std::function<void()>& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        return std::chrono::steady_clock::now() - start;
    };
    f.url->SetValue(address.c_str());
    f.action->Execute();
    // A restart stops the first request, an unload the second: neither waits out the time-out.
    EXPECT_LT(timed([&] { f.action->Execute(); }), std::chrono::seconds(10));
    EXPECT_LT(timed([&] { f.Drop(); }), std::chrono::seconds(10));
    // Even a request that never got a connection opens its undo step, and both ways of stopping
    // close it.
    EXPECT_EQ(f.undoBegins, 2);
    EXPECT_EQ(f.undoEnds, 2);
}

TEST(CLoadURLActionTest, TheCancelEventAbandonsTheRequest)
{
    CLoopbackServer server(PlainServer(), "127.0.0.1", "http");
    SLoadFixture f;
    f.Make();
    f.StartSlow(server);
    // The cancellation comes while the server is held at its gate, so the body is incomplete for
    // certain. Opening the gate afterwards frees the handler.
    f.cancel.Notify();
    server.slowGate.Open();
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        f.invoker.RunPending();
        return f.done == 1;
    }));
    // Cancelling counts as a failure although the first part of the body had arrived, and the URL
    // is still published.
    EXPECT_EQ(f.status->GetValue(), 1.0);
    EXPECT_EQ(f.finalUrl->GetValue(), server.origin + "/slow");

    // Disconnecting during a request gives back its captures and ends its undo step.
    f.StartSlow(server);
    // Makes the check after Drop meaningful: there were captures to give back.
    EXPECT_TRUE(f.AnyOutputCaptured());
    f.Drop();
    EXPECT_FALSE(f.AnyOutputCaptured());
    EXPECT_EQ(f.undoBegins, 2);
    // Drop removes the done listener first, so the end of the second request is visible in the
    // undo counter and not in "done".
    EXPECT_EQ(f.undoEnds, 2);
}

TEST(CLoadURLActionTest, IPv6LiteralsAndTheUnthreadedForm)
{
    CLoopbackServer server(PlainServer(), "::1", "http");
    SLoadFixture f;
    f.Make({{"enable_ipv6", "true"}, {"threaded", "false"}});
    // Without a thread there is no later end to report, so the event is null and callers of the
    // unthreaded form must test for it.
    EXPECT_EQ(f.action->GetDoneEvent(), nullptr);
    // No "://": a plain http request; Execute returns once the completion has run.
    f.url->SetValue(("[::1]:" + std::to_string(server.port) + "/hello").c_str());
    f.action->Execute();
    EXPECT_EQ(f.status->GetValue(), 200.0);
    EXPECT_STREQ(f.body->GetValue(), "hello");
    EXPECT_FALSE(f.AnyOutputCaptured());
    // Nothing was posted: the updates ran directly, and the values above were there without a call
    // to RunPending.
    EXPECT_EQ(f.invoker.GetPendingCount(), 0);

    // IPv4 only unless asked.
    f.Make({{"threaded", "false"}});
    // The URL string still holds the IPv6 address from before, and only the attribute has gone, so
    // the failure comes from the setting.
    f.action->Execute();
    EXPECT_EQ(f.status->GetValue(), 1.0);
}

TEST(CLoadURLActionTest, TheFactoryNeedsTheURLStringAndReadsItsSettings)
{
    SCustomActionFixture f;
    CLoadURLActionFactory factory;
    factory.SetMessageLog(&f.log);
    // "url_string_id" is the attribute a factory cannot do without; it returns null and logs one
    // error.
    EXPECT_EQ(factory.CreateAction(SCustomActionFixture::Attributes({{"threaded", "false"}})), nullptr);
    EXPECT_EQ(f.Errors(), std::vector<std::string>{"cannot create LoadURL action: url_string_id attribute is empty."});
    std::unique_ptr<CLoadURLAction> action(factory.CreateAction(SCustomActionFixture::Attributes(
        {{"url_string_id", "u"}, {"timeout_seconds", "2.9"}, {"max_body_bytes", "1e12"}, {"track_undo", "0"}})));
    ASSERT_NE(action, nullptr);
    // The fraction is dropped and not rounded: 2.9 gives 2.
    EXPECT_EQ(action->GetSettings().connectTimeoutSeconds, 2);
    // The request for 1e12 bytes is cut to the largest size the action allows.
    EXPECT_EQ(action->GetSettings().maxBodyBytes, CLoadURLAction::kMaxBodyBytes);
    EXPECT_FALSE(action->GetSettings().trackUndo);
    // Settings that are left out keep their defaults: threaded is on and IPv6 is off.
    EXPECT_TRUE(action->GetSettings().threaded);
    EXPECT_FALSE(action->GetSettings().enableIPv6);
    std::unique_ptr<ICustomActionFactory> clone(factory.Clone());
    // A clone does not take over the message log, which was set on the original above, so it needs
    // one of its own before it can report.
    EXPECT_EQ(dynamic_cast<CLoadURLActionFactory*>(clone.get())->GetMessageLog(), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
