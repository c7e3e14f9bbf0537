// Skins are outside content: each hostile document is logged and returns, reads nothing outside
// the document and the skin folders, and ends in bounded time.
#include "tests/framework/appengine/parser/RecordingSkinParser.h"

#include "tests/support/CTempFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::AppEngine;
using Vesk::AppEngine::Test::CRecordingSkinParser;
using Vesk::AppEngine::Test::Messages;

namespace {

// A listening socket on 127.0.0.1 that tells whether anybody connected.
class CLoopbackListener {
public:
    // On success the listener holds a port picked by the system. If socket, bind, listen or
    // getsockname fails, m_port stays 0, and the test stops on that value before it runs a case.
    CLoopbackListener()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialising leaves sin_port at 0, which asks the system for any free port, so
        // parallel test runs don't collide. getsockname below reads back the number chosen.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(m_socket, 4) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~CLoopbackListener() { close(m_socket); }
    int GetPort() const { return m_port; }
    // A connection attempt completes into the backlog before connect returns.
    bool SawConnection() const
    {
        // A listening socket polls readable while a connection waits in its backlog; the timeout
        // of 0 makes this a check without waiting. Nothing here accepts the connection.
        pollfd entry{m_socket, POLLIN, 0};
        return poll(&entry, 1, 0) > 0;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Replaces each occurrence of from, resuming the search behind the inserted text. That matters
// when to contains from: turning "<" into "<N>" would otherwise match its own output forever. from
// must not be empty, since an empty text is found at every position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each entity repeats the one before it ten times: a is 10 characters, b 100, c 1000, and so on up
// to i with 10^9, all from a document of a few hundred bytes.
const char* const kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE SKIN [
 <!ENTITY a "aaaaaaaaaa">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
 <!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
 <!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
 <!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">
 <!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">
 <!ENTITY i "&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;">
]>
<SKIN><E v="&i;"/></SKIN>)";

// Templates T0 .. T(count - 1), each invoking the next (inside an element of that name, if given).
std::string TemplateChain(int count, const std::string& wrapper = "")
{
    // The last template invokes a name that has no definition: a count of 2 defines T0 invoking T1
    // and T1 invoking T2, with T2 left undefined. So for a count of 300, "T300" can turn up in the
    // trace only if the whole chain was followed.
    std::string text = "<SKIN>";
    for (int i = 0; i < count; ++i) {
        const std::string next = "<T" + std::to_string(i + 1) + "/>";
        text += "<TEMPLATE id=\"T" + std::to_string(i) + "\">" +
                (wrapper.empty() ? next : "<" + wrapper + ">" + next + "</" + wrapper + ">") + "</TEMPLATE>";
    }
    return text + "<T0/></SKIN>";
}

} // namespace

TEST(HostileDocuments, AreLoggedAndReturnWithoutReachingOutside)
{
    CLoopbackListener listener;
    // Without a real port the URLs would lead nowhere, and the check for connections would pass
    // without proving anything.
    ASSERT_NE(listener.GetPort(), 0);
    const std::string port = std::to_string(listener.GetPort());
    struct Case {
        const char* name;
        std::string document;
        // nullptr skips the check of the log.
        const char* logged;    // a text the log must hold
        // nullptr skips the check of the trace.
        const char* forbidden; // a text no traced element may hold
    };
    // {PORT} and {DIR} are filled in when the document is written to skin.xml. In the case nested
    // 3000 deep, a string of 3000 '<' serves as a counter: Replace turns each character into one
    // tag.
    const Case cases[] = {
        {"DOCTYPE naming an http URL", R"(<!DOCTYPE SKIN SYSTEM "http://127.0.0.1:{PORT}/x.dtd"><SKIN><E/></SKIN>)", nullptr,
         "leaked"},
        {"external entity at an http URL",
         R"(<!DOCTYPE SKIN [<!ENTITY e SYSTEM "http://127.0.0.1:{PORT}/e.xml">]><SKIN>&e;</SKIN>)", "", "LEAK"},
        {"DOCTYPE naming a local file", R"(<!DOCTYPE SKIN SYSTEM "{DIR}/defaults.dtd"><SKIN><E/></SKIN>)", nullptr, "leaked"},
        {"external entity in a local file", R"(<!DOCTYPE SKIN [<!ENTITY e SYSTEM "file://{DIR}/secret.xml">]><SKIN>&e;</SKIN>)",
         "", "LEAK"},
        {"billion laughs", kBillionLaughs, "Fatal error line", "aaaaaaaaaa"},
        {"a file that includes itself", R"(<SKIN><INCLUDE file="skin.xml"/></SKIN>)", "recursive INCLUDE refused", nullptr},
        {"a file that includes itself through another", R"(<SKIN><INCLUDE file="loop.xml"/></SKIN>)", "recursive INCLUDE refused",
         nullptr},
        {"../../etc/passwd", R"(<SKIN><INCLUDE file="../../etc/passwd"/></SKIN>)",
         "INCLUDE refused, the file is outside the skin folders", nullptr},
        {"an absolute path elsewhere", R"(<SKIN><INCLUDE_ONCE file="/etc/passwd"/></SKIN>)",
         "INCLUDE refused, the file is outside the skin folders", nullptr},
        {"a link out of the skin folder", R"(<SKIN><INCLUDE file="out.xml"/></SKIN>)",
         "INCLUDE refused, the file is outside the skin folders", "LEAK"},
        {"definitions A to B to A", R"(<SKIN><DEFINE><A base_type="B"/><B base_type="A"/></DEFINE><A/><B/></SKIN>)",
         "B: base_type leads back to the defined element name.", nullptr},
        {"REPEAT count 2^31-1", R"(<SKIN><REPEAT count="2147483647"><E/></REPEAT></SKIN>)",
         "REPEAT: more than 100000 iterations asked", "+E"},
        {"templates doubling at each level", R"(<SKIN><TEMPLATE id="T"><T/><T/></TEMPLATE><T/></SKIN>)", "Recursion detected",
         nullptr},
        {"elements nested 3000 deep",
         "<SKIN><TEMPLATE id=\"T\">" + Replace(std::string(3000, '<'), "<", "<N>") +
             Replace(std::string(3000, '<'), "<", "</N>") + "</TEMPLATE><T/></SKIN>",
         "Elements nested more than 512 deep: the rest of the document is not read", nullptr},
        {"templates wrapping each other 300 deep", TemplateChain(300, "W"), "Elements nested more than 512 deep are ignored",
         "T300"},
        {"templates invoking each other 300 deep", TemplateChain(300), "templates invoked more than 256 deep", "T300"},
        {"a pipe named like a document", R"(<SKIN><INCLUDE file="pipe.xml"/></SKIN>)",
         "pipe.xml: INCLUDE refused, the file is outside the skin folders", nullptr},
    };
    for (const Case& c : cases) {
        TestSupport::CTempFolder folder;
        TestSupport::CTempFolder outside;
        // This copy is reachable only through the out.xml link; the one in the skin folder is the
        // target of the external entity. A LEAK element in the trace therefore shows that one of
        // them was read.
        outside.WriteFile("secret.xml", "<LEAK/>");
        folder.WriteFile("secret.xml", "<LEAK/>");
        // Reading this DTD would give E a default attribute named leaked, which is how the trace
        // would betray that it was loaded.
        folder.WriteFile("defaults.dtd", R"(<!ATTLIST E leaked CDATA "yes">)");
        // Closes the cycle skin.xml, loop.xml, skin.xml for the indirect inclusion case.
        folder.WriteFile("loop.xml", R"(<PART><INCLUDE file="skin.xml"/></PART>)");
        ASSERT_EQ(symlink(outside.Sub("secret.xml").c_str(), folder.Sub("out.xml").c_str()), 0);
        ASSERT_EQ(mkfifo(folder.Sub("pipe.xml").c_str(), 0600), 0); // opening it would wait for a writer
        // {DIR} is replaced last, so the folder's path is not itself searched for {PORT}.
        folder.WriteFile("skin.xml", Replace(Replace(c.document, "{PORT}", port), "{DIR}", folder.GetPath()));
        CoreUtilities::CMemMessageLog log;
        CRecordingSkinParser parser(&log);
        parser.SetRootElementName("SKIN");
        parser.LowerBudgetLimit(CParseBudget::kReplayedElements, 20000); // a million in use; the same stop in less time
        (void)parser.ParseFile(folder.Sub("skin.xml").c_str());
        // The result of ParseFile is discarded; a case is judged by its log, its trace and the
        // listener.
        if (c.logged != nullptr) {
            EXPECT_THAT(Messages(log), ::testing::Contains(::testing::HasSubstr(c.logged))) << c.name;
        }
        if (c.forbidden != nullptr) {
            EXPECT_THAT(parser.m_trace, ::testing::Each(::testing::Not(::testing::HasSubstr(c.forbidden)))) << c.name;
        }
        // The listener is shared by all cases and keeps a pending connection, so after one case
        // connects, later ones fail here too; the first name reported is the one to look at.
        EXPECT_FALSE(listener.SawConnection()) << c.name;
    }
}
