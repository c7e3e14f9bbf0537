// Records of strings, curves, surfaces, custom properties and products.
#include <gtest/gtest.h>

#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/CProductInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"
#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk::DataModel::Objects;
using Vesk::TestSupport::CRecordingListener;

// Builds an axis record from -10 to 10 in which only the default matters to the tests; the texts
// are left null.
CParamInfo WithDefault(double value)
{
    return CParamInfo(kParamContinuous, nullptr, nullptr, nullptr, nullptr, -10, 10, value);
}

// Without a default function of its own, a curve record answers with a constant taken from the
// default of its Y axis, whatever x is. The constant must follow both a replaced axis record and
// an edit made inside it.
TEST(CurveInfoTest, FallbackConstantFollowsTheYAxis)
{
    CCurveInfo curve("Response", nullptr);
    CRecordingListener changes(curve.GetEventProvider());
    EXPECT_EQ(curve.GetDefaultFunction().Evaluate(3), 0);
    curve.SetYInfo(WithDefault(2));
    EXPECT_EQ(curve.GetDefaultFunction().Evaluate(3), 2);
    EXPECT_GE(changes.GetCount(), 1);
    curve.GetYRecord().SetDefault(4); // through the axis record itself
    EXPECT_EQ(curve.GetDefaultFunction().Evaluate(0), 4);

    // A source without default function hands over its constant as a real default.
    CCurveInfo copy;
    changes.Reset();
    copy.CopyFrom(curve);
    // Changing the source afterwards shows that the copy is detached: it keeps the 4 it was given
    // and does not follow the source to 6. A clone of the copy carries the same 4.
    curve.GetYRecord().SetDefault(6);
    EXPECT_EQ(copy.GetDefaultFunction().Evaluate(0), 4);
    CCurveInfo clone(copy);
    EXPECT_EQ(clone.GetDefaultFunction().Evaluate(0), 4);
}

// The same fallback with two arguments, this time from the Z axis. CopyFrom has to replace the
// constant 3 already in use by the other record's 5.
TEST(SurfaceInfoTest, FallbackConstantFollowsTheZAxis)
{
    CSurfaceInfo surface;
    EXPECT_EQ(surface.GetDefaultFunction().Evaluate(1, 2), 0);
    surface.SetZInfo(WithDefault(3));
    EXPECT_EQ(surface.GetDefaultFunction().Evaluate(1, 2), 3);
    CSurfaceInfo other;
    other.SetZInfo(WithDefault(5));
    surface.CopyFrom(other);
    EXPECT_EQ(surface.GetDefaultFunction().Evaluate(1, 2), 5);
    // The cast picks the constructor that takes the read-only interface instead of the ordinary
    // copy constructor, so that path is tested too.
    CSurfaceInfo copy(static_cast<const IConstSurfaceInfo&>(other));
    EXPECT_EQ(copy.GetDefaultFunction().Evaluate(0, 0), 5);
}

// Covers the plainer records: how null texts read back, whether copies carry the texts over, and
// who holds a custom property's default.
TEST(InfoRecordsTest, StringsProductsAndCustomProperties)
{
    EXPECT_STREQ(CStringInfo().GetDefault(), "");
    CStringInfo nickname("Nickname", nullptr, "YOUR NAME");
    CStringInfo copy(static_cast<const IConstStringInfo&>(nickname));
    EXPECT_STREQ(copy.GetDefault(), "YOUR NAME");

    CProductInfo product("Tarnwick", "Lumbra", "1.0", nullptr, "Mixer");
    EXPECT_STREQ(product.GetShortName(), "Lumbra");
    EXPECT_STREQ(product.GetCopyright(), "");
    CProductInfo other("Other", "Other Name", "2.0", "(c)", "Other");
    CRecordingListener changes(product.GetEventProvider());
    product.CopyFrom(other);
    // All five texts differ between the two products, so at least one change is expected for each.
    EXPECT_GE(changes.GetCount(), 5);
    EXPECT_STREQ(product.GetVendor(), "Other");
    EXPECT_STREQ(product.GetVersion(), "2.0");

    CCustomPropertyInfo property("Slot", nullptr);
    // A property created without a default still returns an object, which is recognised by its
    // class id, so callers get a reference they can use.
    EXPECT_NE(property.GetDefault().QueryInterfaceConst(CEmptyDynamicPropertyValue::ClassId), nullptr);
    Vesk::Math::CConstantFunction f(1);
    CFunctionPropertyValue value(f);
    property.SetDefault(value);
    EXPECT_TRUE(property.GetDefault().Equals(value));
    // Equal content at a different address: the property holds its own object and does not refer
    // to the caller's local.
    EXPECT_NE(&property.GetDefault(), &value);
}

} // namespace
