/*
 * Checks by address, not by content, which filters share one set of parameter or curve
 * descriptions and which build their own. The first test creates two instances and a clone of each
 * kind and expects the first record of the chosen list to be the same object in all three. The
 * second varies the ranges and channel counts of CPeakMeter and expects sharing only for the
 * common shapes, while names, limits and counts must be right in either case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CPeakMeter.h"
#include "audio/dsp/filters/CSimplePan.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;

namespace {

// Kinds whose parameter (or curve) descriptions are alike in every instance hold them once per
// module: two instances and a clone answer with the very same records.
enum class EList { kInputParams, kPrivateOutputParams, kOutputCurves };

// Returns a reference to the filter's own record, never a copy, so that callers can compare
// addresses. The list must not be empty.
const Vesk::DataModel::IConstObjectInfo& First(const IFilter& filter, EList list)
{
    switch (list) {
    case EList::kInputParams: return filter.GetInputParamsInfo().GetAt(0);
    case EList::kPrivateOutputParams: return filter.GetPrivateOutputParamsInfo().GetAt(0);
    default: return filter.GetOutputCurvesInfo().GetAt(0);
    }
}

int Count(const IFilter& filter, EList list)
{
    switch (list) {
    case EList::kInputParams: return filter.GetInputParamsInfo().GetCount();
    case EList::kPrivateOutputParams: return filter.GetPrivateOutputParamsInfo().GetCount();
    default: return filter.GetOutputCurvesInfo().GetCount();
    }
}

TEST(SharedDescriptionsTest, InstancesAndClonesOfAKindAnswerWithTheSameRecords)
{
    struct SCase {
        const char* label;
        std::function<IFilter*()> make;
        EList list;
    };
    const SCase cases[] = {
        {"peak meter", [] { return new CPeakMeter(CPeakMeter::Create{}); }, EList::kInputParams},
        {"stereo peak meter outputs", [] { return new CPeakMeter(CPeakMeter::Create{}); }, EList::kPrivateOutputParams},
        {"mono peak meter outputs", [] { return new CPeakMeter(CPeakMeter::Create{1}); }, EList::kPrivateOutputParams},
        {"pan", [] { return new CSimplePan(); }, EList::kInputParams},
        {"recorder", [] { return new CFileRecorder(CFileRecorder::Create{}); }, EList::kInputParams},
        {"gain curves", [] { return new CGain(CGain::Create{2}); }, EList::kOutputCurves},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        // All three filters stay alive until the comparisons are done. Separate records would then
        // have to lie at different addresses, so equal addresses do prove sharing.
        const std::unique_ptr<IFilter> a(c.make());
        const std::unique_ptr<IFilter> b(c.make());
        const std::unique_ptr<IFilter> clone(a->Clone());
        // Guards the GetAt(0) inside First and keeps two empty lists from passing as alike.
        ASSERT_GT(Count(*a, c.list), 0);
        EXPECT_EQ(Count(*b, c.list), Count(*a, c.list));
        EXPECT_EQ(Count(*clone, c.list), Count(*a, c.list));
        EXPECT_EQ(&First(*b, c.list), &First(*a, c.list));
        EXPECT_EQ(&First(*clone, c.list), &First(*a, c.list));
    }
}

// Meters of other ranges or channel counts describe their own outputs; the shared ones read as a
// meter's own would.
TEST(SharedDescriptionsTest, PeakMeterOutputsOfTheirOwnRangesAndNames)
{
    struct SCase {
        CPeakMeter::Create create;
        const char* firstName;
        // Has to repeat the third value of create, the upper limit that the outputs report.
        double max;
    };
    for (const SCase& c :
         {SCase{{2, -60.0, 0.0, 0.0, true}, "Peak(1)", 0.0}, SCase{{1, -60.0, 0.0, 0.0, true}, "Peak", 0.0},
          SCase{{2, -60.0, 6.0, 0.0, true}, "Peak(1)", 6.0}, SCase{{3, -60.0, 0.0, 0.0, true}, "Peak(1)", 0.0}}) {
        SCOPED_TRACE(c.create.channels);
        const CPeakMeter a(c.create), b(c.create);
        const auto& outputs = a.GetPrivateOutputParamsInfo();
        // Four outputs per channel, so a stereo meter has 8 and a three-channel meter 12.
        ASSERT_EQ(outputs.GetCount(), 4 * c.create.channels);
        EXPECT_STREQ(outputs.GetAt(0).GetName(), c.firstName);
        EXPECT_EQ(outputs.GetAt(0).GetMax(), c.max);
        EXPECT_EQ(outputs.GetAt(0).GetMin(), -60.0);
        // The meter's values appear only in the private list.
        EXPECT_EQ(a.GetOutputParamsInfo().GetCount(), 0);
        // Sharing is expected for one or two channels with an upper limit of 0. Of the four cases
        // the first two share; the third differs by its limit of 6 and the fourth by its three
        // channels.
        EXPECT_EQ(&b.GetPrivateOutputParamsInfo().GetAt(0) == &outputs.GetAt(0), c.create.channels <= 2 && c.max == 0.0);
    }
}

} // namespace
