// "PCAnalyze": rows read from XML documents (value paths, positions, defaults), the documents of
// a file list or of the root folders under the wildcards, and what a run publishes (property,
// accuracy, results text and collection, the rewritten file list).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/actions/CPCAnalyzeAction.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/CTypedRecordCollection.h"
#include "tests/support/appengine/SCustomActionFixture.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Strings = std::vector<std::string>;
using Testing::SCustomActionFixture;

std::string Document(const std::string& y, const std::string& z)
{
    return R"(<Preset gain=")" + y + R"("><X y=")" + y + R"(" z=")" + z + R"("/></Preset>)";
}

struct SAnalyzeFixture : SCustomActionFixture {
    SAnalyzeFixture()
    {
        property = new DataModel::Objects::CCaptureCustomProperty;
        (void)model->AddCustomProperty("pca", property, nullptr, 1);
        PublishParam("a", 0.0, 0.0, 2.0);
        PublishParam("b", 0.0, 0.0, 1.0);
        log.Clear();
    }
    std::unique_ptr<CPCAnalyzeAction> Make(std::initializer_list<std::pair<const char*, std::string>> extra)
    {
        Containers::CNamedAttributes attributes = Attributes(
            {{"property_id", "pca"}, {"param_ids", "a;b"}, {"param_paths", "X/y;X/z"}, {"root_path", folder.GetPath()}});
        for (const auto& [name, value] : extra)
            attributes.SetValue(name, value.c_str());
        auto action = std::make_unique<CPCAnalyzeAction>(attributes);
        EXPECT_TRUE(Connect(*action));
        return action;
    }
    const CPCADataPropertyValue* Stored() const
    {
        return static_cast<const CPCADataPropertyValue*>(
            property->GetValue().QueryInterfaceConst(CPCADataPropertyValue::ClassId));
    }

    TestSupport::CTempFolder folder;
    DataModel::Objects::CCaptureCustomProperty* property;
};

TEST(CPCAnalyzeActionTest, AValuePathNamesAnAttributeAndGivesItsPosition)
{
    SAnalyzeFixture f;
    f.folder.WriteFile("one.xml", Document("0.25", "abc"));
    auto action = f.Make({});
    action->Execute();
    const CPCADataPropertyValue* stored = f.Stored();
    ASSERT_NE(stored, nullptr);
    // a spans [0, 2]: 0.25 sits at 0.125; b's "abc" reads as 0.
    EXPECT_EQ(stored->GetData().GetData(), (Eigen::MatrixXd(1, 2) << 0.125, 0.0).finished());

    // One component names an attribute of the root; a missing element gives the default (b's is 0).
    auto rootAttribute = f.Make({{"param_paths", "gain;Missing/z"}});
    rootAttribute->Execute();
    EXPECT_EQ(f.Stored()->GetData().GetData(), (Eigen::MatrixXd(1, 2) << 0.125, 0.0).finished());

    // An unresolved parameter keeps its column with the number as read; an empty entry drops the file.
    auto unresolved = f.Make({{"param_ids", "a;nothing"}, {"param_paths", "X/y;X/y"}});
    EXPECT_EQ(f.Errors(), Strings{"nothing: Unknown identifier (object does not exist)."});
    unresolved->Execute();
    EXPECT_EQ(f.Stored()->GetData().GetData(), (Eigen::MatrixXd(1, 2) << 0.125, 0.25).finished());
    auto emptyEntry = f.Make({{"param_paths", "X/y;"}});
    emptyEntry->Execute();
    EXPECT_EQ(f.Stored()->GetData().GetData().rows(), 0);
}

