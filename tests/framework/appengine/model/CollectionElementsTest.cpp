// COLLECTION and FOREACH in a MODEL, loaded through the model factory: first counts and limits,
// the count sub-param, item objects published in the collection's model while their item lives,
// the precompiled item and the FOREACH over two sources.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/appengine/model/ISkinCollectionItemFactory.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/ICollectionItem.h"
#include "tests/support/appengine/ModelDocumentKit.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SModelDocument;

// Each test hands a markup string to an SModelDocument, then inspects the built model by object id
// or searches the log for an expected message. Load's result tells whether the build succeeded,
// and a failed build can still be examined through its log. Tests that need several documents
// declare local ones beside m_load, so ids and messages from one document cannot satisfy a check
// on another.
class CollectionElements : public ::testing::Test {
protected:
    // Dereferences the lookup unchecked, so the id must name an object with the writable
    // interface. A FOREACH lacks it and has to go through ConstCollection.
    DataModel::ICollection& Collection(const char* id) { return *m_load.fixture.Face<DataModel::ICollection>(id); }
    DataModel::IConstCollection& ConstCollection(const char* id) { return *m_load.fixture.Face<DataModel::IConstCollection>(id); }
    bool Has(const char* id) { return m_load.fixture.model->GetObjects().Find(id) != nullptr; }

    SModelDocument m_load;
};

// The placeholder is replaced by the item's own id, so in a collection called slots the params
// become slots[0].gain, slots[1].gain and so on.
constexpr const char* kGainBody = R"(<PARAM id="$item_id$.gain" max="10"/>)";

TEST_F(CollectionElements, TheFirstCountIsRaisedToTheMinimumAndLoweredToTheMaximum)
{
    // A count of 5 with maximum 4 gives 4, a count of 0 with minimum 2 gives 2, and a count of 3
    // without limits stays 3.
    const struct {
        const char* attributes;
        int count;
    } cases[] = {{R"(count="5" min_count="2" max_count="4")", 4}, {R"(count="0" min_count="2")", 2}, {R"(count="3")", 3}};
    for (const auto& entry : cases) {
        SModelDocument load;
        ASSERT_TRUE(load.Load(std::string(R"(<COLLECTION id="slots" )") + entry.attributes + ">" + kGainBody + "</COLLECTION>"))
            << entry.attributes;
        EXPECT_EQ(load.fixture.Face<DataModel::ICollection>("slots")->GetCount(), entry.count) << entry.attributes;
        // Looks up the last item's param, such as slots[3].gain for a count of 4, to prove that
        // items were built up to the reported count.
        EXPECT_NE(load.fixture.model->GetObjects().Find(("slots[" + std::to_string(entry.count - 1) + "].gain").c_str()),
                  nullptr);
    }
}

TEST_F(CollectionElements, ItemObjectsAppearAndLeaveWithTheirItem)
{
    ASSERT_TRUE(m_load.Load(std::string(R"(<COLLECTION id="slots" count="2">)") + kGainBody + "</COLLECTION>"));
    EXPECT_TRUE(Has("slots[0].gain"));
    EXPECT_TRUE(Has("slots[1].gain"));
    // The precompiled item is gone once the build pass is over.
    EXPECT_FALSE(Has("slots[].gain"));
    DataModel::ICollectionItem* second = Collection("slots").GetItem(1);
    ASSERT_NE(second, nullptr);
    // FindObject takes the name relative to the item and yields the very object the model holds
    // under the full id.
    EXPECT_EQ(second->FindObject("gain"), m_load.fixture.model->GetObjects().Find("slots[1].gain"));
    // Shrinking drops items from the end: index 1 goes and index 0 keeps its objects. The pointer
    // in second is not used after this.
    Collection("slots").SetCount(1);
    EXPECT_TRUE(Has("slots[0].gain"));
    EXPECT_FALSE(Has("slots[1].gain"));
    // An index past the end and a negative one both give null.
    EXPECT_EQ(Collection("slots").GetItem(1), nullptr);
    EXPECT_EQ(Collection("slots").GetItem(-1), nullptr);
}

TEST_F(CollectionElements, TheCountSubParamReadsAndWritesTheCountWithinItsRange)
{
    ASSERT_TRUE(m_load.Load(std::string(R"(<COLLECTION id="slots" count="1" max_count="3">)") + kGainBody + "</COLLECTION>"));
    auto* count = m_load.fixture.Face<ICaptureParam>("slots.count");
    ASSERT_NE(count, nullptr);
    // The param's range and default come from the element's max_count and count attributes.
    EXPECT_EQ(count->GetInfo().GetMax(), 3.0);
    EXPECT_EQ(count->GetInfo().GetDefault(), 1.0);
    // Compared by address: the collection and its count param share one info record.
    EXPECT_EQ(Collection("slots").GetCountInfo(), &count->GetInfo());
    // 2.7 tells truncation from rounding, since rounding would give 3, which the maximum allows.
    // The param then reads back the applied count, 2.0.
    count->SetValue(2.7);
    EXPECT_EQ(Collection("slots").GetCount(), 2);
    EXPECT_EQ(count->GetValue(), 2.0);
    EXPECT_TRUE(Has("slots[1].gain"));
}

