/*
 * Saves capture objects as export documents in a temporary folder and loads them into other
 * objects, to settle which targets accept a document. Each test builds its own fixture, whose
 * model holds two curves, two parameters and a string. One object of a pair is saved and its
 * partner receives the content, so the partner's new value shows that the load took place. The
 * last test runs the same load through a loader object that also switches a second parameter while
 * it works.
 */
#include "framework/appengine/actions/ObjectExportDocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "framework/appengine/actions/CObjectFileLoader.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SCustomActionFixture.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SCustomActionFixture;

constexpr const char* kCurveType = "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
constexpr const char* kParamType = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";

// gain starts at 0.25 and other_gain at 0.0, so reading 0.25 from other_gain proves that a
// document was loaded into it.
struct SExportFixture : SCustomActionFixture {
    SExportFixture()
    {
        (void)model->AddCurve("curve", new DataModel::Objects::CCaptureCurve, nullptr, 1);
        (void)model->AddCurve("other_curve", new DataModel::Objects::CCaptureCurve, nullptr, 1);
        (void)PublishParam("gain", 0.25);
        (void)PublishParam("other_gain", 0.0);
        (void)PublishString("text", "old");
    }
    // Dereferences the result of Find at once, so the id must be one that the fixture or the test
    // has published.
    Runtime::IDynamicObject& Object(const char* id) const { return *model->GetObjects().Find(id); }

    TestSupport::CTempFolder folder;
};

TEST(ObjectExportDocumentTest, ASavedCurveIsAnExportDocumentWithItsDataTypeAndContent)
{
    SExportFixture f;
    const std::string path = f.folder.Sub("curve.xml");
    ASSERT_TRUE(SaveObjectToFile(f.Object("curve"), path.c_str(), "Shapes", "", nullptr));
    const std::string text = TestSupport::CTempFolder::ReadFile(path);
    EXPECT_NE(text.find("<Export "), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("data_type=\"") + kCurveType + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("applicative_type=\"Shapes\""), std::string::npos) << text;
    EXPECT_NE(text.find("<content"), std::string::npos) << text;
    // The mask drops the file type and keeps the permission, set-id and sticky bits, so the saved
    // file must be exactly readable by all and writable by its owner.
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);

    // Neither call expects an applicative type, so the data type decides: a parameter refuses the
    // curve document and another curve takes it.
    EXPECT_FALSE(LoadObjectFromFile(f.Object("gain"), path.c_str(), "", "", nullptr));
    EXPECT_TRUE(LoadObjectFromFile(f.Object("other_curve"), path.c_str(), "", "", nullptr));
}

// The expected applicative type, whether the document names its data type, and the target's kind.
TEST(ObjectExportDocumentTest, TheDataTypeDecidesWhenBothHaveOneElseTheApplicativeType)
{
    SExportFixture f;
    const std::string withType = f.folder.Sub("with.xml");
    ASSERT_TRUE(SaveObjectToFile(f.Object("gain"), withType.c_str(), "A", "", nullptr));
    const std::string saved = TestSupport::CTempFolder::ReadFile(withType);
    ASSERT_NE(saved.find(kParamType), std::string::npos) << saved;
    // Cuts only the data_type attribute out of the saved text; the applicative type A stays, so
    // the two documents differ in that one respect.
    f.folder.WriteFile("without.xml", std::regex_replace(saved, std::regex(" data_type=\"[^\"]*\""), ""));
    const std::string withoutType = f.folder.Sub("without.xml");

    // With a data type in the document the expected type does not matter: B still loads into
    // other_gain although the document says A. Without one, an empty expectation or A loads and B
    // is refused. The curve refuses the parameter's document in all six of its rows.
    const struct {
        const char* expected;
        bool documentHasDataType;
        const char* target;
        bool loads;
    } cases[] = {
        {"", true, "other_gain", true},    {"A", true, "other_gain", true},    {"B", true, "other_gain", true},
        {"", true, "other_curve", false},  {"A", true, "other_curve", false},  {"B", true, "other_curve", false},
        {"", false, "other_gain", true},   {"A", false, "other_gain", true},   {"B", false, "other_gain", false},
        {"", false, "other_curve", false}, {"A", false, "other_curve", false}, {"B", false, "other_curve", false},
    };
    for (const auto& c : cases) {
        // An earlier row may have left 0.25 behind, and the value check below would then pass
        // without a load.
        f.Face<DataModel::ICaptureParam>("other_gain")->SetValue(0.0);
        const std::string& path = c.documentHasDataType ? withType : withoutType;
        EXPECT_EQ(LoadObjectFromFile(f.Object(c.target), path.c_str(), c.expected, "", nullptr), c.loads)
            << c.expected << " " << c.documentHasDataType << " " << c.target;
        if (c.loads) {
            EXPECT_EQ(f.Face<DataModel::ICaptureParam>("other_gain")->GetValue(), 0.25);
        }
    }
}

TEST(ObjectExportDocumentTest, AFilePathTypeStoresThePathWithoutReadingTheFile)
{
    SExportFixture f;
    const std::string path = f.folder.Sub("never/written.xml");
    // Nothing is ever written at this path, so success shows that the path itself became the
    // string's value. Without the file path type the same call has to read the file and fails.
    EXPECT_TRUE(LoadObjectFromFile(f.Object("text"), path.c_str(), kFilePathApplicativeType, "", nullptr));
    EXPECT_STREQ(f.Face<DataModel::ICaptureString>("text")->GetValue(), path.c_str());
    EXPECT_FALSE(LoadObjectFromFile(f.Object("text"), path.c_str(), "", "", nullptr));
}

TEST(ObjectExportDocumentTest, TheLoaderShowsTheSkinAsleepWhileItLoads)
{
    SExportFixture f;
    const std::string path = f.folder.Sub("gain.xml");
    ASSERT_TRUE(SaveObjectToFile(f.Object("gain"), path.c_str(), "", "", nullptr));
    DataModel::Objects::CCaptureParam& alive = f.PublishParam("alive", 1.0, 0.0, 1.0);
    std::vector<double> aliveValues;
    TestSupport::CFunctionCommand record([&] { aliveValues.push_back(alive.GetValue()); });
    alive.GetValueChangedEventProvider().AddListenerRef(record);

    GUIActions::CObjectFileLoader loader;
    EXPECT_FALSE(loader.Load(path.c_str())); // no target
    loader.SetTargetObject(&f.Object("other_gain"));
    loader.SetAliveParam(&alive);
    EXPECT_TRUE(loader.Load(path.c_str()));
    // alive begins at 1.0; the load lowers it to 0.0 and then puts it back, which makes two change
    // events.
    EXPECT_EQ(aliveValues, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(f.Face<DataModel::ICaptureParam>("other_gain")->GetValue(), 0.25);

    // When alive is already 0.0 the load fires no change event, so the loader does not raise it to
    // 1.0 afterwards.
    alive.SetValue(0.0);
    aliveValues.clear();
    EXPECT_TRUE(loader.Load(path.c_str()));
    EXPECT_TRUE(aliveValues.empty());
    // The provider refers to record, a local that is destroyed before the fixture and its model,
    // so it is taken off first.
    alive.GetValueChangedEventProvider().RemoveListenerRef(record);
    loader.Disconnect();
    EXPECT_EQ(loader.GetTargetObject(), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine
