#include <gtest/gtest.h>

#include <memory>

#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/TRecordsAlike.h"

namespace {

using namespace Vesk::DataModel::Objects;

std::unique_ptr<CParamInfo> Switch(const char* name, double defaultValue)
{
    return std::make_unique<CParamInfo>(kParamBoolean, name, nullptr, nullptr, new CEnumToText("Off;On", 0, false), 0.0, 1.0,
                                        defaultValue);
}

// Holders of records alike get the first one kept; a record of the same name that differs stays
// its holder's own; a record goes with its last holder, and the next one alike is kept anew.
TEST(TRecordsAlikeTest, AlikeRecordsAreKeptOnceWhileHeld)
{
    TRecordsAlike<CParamInfo> table;
    std::shared_ptr<const CParamInfo> first = table.Keep(Switch("Bypass 1", 0.0));
    std::shared_ptr<const CParamInfo> second = table.Keep(Switch("Bypass 1", 0.0));
    const std::shared_ptr<const CParamInfo> other = table.Keep(Switch("Bypass 1", 1.0));
    const std::shared_ptr<const CParamInfo> renamed = table.Keep(Switch("Bypass 2", 0.0));
    EXPECT_EQ(second, first);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->GetDefault(), 1.0);
    EXPECT_NE(renamed, first);
    EXPECT_STREQ(renamed->GetName(), "Bypass 2");

    const std::weak_ptr<const CParamInfo> gone = first;
    first.reset();
    EXPECT_FALSE(gone.expired()) << "second still holds it";
    const std::weak_ptr<const CParamInfo> last = second;
    second.reset();
    EXPECT_TRUE(last.expired());
    const std::shared_ptr<const CParamInfo> again = table.Keep(Switch("Bypass 1", 0.0));
    EXPECT_EQ(table.Keep(Switch("Bypass 1", 0.0)), again);

    TRecordsAlike<CStringInfo> strings;
    const auto title = strings.Keep(std::make_unique<CStringInfo>("Title", nullptr, "Mix"));
    EXPECT_EQ(strings.Keep(std::make_unique<CStringInfo>("Title", nullptr, "Mix")), title);
    EXPECT_NE(strings.Keep(std::make_unique<CStringInfo>("Title", nullptr, "Other")), title);
    EXPECT_EQ(table.Keep(nullptr), nullptr);

    CMTSharedMetadata readOnly;
    readOnly.AddReadOnlyMetadata();
    TRecordsAlike<CCustomPropertyInfo> properties;
    const auto slot = properties.Keep(std::make_unique<CCustomPropertyInfo>("Slot", nullptr, &readOnly));
    EXPECT_EQ(properties.Keep(std::make_unique<CCustomPropertyInfo>("Slot", nullptr, &readOnly)), slot);
    EXPECT_NE(properties.Keep(std::make_unique<CCustomPropertyInfo>("Slot", "Other", &readOnly)), slot);
    EXPECT_NE(properties.Keep(std::make_unique<CCustomPropertyInfo>("Slot")), slot);
}

} // namespace