TEST_F(CollectionElements, NoCountAboveTheCapWhateverTheSkinOrTheStateAsks)
{
    // The requested count is the largest 32-bit int. The body is empty, so no item objects are
    // built for the capped count.
    ASSERT_TRUE(m_load.Load(R"(<COLLECTION id="slots" count="2147483647"/>)"));
    EXPECT_EQ(Collection("slots").GetCount(), kMaxCollectionItems);
    auto* count = m_load.fixture.Face<ICaptureParam>("slots.count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetInfo().GetMax(), static_cast<double>(kMaxCollectionItems));
}

TEST_F(CollectionElements, ForEachHasTheItemsOfItsSmallestSource)
{
    // Each source contributes its own placeholder, named after its id. At index 2 the link
    // therefore joins a[2].gain to b[2].gain.
    ASSERT_TRUE(m_load.Load(R"(
        <COLLECTION id="a" count="3"><PARAM id="$item_id$.gain" max="1"/></COLLECTION>
        <COLLECTION id="b" count="5"><PARAM id="$item_id$.gain" max="1"/></COLLECTION>
        <FOREACH id="each" collection_id="a;b">
            <PARAM_LINK from="$a_item_id$.gain" to="$b_item_id$.gain"/>
            <PARAM id="$item_id$.local"/>
        </FOREACH>)"));
    EXPECT_EQ(ConstCollection("each").GetCount(), 3);
    // The count follows from the sources, so no writable collection interface is offered.
    EXPECT_EQ(m_load.fixture.Face<DataModel::ICollection>("each"), nullptr);
    for (int i = 0; i < m_load.fixture.log.CountMessages(); ++i)
        std::printf("LOG %s\n", m_load.fixture.log.GetMessageText(i));
    for (const auto& n : m_load.fixture.Names())
        std::printf("N %s\n", n.c_str());
    m_load.fixture.Face<ICaptureParam>("a[2].gain")->SetValue(0.5);
    EXPECT_EQ(m_load.fixture.Face<ICaptureParam>("b[2].gain")->GetValue(), 0.5);
    // The count is recomputed when a source changes: min(6, 5) is 5, and after the next resize
    // min(6, 1) is 1.
    Collection("a").SetCount(6);
    EXPECT_EQ(ConstCollection("each").GetCount(), 5);
    Collection("b").SetCount(1);
    EXPECT_EQ(ConstCollection("each").GetCount(), 1);
    EXPECT_FALSE(Has("each[1].local"));
    EXPECT_TRUE(Has("each[0].local"));
}

TEST_F(CollectionElements, MissingFieldsAndSourcesAreReported)
{
    EXPECT_FALSE(m_load.Load(R"(<COLLECTION count="2"><PARAM id="$item_id$.x"/></COLLECTION>)"));
    EXPECT_TRUE(m_load.Logged("Cannot create collection, id field is empty."));
    SModelDocument noSources;
    EXPECT_FALSE(noSources.Load(R"(<FOREACH id="f"><PARAM id="$item_id$.x"/></FOREACH>)"));
    EXPECT_TRUE(noSources.Logged("Cannot create \"foreach\" collection, collection_id field is empty."));
    // An empty collection_id is valid and gives zero items, unlike the absent attribute above,
    // which fails the load.
    SModelDocument emptySources;
    EXPECT_TRUE(emptySources.Load(R"(<FOREACH id="f" collection_id=""><PARAM id="$item_id$.x"/></FOREACH>)"));
    EXPECT_EQ(emptySources.fixture.Face<DataModel::IConstCollection>("f")->GetCount(), 0);
    SModelDocument wrongSource;
    // Both bad sources are reported in one load: p exists but is a param, and none does not exist.
    EXPECT_FALSE(wrongSource.Load(R"(<PARAM id="p"/><FOREACH id="f" collection_id="p;none"/>)"));
    EXPECT_TRUE(wrongSource.Logged("p: Unknown read only collection identifier (wrong object type)."));
    EXPECT_TRUE(wrongSource.Logged("none: Unknown identifier (object does not exist)."));
}

} // namespace
} // namespace Vesk::AppEngine
