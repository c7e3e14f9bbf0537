// Clones of the rotator, the swoop wah, the frequency and pitch shifters, the pitch bender and
// the reverb continue exactly where their originals stand: delay lines, filter memories, LFO
// tables and phases, glides.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "product/effects/CPitchBender.h"
#include "product/effects/CRotator.h"
#include "product/effects/CSimpleFDNReverb.h"
#include "product/effects/CSimpleFrequencyShifter.h"
#include "product/effects/CSimpleHarmonizer.h"
#include "product/effects/CSimpleHarmonizerMultiMono.h"
#include "product/effects/CSimplePitchShifter.h"
#include "product/effects/CSwoopWah.h"
#include "tests/support/dsp/CFilterHarness.h"

using namespace Vesk::Audio::DSP;
using namespace Vesk::Audio::DSP::Filters;
using Vesk::TestSupport::CFilterHarness;

namespace {

// Runs an effect until its internal state is well filled, clones it, and feeds both the same
// further signal. The two outputs must be equal sample for sample, so state missing from the copy
// shows as soon as it affects the sound. A table supplies the effects, and one parameterized test
// body serves them all.
struct CloneCase {
    // Also becomes the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* label;
    // Builds the effect only when the test runs; the caller owns the result.
    std::function<IFilter*()> make;
    // Matched to the effect by position, so reordering an effect's parameters means reordering its
    // row.
    std::vector<double> params;
};

// gtest finds this by argument lookup and prints the label in place of the object's raw bytes.
void PrintTo(const CloneCase& c, std::ostream* os)
{
    *os << c.label;
}

class EffectClonesTest : public testing::TestWithParam<CloneCase> {};

TEST_P(EffectClonesTest, CloneContinuesTheOriginal)
{
    std::unique_ptr<IFilter> original(GetParam().make());
    CFilterHarness harness(*original, 48000.0, 64, 2);
    harness.SetParams(GetParam().params);
    (void)harness.Process(CFilterHarness::Sine(330.0, 48000.0, 7000));

    // The copy must be taken after the first signal and before the second, while both stand at the
    // same point.
    std::unique_ptr<IFilter> clone(original->Clone());
    // The test sets no parameters on the clone; they have to come with the copy.
    CFilterHarness cloneHarness(*clone, 48000.0, 64, 2, false);
    // A new pitch keeps what is left of the 330 Hz signal distinct from the new input.
    const std::vector<float> more = CFilterHarness::Sine(770.0, 48000.0, 9000);
    const auto expected = harness.Process(more);
    const auto actual = cloneHarness.Process(more);
    // No tolerance: equal state and equal input must give equal floats.
    EXPECT_EQ(actual, expected);
}

// The two swoop wah rows differ only in entries 16 and 19, counted from 0. Both harmonizers get
// the same values.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectClonesTest,
    testing::Values(
        CloneCase{"Rotator",
                  [] { return new CRotator(CRotator::Config{2}); },
                  {30, 150, 3000, 1, 0, 0, 40, 60, 300, 13, 7, 1, 1, 100, 50, 80, 0, 10, 0}},
        CloneCase{"SwoopWahLFO", [] { return new CSwoopWah(2); }, {0, 0,    20, 1,  80, 50, 10, 500, 400, 1, 12,
                                                                   0, 2200, 1,  12, 0,  1,  2,  13,  30,  0, 0}},
        CloneCase{"SwoopWahAuto", [] { return new CSwoopWah(2); }, {0, 0,    20, 1,  80, 50, 10, 500, 400, 1, 12,
                                                                    0, 2200, 1,  12, 0,  0,  2,  13,  0,   0, 0}},
        CloneCase{"FrequencyShifter", [] { return new CSimpleFrequencyShifter(2); }, {0, -150, 50, 80, 0}},
        CloneCase{"Reverb", [] { return new CSimpleFDNReverb(2); }, {2, 20, 2, 50, 100, 8000, 100, 30, 0}},
        // Both voices on, panned apart, two oversampled taps each.
        CloneCase{"Harmonizer", [] { return new CSimpleHarmonizer(2); }, {4, 60, 20, 1, 2, 70, -50, 1, -3, 40, 60, 20, 1, 2, 1}},
        CloneCase{"HarmonizerMultiMono",
                  [] { return new CSimpleHarmonizerMultiMono(2); },
                  {4, 60, 20, 1, 2, 70, -50, 1, -3, 40, 60, 20, 1, 2, 1}},
        CloneCase{"PitchShifter", [] { return new CSimplePitchShifter(2); }, {5, 20, 40, 70, 1, 1, 2, -3}},
        CloneCase{"PitchBender", [] { return new CPitchBender(2); }, {40, -7, 9, 60, 25, 0}}),
    [](const testing::TestParamInfo<CloneCase>& info) { return std::string(info.param.label); });

} // namespace
