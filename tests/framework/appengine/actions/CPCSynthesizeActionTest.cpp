// "PCSynthesize" and "PCProject": the round trip between a document's values and its position,
// the snapping of synthesized positions, locked targets, fewer or more targets than variables, the
// one gesture of a drag, and what happens without a usable analysis.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/actions/CPCADataPropertyValue.h"
#include "framework/appengine/actions/CPCProjectAction.h"
#include "framework/appengine/actions/CPCSynthesizeAction.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/SCustomActionFixture.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Rows = std::vector<std::vector<double>>;
using Strings = std::vector<std::string>;
using Testing::SCustomActionFixture;

// Counts a parameter's captures and releases.
struct SCaptureCounter {
    // Both commands are members, so they are already built when the constructor body registers
    // them by reference.
    explicit SCaptureCounter(DataModel::Objects::CCaptureParam& param) : param(param)
    {
        param.GetBeginCaptureEventProvider().AddListenerRef(begin);
        param.GetEndCaptureEventProvider().AddListenerRef(end);
    }
    // The listeners must come off before the commands die with the counter, or the parameter would
    // call destroyed objects. A test therefore declares its counter after the fixture that holds
    // the parameter.
    ~SCaptureCounter()
    {
        param.GetBeginCaptureEventProvider().RemoveListenerRef(begin);
        param.GetEndCaptureEventProvider().RemoveListenerRef(end);
    }
    DataModel::Objects::CCaptureParam& param;
    int begins = 0;
    int ends = 0;
    // The lambda holds the counter's address, so a copy or move of the counter would still count
    // into the source object.
    TestSupport::CFunctionCommand begin{[this] { ++begins; }};
    TestSupport::CFunctionCommand end{[this] { ++ends; }};
};

// Publishes four targets, the two position parameters and the closest-item parameter that the two
// actions refer to by identifier. Actions that a test makes as locals after the fixture are
// destroyed before it.
struct SPCAFixture : SCustomActionFixture {
    SPCAFixture()
    {
        property = new DataModel::Objects::CCaptureCustomProperty;
        (void)model->AddCustomProperty("pca", property, nullptr, 1);
        // The index in targets equals the number in the identifier, which SetTargets and the tests
        // rely on.
        for (const char* id : {"t0", "t1", "t2", "t3"})
            targets.push_back(&PublishParam(id, 0.5, 0.0, 1.0));
        // x and y start at 0.5, so a test can tell an untouched position from one that was set to
        // 0.
        x = &PublishParam("x", 0.5, 0.0, 1.0);
        y = &PublishParam("y", 0.5, 0.0, 1.0);
        // The start value -5 is no document index, so any value from 0 up shows that a synthesis
        // has run.
        closest = &PublishParam("closest", -5.0, -10.0, 10.0);
    }
    // Stores the analysis of the rows (positions of t0, t1, ...) in the property.
    void Analyse(const Rows& rows)
    {
        // The rows must not be empty, because the first one gives the variable count. Each row
        // needs that many values, since AppendRow gets a bare pointer without a length.
        CPCADataPropertyValue value;
        value.GetData().SetVariableCount(static_cast<std::int32_t>(rows.front().size()));
        for (const auto& row : rows)
            value.GetData().AppendRow(row.data());
        // Compute comes after the last row, and the value goes into the property only once it is
        // complete.
        value.GetData().Compute();
        property->SetValue(value);
    }
    std::unique_ptr<CPCSynthesizeAction> Synthesize(const std::string& params = "t0;t1;t2", const char* ignoreLocked = nullptr)
    {
        Containers::CNamedAttributes attributes = Attributes({{"property_id", "pca"},
                                                              {"x_param_id", "x"},
                                                              {"y_param_id", "y"},
                                                              {"param_ids", params},
                                                              {"closest_item_param_id", "closest"}});
        // With nullptr the attribute stays absent, which is a different case from having some
        // other text as its value.
        if (ignoreLocked != nullptr)
            attributes.SetValue("ignore_locked_params", ignoreLocked);
        auto action = std::make_unique<CPCSynthesizeAction>(attributes);
        EXPECT_TRUE(Connect(*action));
        return action;
    }
    std::unique_ptr<CPCProjectAction> Project(const std::string& params = "t0;t1;t2")
    {
        auto action = std::make_unique<CPCProjectAction>(
            Attributes({{"property_id", "pca"}, {"x_param_id", "x"}, {"y_param_id", "y"}, {"param_ids", params}}));
        EXPECT_TRUE(Connect(*action));
        return action;
    }
    // Sets the first values.size() targets and leaves the others as they are. More than four
    // values would index past the end of targets.
    void SetTargets(const std::vector<double>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            targets[i]->SetValue(values[i]);
    }

