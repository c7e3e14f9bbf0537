/*
 * Checks which URLs and documents may be opened, and what reaches the program that opens them. A
 * small shell script takes the place of that program and logs its arguments, so the tests can see
 * both that it was started and with what. The document test builds files, links and a pipe in a
 * temporary folder and compares the verdict and the resolved path for each.
 */
#include "platform/urlopener/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/CTempFolder.h"

namespace UO = Vesk::Platform::UrlOpener;
using Vesk::TestSupport::CTempFolder;

namespace {

// A stand-in for xdg-open that appends its arguments, each followed by '|', to a file.
class CRecorderProgram {
public:
    explicit CRecorderProgram(const CTempFolder& tmp) : m_script(tmp.Sub("opener")), m_out(tmp.Sub("opened"))
    {
        // The quoted "$@" keeps each argument whole, and printf repeats its format per argument,
        // so a URL split in two would leave two '|' marks. The script appends, so starts add up in
        // the log.
        tmp.WriteFile("opener", "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + m_out + "'\n");
        // Without the execute bit the script could not be started as a program.
        chmod(m_script.c_str(), 0755);
    }
    const std::string& Program() const { return m_script; }
    // Until the script has run there is no log file, and the tests count on an empty string then.
    std::string Recorded() const { return CTempFolder::ReadFile(m_out); }

private:
    std::string m_script;
    std::string m_out;
};

struct SUrlCase {
    const char* url;
    bool openable;
};

// The scheme is matched without regard to case and must be followed by something to open: a host
// after "://", an address after "mailto:". A blank, a newline or a leading '-' refuses the URL; a
// leading '-' could otherwise be read as an option.
const SUrlCase kUrlCases[] = {
    {"https://example.org", true},
    {"http://example.org/a?b=c&d#e", true},
    {"HTTPS://Example.org/", true},
    {"mailto:someone@example.org", true},
    {"file:///bin/sh", false},
    {"FILE:///etc/passwd", false},
    {"/usr/bin/xterm", false},
    {"/opt/", false},
    {"~/Documents", false},
    {"javascript:x", false},
    {"", false},
    {"https://", false},
    {"https:///etc/passwd", false},
    {"http:/example.org", false},
    {"mailto:", false},
    {"ftp://example.org", false},
    {"https://example.org/a b", false},
    {"https://example.org/\n--help", false},
    {"-https://example.org", false},
};

} // namespace

TEST(UrlOpener, OnlyWebAndMailUrlsAreOpenable)
{
    for (const SUrlCase& c : kUrlCases)
        EXPECT_EQ(UO::IsOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
    EXPECT_FALSE(UO::IsOpenableUrl(nullptr));
}

TEST(UrlOpener, OpenerStartsTheProgramWithTheUrlAsItsOneArgument)
{
    CTempFolder tmp;
    CRecorderProgram program(tmp);
    UO::CXdgUrlOpener opener(program.Program());
    // The characters $, (, ) and ; mean something to a shell. They must arrive unexpanded, as one
    // argument. The log is read straight after the call, so the program must have finished by the
    // time OpenUrl returns.
    EXPECT_TRUE(opener.OpenUrl("https://example.org/x?a=1&b=$(id);c"));
    EXPECT_EQ(program.Recorded(), "https://example.org/x?a=1&b=$(id);c|");
}

TEST(UrlOpener, RefusedUrlsNeverStartTheProgram)
{
    CTempFolder tmp;
    CRecorderProgram program(tmp);
    UO::CXdgUrlOpener opener(program.Program());
    for (const char* url : {"file:///bin/sh", "/usr/bin/xterm", "javascript:x", ""})
        EXPECT_FALSE(opener.OpenUrl(url)) << url;
    EXPECT_FALSE(opener.OpenUrl(nullptr));
    EXPECT_EQ(program.Recorded(), "");
    // An accepted URL through the same opener shows that the script works, so the empty log above
    // comes from the refusals.
    EXPECT_TRUE(opener.OpenUrl("https://example.org"));
    EXPECT_EQ(program.Recorded(), "https://example.org|");
}

TEST(UrlOpener, MissingProgramFails)
{
    UO::CXdgUrlOpener opener("/nonexistent/xdg-open");
    EXPECT_FALSE(opener.OpenUrl("https://example.org"));
}

// What outside content may hand to the opener as a document: a folder or a plain file, never a
// launcher (a desktop entry by its name or its content), a program (an execute bit) or anything
// else (a FIFO, a device, nothing); links count as the file they lead to.
TEST(UrlOpener, OnlyFoldersAndPlainFilesAreOpenableDocuments)
{
    CTempFolder tmp;
    tmp.WriteFile("readme.txt", "read me");
    tmp.WriteFile("folder/file.txt");
    tmp.WriteFile("launcher.desktop", "[Desktop Entry]\nExec=sh\n");
    tmp.WriteFile("LAUNCHER.Desktop", "text");
    // A byte order mark, a comment and a blank line before the group header must not hide a
    // desktop entry. In about.txt the same header stands in the middle of a line and does not
    // count.
    tmp.WriteFile("entry.txt", "\xEF\xBB\xBF# made by hand\n\n[Desktop Entry]\nExec=sh\n");
    tmp.WriteFile("about.txt", "A launcher starts with [Desktop Entry]\n");
    tmp.WriteFile("program", "#!/bin/sh\n");
    // The mode becomes 0645: execute permission for others alone is enough for a refusal.
    ASSERT_EQ(chmod(tmp.Sub("program").c_str(), 0644 | S_IXOTH), 0);
    ASSERT_EQ(mkfifo(tmp.Sub("pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink(tmp.Sub("launcher.desktop").c_str(), tmp.Sub("link.txt").c_str()), 0);
    // The target is a plain file, but the link's own name ends in .desktop, and that already
    // refuses it. link.txt is the reverse case, a harmless name that leads to a launcher.
    ASSERT_EQ(symlink(tmp.Sub("readme.txt").c_str(), tmp.Sub("document.desktop").c_str()), 0);
    ASSERT_EQ(symlink(tmp.Sub("readme.txt").c_str(), tmp.Sub("document.txt").c_str()), 0);
    // For an accepted path, opened is the resolved target, so document.txt yields the path of
    // readme.txt. The last case is refused because its path is relative.
    const struct {
        std::string path;
        std::string opened; // empty: refused
    } cases[] = {
        {tmp.Sub("readme.txt"), tmp.Sub("readme.txt")},
        {tmp.Sub("folder"), tmp.Sub("folder")},
        {tmp.Sub("document.txt"), tmp.Sub("readme.txt")},
        {tmp.Sub("launcher.desktop"), ""},
        {tmp.Sub("LAUNCHER.Desktop"), ""},
        {tmp.Sub("entry.txt"), ""},
        {tmp.Sub("about.txt"), tmp.Sub("about.txt")},
        {tmp.Sub("program"), ""},
        {tmp.Sub("pipe"), ""},
        {"/dev/zero", ""},
        {tmp.Sub("missing.txt"), ""},
        {tmp.Sub("link.txt"), ""},
        {tmp.Sub("document.desktop"), ""},
        {"readme.txt", ""},
    };
    for (const auto& c : cases) {
        // The preset text shows that a refusal empties the output string instead of leaving the
        // old value in it.
        std::string real = "unchanged";
        EXPECT_EQ(UO::IsOpenableDocument(c.path.c_str(), real), !c.opened.empty()) << c.path;
        EXPECT_EQ(real, c.opened) << c.path;
    }
}
