// The model factory offers the analysis and URL-loading actions under their names, with one
// factory of its own for each of "LoadURL" and "LoadUrl", and a skin creates them by type.
#include <gtest/gtest.h>

#include "framework/appengine/actions/CLoadURLAction.h"
#include "framework/appengine/actions/CPCAnalyzeAction.h"
#include "framework/appengine/actions/CPCProjectAction.h"
#include "framework/appengine/actions/CPCSynthesizeAction.h"
#include "tests/support/appengine/SActionModelFixture.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

template <class F>
F* FactoryOf(Testing::SActionModelFixture& f, const char* name)
{
    const SActionFactoryEntry* entry = f.factory->GetBuiltInActionFactories().Find(name);
    return entry != nullptr ? dynamic_cast<F*>(entry->factory.Get()) : nullptr;
}

TEST(ModelActionFactoriesTest, TheAnalysisAndURLActionsAreOfferedByName)
{
    Testing::SActionModelFixture f;
    EXPECT_NE(FactoryOf<CPCAnalyzeActionFactory>(f, "PCAnalyze"), nullptr);
    EXPECT_NE(FactoryOf<CPCSynthesizeActionFactory>(f, "PCSynthesize"), nullptr);
    EXPECT_NE(FactoryOf<CPCProjectActionFactory>(f, "PCProject"), nullptr);
    auto* upper = FactoryOf<CLoadURLActionFactory>(f, "LoadURL");
    auto* lower = FactoryOf<CLoadURLActionFactory>(f, "LoadUrl");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(upper, lower);

    // Through a skin: an element without its URL string is refused by the factory.
    f.PublishParam("level", 0.5);
    (void)f.Parse(R"X(<STRING id="address" default="127.0.0.1/"/>)X"
                  R"X(<ACTION type="LoadUrl" id="fetch" url_string_id="address" threaded="false"/>)X"
                  R"X(<ACTION type="LoadURL" id="broken"/>)X"
                  R"X(<ACTION type="PCProject" id="place" property_id="nothing" x_param_id="level" y_param_id="level"/>)X");
    EXPECT_NE(f.Action("fetch"), nullptr);
    EXPECT_TRUE(f.HasError("cannot create LoadURL action: url_string_id attribute is empty."));
    EXPECT_NE(f.Action("place"), nullptr);
    EXPECT_TRUE(f.HasError("nothing: Unknown identifier (object does not exist)."));
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