TEST(CPCAnalyzeActionTest, TwoDocumentsSpanTheFirstAxisAndExplainEverything)
{
    SAnalyzeFixture f;
    f.folder.WriteFile("low.xml", Document("0.2", "0.1"));
    f.folder.WriteFile("high.xml", Document("1.8", "0.9"));
    f.folder.WriteFile("notes.txt", "not a preset");
    DataModel::Objects::CCaptureParam& accuracy = f.PublishParam("accuracy", -1.0, 0.0, 1.0);
    DataModel::Objects::CCaptureString& results = f.PublishString("results");
    auto* table = new TestSupport::CTypedRecordCollection({"s:name", "p:x", "p:y"});
    (void)f.model->AddCollection("table", table, nullptr, 1);
    auto action = f.Make({{"accuracy_param_id", "accuracy"},
                          {"results_string_id", "results"},
                          {"results_collection_id", "table"},
                          {"wildcards", "*.xml"}});
    action->Execute();

    EXPECT_DOUBLE_EQ(accuracy.GetValue(), 1.0);
    ASSERT_EQ(table->GetCount(), 2);
    std::vector<std::pair<std::string, double>> xs;
    for (int item = 0; item < 2; ++item)
        xs.emplace_back(table->Item(item).String("name").GetValue(), table->Item(item).Param("x").GetValue());
    std::sort(xs.begin(), xs.end());
    // The two documents lie at the two ends of the first axis, whichever way its sign points.
    EXPECT_EQ(xs[0].first, "high");
    EXPECT_EQ(xs[1].first, "low");
    EXPECT_EQ(xs[0].second + xs[1].second, 1.0);
    EXPECT_EQ(xs[0].second * xs[1].second, 0.0);

    // One line per document: name;x;y with 17 digits after the point (y: the second axis, constant).
    const std::string text = results.GetValue();
    const std::string highLine = std::string("high;") + (xs[0].second == 1.0 ? "1" : "0") + ".00000000000000000;";
    EXPECT_NE(text.find(highLine), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

    // One document: nothing varies, so nothing is explained.
    std::remove(f.folder.Sub("high.xml").c_str());
    action->Execute();
    EXPECT_EQ(accuracy.GetValue(), 0.0);
    EXPECT_EQ(table->GetCount(), 1);
}

TEST(CPCAnalyzeActionTest, AFileListIsAnalysedInOrderAndRewrittenWithTheDocumentsThatLoaded)
{
    SAnalyzeFixture f;
    f.folder.WriteFile("sub/a.xml", Document("0.5", "0.5"));
    f.folder.WriteFile("b.xml", "<broken");
    f.folder.WriteFile("sub/c.xml", Document("1.5", "0.25"));
    auto* files = new TestSupport::CTypedRecordCollection({"s:path"});
    (void)f.model->AddCollection("files", files, nullptr, 1);
    files->SetCount(3);
    files->Item(0).String("path").SetValue("sub/a.xml");
    files->Item(1).String("path").SetValue("b.xml");
    files->Item(2).String("path").SetValue(f.folder.Sub("sub/c.xml").c_str());
    DataModel::Objects::CCaptureString& current = f.PublishString("current");
    Strings seen;
    TestSupport::CFunctionCommand record([&] { seen.emplace_back(current.GetValue()); });
    current.GetValueChangedEventProvider().AddListener(&record);
    auto action = f.Make({{"io_files_collection_id", "files"}, {"current_file_path_string_id", "current"}});
    action->Execute();
    current.GetValueChangedEventProvider().RemoveListenerRef(record);

    EXPECT_EQ(f.Stored()->GetData().GetData().rows(), 2);
    ASSERT_EQ(files->GetCount(), 2);
    EXPECT_STREQ(files->Item(0).String("path").GetValue(), "sub/a.xml");
    EXPECT_EQ(files->Item(1).String("path").GetValue(), f.folder.Sub("sub/c.xml"));
    // Relative paths resolve against the roots: each full path is published in turn.
    EXPECT_EQ(seen, (Strings{f.folder.Sub("sub/a.xml"), f.folder.Sub("sub/c.xml")}));

    // Equal counts: the list is left alone.
    const int setCounts = files->setCounts;
    action->Execute();
    EXPECT_EQ(files->setCounts, setCounts);
}

TEST(CPCAnalyzeActionTest, TheFolderWalkEntersSubfoldersAndMatchesWildcardsOnTheRelativePath)
{
    SAnalyzeFixture f;
    f.folder.WriteFile("top.xml", Document("0.1", "0.1"));
    f.folder.WriteFile("deep/er/one.XML", Document("0.2", "0.3"));
    f.folder.WriteFile("deep/skip.txt", Document("0.4", "0.4"));
    DataModel::Objects::CCaptureString& wildcards = f.PublishString("patterns", "deep/*.xml");
    auto action = f.Make({{"wildcards_string_id", "patterns"}, {"wildcards", "*.txt"}});
    action->Execute();
    // The string replaces the attribute; '*' crosses folders and the match ignores case.
    ASSERT_EQ(f.Stored()->GetData().GetData().rows(), 1);
    EXPECT_DOUBLE_EQ(f.Stored()->GetData().GetData()(0, 1), 0.3);

    wildcards.SetValue("");
    action->Execute();
    EXPECT_EQ(f.Stored()->GetData().GetData().rows(), 3);
}

// A model view that records what it is asked for and finds nothing, as in the pre-processing pass.
class CRecordingModel : public IAppModelConnect {
public:
    Runtime::IDynamicObject* GetObject(const char* identifier) override
    {
        asked.emplace_back(identifier);
        return nullptr;
    }
    System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
    System::ITimerProvider* GetTimerProvider() override { return nullptr; }
    Strings asked;
};

TEST(CPCAnalyzeActionTest, ThePreProcessingPassSeesEveryIdentifierAndTheCollectionColumns)
{
    CPCAnalyzeAction action(SCustomActionFixture::Attributes({{"property_id", "pca"},
                                                              {"param_ids", "a;b"},
                                                              {"results_string_id", "text"},
                                                              {"wildcards_string_id", "patterns"},
                                                              {"accuracy_param_id", "accuracy"},
                                                              {"current_file_path_string_id", "current"},
                                                              {"io_files_collection_id", "files"},
                                                              {"results_collection_id", "table"}}));
    CRecordingModel model;
    EXPECT_FALSE(action.Connect(model));
    EXPECT_EQ(model.asked, (Strings{"pca", "text", "patterns", "accuracy", "current", "a", "b", "files", "files[].path", "table",
                                    "table[].name", "table[].x", "table[].y"}));
}

TEST(CPCAnalyzeActionTest, ConnectNeedsThePropertyAndARelinkKeepsOneParameterPerPath)
{
    SAnalyzeFixture f;
    auto missing = std::make_unique<CPCAnalyzeAction>(SCustomActionFixture::Attributes(
        {{"property_id", ""}, {"param_ids", "a;b"}, {"results_collection_id", "table"}, {"accuracy_param_id", "results"}}));
    f.PublishString("results");
    EXPECT_FALSE(f.Connect(*missing));
    EXPECT_EQ(f.Errors(),
              (Strings{": Unknown identifier (object does not exist).", "results: Unknown param identifier (wrong object type).",
                       "table: Unknown identifier (object does not exist)."}));
    missing->Execute(); // does nothing without the property

    f.folder.WriteFile("one.xml", Document("0.5", "0.5"));
    auto action = f.Make({});
    action->Disconnect();
    EXPECT_TRUE(f.Connect(*action));
    action->Execute();
    EXPECT_EQ(f.Stored()->GetData().GetData().rows(), 1);
    EXPECT_EQ(f.Stored()->GetData().GetVariableCount(), 2);

    CPCAnalyzeActionFactory factory;
    std::unique_ptr<ICustomActionFactory> clone(factory.Clone());
    std::unique_ptr<ICustomAction> made(clone->CreateAction(SCustomActionFixture::Attributes({{"property_id", "pca"}})));
    EXPECT_NE(dynamic_cast<CPCAnalyzeAction*>(made.get()), nullptr);
}

// A skin without trust analyses only the documents its file rule lets it load: the roots it may
// list (its own folder, the user's folders), and never a document that a link or a file list
// takes outside them; a trusted skin reads wherever its roots lead.
TEST(CPCAnalyzeActionTest, ASkinWithoutTrustReadsOnlyTheDocumentsItsRuleAllows)
{
    SAnalyzeFixture f;
    f.folder.WriteFile("documents/mine.xml", Document("0.5", "0.5"));
    f.folder.WriteFile("home/secret.xml", Document("1.5", "0.25"));
    ASSERT_EQ(::symlink(f.folder.Sub("home/secret.xml").c_str(), f.folder.Sub("documents/link.xml").c_str()), 0);
    auto* files = new TestSupport::CTypedRecordCollection({"s:path"});
    (void)f.model->AddCollection("files", files, nullptr, 1);
    Graphics::CSkinFileAccess access;
    access.SetSkinFolder(f.folder.Sub("skin"));
    access.SetUserFolders({f.folder.Sub("documents")});
    f.model->SetFileAccess(access);
    const auto rows = [&f](std::initializer_list<std::pair<const char*, std::string>> extra) {
        auto action = f.Make(extra);
        action->Execute();
        return f.Stored() != nullptr ? f.Stored()->GetData().GetData().rows() : -1;
    };
    EXPECT_EQ(rows({{"root_path", f.folder.Sub("documents")}}), 1) << "the link to the secret is not read";
    EXPECT_EQ(rows({{"root_path", f.folder.Sub("home")}}), 0);
    files->SetCount(2);
    files->Item(0).String("path").SetValue(f.folder.Sub("home/secret.xml").c_str());
    files->Item(1).String("path").SetValue(f.folder.Sub("documents/mine.xml").c_str());
    EXPECT_EQ(rows({{"io_files_collection_id", "files"}}), 1);

    access.SetTrusted(true);
    f.model->SetFileAccess(access);
    EXPECT_EQ(rows({{"root_path", f.folder.Sub("documents")}}), 2);
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
