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
const Vesk::DataModel::IConstObjectInfo& First(const IFilter& filter, bool curves)
{
    if (curves)
        return filter.GetOutputCurvesInfo().GetAt(0);
    return filter.GetInputParamsInfo().GetAt(0);
}

int Count(const IFilter& filter, bool curves)
{
    return curves ? filter.GetOutputCurvesInfo().GetCount() : filter.GetInputParamsInfo().GetCount();
}

TEST(SharedDescriptionsTest, InstancesAndClonesOfAKindAnswerWithTheSameRecords)
{
    struct SCase {
        const char* label;
        std::function<IFilter*()> make;
        bool curves;
    };
    const SCase cases[] = {
        {"peak meter", [] { return new CPeakMeter(CPeakMeter::Create{}); }, false},
        {"pan", [] { return new CSimplePan(); }, false},
        {"recorder", [] { return new CFileRecorder(CFileRecorder::Create{}); }, false},
        {"gain curves", [] { return new CGain(CGain::Create{2}); }, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<IFilter> a(c.make());
        const std::unique_ptr<IFilter> b(c.make());
        const std::unique_ptr<IFilter> clone(a->Clone());
        ASSERT_GT(Count(*a, c.curves), 0);
        EXPECT_EQ(Count(*b, c.curves), Count(*a, c.curves));
        EXPECT_EQ(Count(*clone, c.curves), Count(*a, c.curves));
        EXPECT_EQ(&First(*b, c.curves), &First(*a, c.curves));
        EXPECT_EQ(&First(*clone, c.curves), &First(*a, c.curves));
    }
}

} // namespace