    DataModel::Objects::CCaptureCustomProperty* property;
    std::vector<DataModel::Objects::CCaptureParam*> targets;
    DataModel::Objects::CCaptureParam* x;
    DataModel::Objects::CCaptureParam* y;
    DataModel::Objects::CCaptureParam* closest;
};

// Four documents of three variables that do not lie in one plane: the differences of the first
// three to the last have the determinant -0.102. A plain affine map from x and y could therefore
// not return all four of them within 1e-9.
const Rows kDocuments{{0.1, 0.2, 0.3}, {0.9, 0.4, 0.1}, {0.4, 0.95, 0.6}, {0.5, 0.5, 0.5}};

TEST(CPCSynthesizeActionTest, ADocumentsValuesProjectToItsPositionAndSynthesizeBack)
{
    SPCAFixture f;
    f.Analyse(kDocuments);
    auto project = f.Project();
    auto synthesize = f.Synthesize();
    for (std::size_t document = 0; document < kDocuments.size(); ++document) {
        // Project reads the targets and writes x and y, so the document's values have to be in
        // place before it runs.
        f.SetTargets(kDocuments[document]);
        project->Execute();
        EXPECT_GE(f.x->GetValue(), 0.0);
        EXPECT_LE(f.x->GetValue(), 1.0);
        // Clearing the targets makes sure that the values checked below come from the synthesis.
        // No document contains a 0, so a target left alone would fail.
        f.SetTargets({0.0, 0.0, 0.0});
        synthesize->Execute();
        // The closest item is the zero-based row number in the order in which Analyse appended the
        // rows.
        EXPECT_EQ(f.closest->GetValue(), static_cast<double>(document));
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(f.targets[k]->GetValue(), kDocuments[document][k], 1e-9) << document << ", " << k;
    }
}

TEST(CPCSynthesizeActionTest, PositionsNextToAnEndOrTheDefaultSnapToIt)
{
    // The first variable is the same in every document, so any position synthesizes it (up to
    // rounding); the snapping then makes it exact.
    const struct {
        // The first two values lie 5e-11 from an end of the range 0 to 1 and the third lies 5e-11
        // from the default. The last two lie outside the range and come out at the nearer end.
        double stored;
        double expected;
    } cases[] = {{0.99999999995, 1.0}, {5e-11, 0.0}, {0.5 + 5e-11, 0.5}, {1.5, 1.0}, {-0.25, 0.0}};
    for (const auto& c : cases) {
        SPCAFixture f;
        // Gives the third case the default of 0.5 that it has to snap to.
        f.targets[0]->GetInfoRecord().SetDefault(0.5);
        f.Analyse({{c.stored, 0.1, 0.2}, {c.stored, 0.9, 0.3}, {c.stored, 0.4, 0.9}});
        auto synthesize = f.Synthesize();
        f.x->SetValue(0.4);
        f.y->SetValue(0.6);
        synthesize->Execute();
        EXPECT_EQ(f.targets[0]->GetValue(), c.expected) << c.stored;
        // The target starts at 0.5, so the third case would pass even if nothing had run. The
        // closest item leaving -5 rules that out.
        EXPECT_GE(f.closest->GetValue(), 0.0);
    }
}

TEST(CPCSynthesizeActionTest, LockedTargetsAreSkippedOnlyWhenAskedAndExtraTargetsGoToTheirDefaults)
{
    SPCAFixture f;
    f.Analyse(kDocuments);
    DataModel::Objects::CMTSharedMetadata metadata;
    (void)metadata.AddLockedMetadata(1.0);
    // The action finds the lock through the metadata of the target's info record.
    f.targets[1]->GetInfoRecord().SetFactory(&metadata);
    // t3 is the fourth target for three variables. Its default 0.25 differs from the 0.75 set
    // below, so the result tells a reset from an untouched value.
    f.targets[3]->GetInfoRecord().SetDefault(0.25);
    f.SetTargets({0.0, 0.0, 0.0, 0.75});

    auto respecting = f.Synthesize("t0;t1;t2;t3", "true");
    respecting->Execute();
    EXPECT_NE(f.targets[0]->GetValue(), 0.0);
    EXPECT_EQ(f.targets[1]->GetValue(), 0.0);
    EXPECT_EQ(f.targets[3]->GetValue(), 0.25);

    // Only the exact text "true" makes the action respect locks: with "1" or "TRUE" the locked t1
    // is written like the others.
    for (const char* attribute : {"1", "TRUE"}) {
        f.SetTargets({0.0, 0.0, 0.0, 0.75});
        f.Synthesize("t0;t1;t2;t3", attribute)->Execute();
        EXPECT_NE(f.targets[1]->GetValue(), 0.0) << attribute;
    }

    // Fewer targets than variables: only the first ones are set.
    f.SetTargets({0.0, 0.0, 0.0, 0.75});
    f.Synthesize("t0;t1")->Execute();
    EXPECT_NE(f.targets[0]->GetValue(), 0.0);
    EXPECT_EQ(f.targets[2]->GetValue(), 0.0);
}

