/*
 * Checks which strings the URL command passes to its opener and which error it logs when it
 * refuses one. SOpenerFixture ties a command to a recording opener and to a model whose log
 * LastError searches, so a test can compare the result, the opened URLs and the message. The last
 * test sends a refused URL through a saved preset to show that the check happens at opening time.
 */
#include "framework/appengine/model/COpenUrlFunctionWrapperCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/ObjectPersistence.h"
#include "tests/support/CRecordingUrlOpener.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {
namespace {

using DataModel::Objects::CCaptureString;
using Strings = std::vector<std::string>;

struct SOpenerFixture {
    SModelFixture model;
    TestSupport::CRecordingUrlOpener opener;
    // Declared last because its initializer uses both members above; it is also destroyed first,
    // while they still exist.
    COpenUrlFunctionWrapperCommand command{&opener, &model.model->GetObjects()};

    // Searches from the newest message back and returns the first of type 0, or an empty string if
    // there is none.
    std::string LastError() const
    {
        for (int32_t index = model.log.CountMessages() - 1; index >= 0; --index) {
            if (model.log.GetMessageType(index) == 0)
                return model.log.GetMessageText(index);
        }
        return "";
    }
};

TEST(COpenUrlFunctionWrapperCommandTest, OnlyWebAndMailUrlsReachTheOpener)
{
    const char* refused[] = {"file:///bin/sh", "/usr/bin/xterm", "javascript:x", "", "/opt/Lumbra", "ftp://example.org"};
    for (const char* url : refused) {
        // A fresh fixture per URL keeps one URL's log entry or opened list from satisfying the
        // checks for the next.
        SOpenerFixture f;
        CCaptureString text(url);
        f.command.Connect(text);
        EXPECT_FALSE(f.command.Open()) << url;
        EXPECT_EQ(f.opener.GetOpened(), Strings{}) << url;
        EXPECT_EQ(f.LastError(), std::string("OpenUrl: '") + url + "' refused (only http, https and mailto URLs are opened)");
    }
    SOpenerFixture f;
    CCaptureString text("https://example.org");
    f.command.Connect(text);
    EXPECT_TRUE(f.command.Open());
    // No second Connect follows, so the command has to read the string's current value when it
    // runs, not a copy taken on connecting.
    text.SetValue("mailto:someone@example.org");
    f.command.Execute();
    EXPECT_EQ(f.opener.GetOpened(), (Strings{"https://example.org", "mailto:someone@example.org"}));
    EXPECT_EQ(f.model.log.CountMessages(0), 0);
}

TEST(COpenUrlFunctionWrapperCommandTest, WithoutAStringNothingOpens)
{
    SOpenerFixture f;
    EXPECT_FALSE(f.command.Open());
    CCaptureString text("https://example.org");
    f.command.Connect(text);
    f.command.Disconnect();
    EXPECT_FALSE(f.command.Open());
    EXPECT_EQ(f.opener.GetOpened(), Strings{});
}

TEST(COpenUrlFunctionWrapperCommandTest, AUrlRestoredFromAPresetIsCheckedToo)
{
    // A preset saved from a skin whose persistent string held a file URL...
    Serialization::CMemDataObject preset;
    {
        SModelFixture source;
        ASSERT_TRUE(source.model->AddString("site", new CCaptureString("file:///bin/sh"), nullptr, 1));
        ASSERT_TRUE(source.model->AddPersistentObject("site", nullptr, true));
        ASSERT_TRUE(DataModel::Objects::WriteObjects(preset, source.model->GetPersistentObjects(), nullptr));
    }
    // ...restored into a skin whose string the command follows.
    SOpenerFixture f;
    auto* site = new CCaptureString("https://example.org");
    ASSERT_TRUE(f.model.model->AddString("site", site, nullptr, 1));
    ASSERT_TRUE(f.model.model->AddPersistentObject("site", nullptr, true));
    f.command.Connect(*site);
    ASSERT_TRUE(DataModel::Objects::ReadObjects(preset, f.model.model->GetPersistentObjects(), nullptr, false));
    // Shows that the restore really replaced the https value, so the refusal below concerns the
    // restored text.
    ASSERT_STREQ(site->GetValue(), "file:///bin/sh");
    EXPECT_FALSE(f.command.Open());
    EXPECT_EQ(f.opener.GetOpened(), Strings{});
    EXPECT_EQ(f.LastError(), "OpenUrl: 'file:///bin/sh' refused (only http, https and mailto URLs are opened)");
}

} // namespace
} // namespace Vesk::AppEngine::Testing
