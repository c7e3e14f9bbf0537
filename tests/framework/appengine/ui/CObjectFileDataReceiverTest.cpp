// The dropped-file receiver: which files its patterns accept (exact case) and the path it writes
// (relative to the first root that holds the file, the full path otherwise), with real files.
#include "framework/appengine/ui/CObjectFileDataReceiver.h"

#include "framework/core/system/CClipboard.h"
#include "tests/support/CTempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Vesk;
using AppEngine::CObjectFileDataReceiver;

// Builds receivers with no target object and asks which paths they accept and what text they give
// for a path, first over a table of patterns, then with files in two temporary folders and through
// the system clipboard.
TEST(CObjectFileDataReceiver, PatternsAcceptWholeExtensionsInTheirExactCase)
{
    struct SCase {
        const char* types;
        const char* file;
        bool accepted;
    };
    // An empty list takes any file, and "*.*" takes even a name without a dot. Only the end of the
    // file name counts: ".wav" in a folder's name or before ".txt" does not match.
    const SCase cases[] = {
        {"*.wav,*.aif", "/x/a.wav", true}, {"*.wav,*.aif", "/x/a.WAV", false}, {"*.wav,*.aif", "/x/a.aif", true},
        {"*.wav,*.aif", "/x/a.wa", false}, {"*.wav,*.aif", "/x.wav/a", false}, {"", "/x/a.bin", true},
        {"*.*", "/x/noextension", true},   {"*.wav", "/x/a.wav.txt", false},
    };
    for (const SCase& c : cases) {
        CObjectFileDataReceiver receiver(nullptr, "", nullptr, c.types, "", nullptr, nullptr);
        EXPECT_EQ(receiver.AcceptsFile(c.file), c.accepted) << c.types << " " << c.file;
    }
}

TEST(CObjectFileDataReceiver, InsideARootThePathIsRelativeOutsideItIsFull)
{
    TestSupport::CTempFolder root;
    TestSupport::CTempFolder other;
    const std::string inside = root.Sub("a.wav");
    const std::string outside = other.Sub("b.wav");
    std::ofstream(inside) << "x";
    std::ofstream(outside) << "x";
    // The extra commas make empty entries around the one root; these must not hide it or count as
    // roots.
    CObjectFileDataReceiver receiver(nullptr, "", nullptr, "*.wav", (",," + root.GetPath() + ",").c_str(), nullptr, nullptr);
    EXPECT_EQ(receiver.PathForString(inside.c_str()), "a.wav");
    EXPECT_EQ(receiver.PathForString(outside.c_str()), outside);

    System::IClipboard& clipboard = System::GetClipboard();
    ASSERT_TRUE(System::SetFilePath(clipboard, inside.c_str()));
    // CanReceive says yes without a target object, while Receive fails for lack of one.
    EXPECT_TRUE(receiver.CanReceive(clipboard));
    EXPECT_FALSE(receiver.Receive(clipboard)) << "no target object to load into";
    ASSERT_TRUE(System::SetFilePath(clipboard, (root.GetPath() + "/c.WAV").c_str()));
    EXPECT_FALSE(receiver.CanReceive(clipboard));
    (void)clipboard.Clear();
}