TEST(CPCSynthesizeActionTest, ADragOfXOrYCapturesTheTargetsOnce)
{
    SPCAFixture f;
    f.Analyse(kDocuments);
    auto synthesize = f.Synthesize();
    // Watching t0 alone is enough, as the test asks how often a target is captured and not which
    // ones are.
    SCaptureCounter target(*f.targets[0]);

    // Outside a drag, one run makes its own pair of capture and release.
    synthesize->Execute();
    EXPECT_EQ(target.begins, 1);
    EXPECT_EQ(target.ends, 1);

    // x and y are both held, as when a point is dragged in two directions, yet the targets may be
    // captured only once.
    f.x->BeginCapture();
    f.y->BeginCapture();
    for (const double position : {0.2, 0.3, 0.4}) {
        f.x->SetValue(position);
        synthesize->Execute();
    }
    // y is still held, so the gesture goes on and the targets stay captured until its release.
    f.x->EndCapture();
    EXPECT_TRUE(f.targets[0]->IsCapturing());
    f.y->EndCapture();
    // One pair comes from the single run above and one from the whole drag, whose three runs add
    // none.
    EXPECT_EQ(target.begins, 2);
    EXPECT_EQ(target.ends, 2);
    EXPECT_FALSE(f.targets[0]->IsCapturing());
    EXPECT_EQ(synthesize->GetGestureCount(), 0);

    // A release whose capture came before the action connected leaves the count at 0; after
    // Disconnect the drags are not followed.
    f.x->BeginCapture();
    // This action connects while x is already held, so it sees the release without the capture.
    // Without a floor at 0 its count would become -1.
    auto late = f.Synthesize();
    f.x->EndCapture();
    EXPECT_EQ(late->GetGestureCount(), 0);
    synthesize->Disconnect();
    f.y->BeginCapture();
    EXPECT_EQ(synthesize->GetGestureCount(), 0);
    f.y->EndCapture();
}

TEST(CPCSynthesizeActionTest, NothingHappensWithoutAUsableAnalysis)
{
    SPCAFixture f;
    auto synthesize = f.Synthesize();
    auto project = f.Project();
    f.SetTargets({0.3, 0.3, 0.3});
    // The property holds no PCA value.
    synthesize->Execute();
    project->Execute();
    EXPECT_EQ(f.targets[0]->GetValue(), 0.3);
    EXPECT_EQ(f.x->GetValue(), 0.5);
    EXPECT_EQ(f.closest->GetValue(), -5.0);

    // Variables but no documents: synthesize does nothing, project puts x and y at 0.
    CPCADataPropertyValue empty;
    // Three variables match the three parameters of the project action, so the list length is not
    // what decides this case.
    empty.GetData().SetVariableCount(3);
    f.property->SetValue(empty);
    synthesize->Execute();
    EXPECT_EQ(f.targets[0]->GetValue(), 0.3);
    project->Execute();
    EXPECT_EQ(f.x->GetValue(), 0.0);
    EXPECT_EQ(f.y->GetValue(), 0.0);

    // A parameter list of another length than the variable count: project does nothing.
    f.Analyse(kDocuments);
    // 0.7 is neither the start value 0.5 nor the 0 written above, so an unchanged x proves that
    // the action did not write.
    f.x->SetValue(0.7);
    f.Project("t0;t1")->Execute();
    EXPECT_EQ(f.x->GetValue(), 0.7);
}

TEST(CPCSynthesizeActionTest, ConnectNeedsThePropertyXAndY)
{
    SPCAFixture f;
    // Drops earlier messages so that the exact comparison below sees just those of the two Connect
    // calls.
    f.log.Clear();
    // The missing x_param_id is looked up as an empty identifier, which is why its message starts
    // with a bare colon.
    CPCSynthesizeAction synthesize(SCustomActionFixture::Attributes({{"property_id", "pca"}, {"y_param_id", "nope"}}));
    EXPECT_FALSE(f.Connect(synthesize));
    // "x" exists but is a parameter and no property. Connect goes on after this error, so "gone"
    // is reported too.
    CPCProjectAction project(SCustomActionFixture::Attributes(
        {{"property_id", "x"}, {"x_param_id", "x"}, {"y_param_id", "y"}, {"param_ids", "t0;gone"}}));
    EXPECT_FALSE(f.Connect(project));
    EXPECT_EQ(
        f.Errors(),
        (Strings{": Unknown identifier (object does not exist).", "nope: Unknown identifier (object does not exist).",
                 "x: Unknown property identifier (wrong object type).", "gone: Unknown identifier (object does not exist)."}));
    // Running after a failed Connect has to be harmless; the test passes when both calls return.
    synthesize.Execute();
    project.Execute();
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
