// Collections in the widget part of a skin, on the offscreen back end: the items' widgets laid out
// where the element stands, item after item, and an item removed and added again going on from
// where the item before it ended.
#include "framework/appengine/ui/CSkinUICollectionItemFactory.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/ICollectionItem.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Vesk;
using TestSupport::SSkinUIFixture;

namespace {

DataModel::ICollection* Collection(SSkinUIFixture& fixture, const char* id)
{
    Runtime::IDynamicObject* object = fixture.Find(id);
    return object != nullptr ? object->GetMemberAs<DataModel::ICollection>() : nullptr;
}

// The left edges, in increasing order (the children's order is their drawing order).
std::vector<int> Xs(const std::vector<GUI::ILightWidget*>& widgets)
{
    std::vector<int> xs;
    for (GUI::ILightWidget* widget : widgets)
        xs.push_back(widget->GetPosition().x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

TEST(SkinUICollections, ItemsAreLaidOutOneAfterAnotherInTheRow)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <ROW>
            <WIDGET width="4" height="4"/>
            <COLLECTION id="slots" count="3"><WIDGET width="10" height="5"/></COLLECTION>
            <WIDGET width="2" height="2"/>
        </ROW>
    </SKIN>)"));
    const auto widgets = fixture.RootChildren();
    ASSERT_EQ(widgets.size(), 5U);
    EXPECT_EQ(Xs(widgets), (std::vector<int>{0, 4, 14, 24, 34}));
    EXPECT_TRUE(fixture.Messages(0).empty());
}

TEST(SkinUICollections, ARemovedItemAddedAgainStartsWhereTheItemBeforeItEnded)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><REQUIRED_OBJECTS object_ids="slots[].gain"/>
        <ROW><COLLECTION id="slots" count="3"><WIDGET width="10" height="5"/><PARAM id="$item_id$.gain"/></COLLECTION>
        <WIDGET width="2" height="2"/></ROW>
    </SKIN>)"));
    DataModel::ICollection* slots = Collection(fixture, "slots");
    ASSERT_NE(slots, nullptr);
    EXPECT_NE(fixture.Find("slots[2].gain"), nullptr);
    slots->SetCount(2);
    EXPECT_EQ(fixture.Find("slots[2].gain"), nullptr);
    EXPECT_EQ(Xs(fixture.RootChildren()), (std::vector<int>{0, 10, 20}));
    slots->SetCount(3);
    EXPECT_EQ(Xs(fixture.RootChildren()), (std::vector<int>{0, 10, 20, 30}));
    EXPECT_NE(slots->GetItem(2)->FindObject("gain"), nullptr);
}

TEST(SkinUICollections, AForEachFollowsItsSourceInTheWidgetPart)
{
    SSkinUIFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN>
        <MODEL><COLLECTION id="bank" count="2"><PARAM id="$item_id$.gain"/></COLLECTION></MODEL>
        <COLUMN><FOREACH id="rows" collection_id="bank"><WIDGET width="8" height="3"/></FOREACH></COLUMN>
    </SKIN>)"));
    EXPECT_EQ(fixture.RootChildren().size(), 2U);
    Collection(fixture, "bank")->SetCount(4);
    EXPECT_EQ(fixture.RootChildren().size(), 4U);
}

} // namespace
