#pragma once

// Blocks of a host that hands a plug-in the same output buffer block after block and may write
// into it between blocks, hand another one, or process in place (the output is the input's
// buffer). Whatever it did, a block must put out exactly what the core makes: the input (gain 1)
// or +0.0 in every sample.

#include <limits>
#include <vector>

namespace Vesk::TestSupport {

struct CHostOutputStep {
    const char* label;
    float level;   // of the input
    int write;     // -1: nothing, else the sample the host writes into the output before the block
    float written; // what it writes there
    bool otherBuffer;
    bool inPlace;
};

// The steps, 64-sample blocks: sound, rest, the host's writes (a sample, -0.0, a subnormal, NaN),
// another buffer, in place (silent, below the silence threshold, sound), sound after rest.
inline std::vector<CHostOutputStep> HostOutputSteps()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {"sound", 0.5f, -1, 0.0f, false, false},
        {"first silence", 0.0f, -1, 0.0f, false, false},
        {"at rest", 0.0f, -1, 0.0f, false, false},
        {"host writes a sample", 0.0f, 40, 7.0f, false, false},
        {"at rest again", 0.0f, -1, 0.0f, false, false},
        {"host writes -0.0", 0.0f, 0, -0.0f, false, false},
        {"host writes a subnormal at the end", 0.0f, 63, 1e-42f, false, false},
        {"host writes NaN", 0.0f, 17, nan, false, false},
        {"another buffer", 0.0f, -1, 0.0f, true, false},
        {"back to the first", 0.0f, -1, 0.0f, false, false},
        {"in place, silent", 0.0f, -1, 0.0f, false, true},
        {"in place, a level below the silence threshold", 1e-12f, -1, 0.0f, false, true},
        {"in place, sound", 0.25f, -1, 0.0f, false, true},
        {"sound after rest", 0.25f, -1, 0.0f, false, false},
        {"silence after sound", 0.0f, -1, 0.0f, false, false},
    };
}

// What the step's block must put out in every sample: in place, the core's clearing of a level
// below the silence threshold comes back.
inline float ExpectedHostOutput(const CHostOutputStep& step)
{
    return step.inPlace && step.level < 1e-10f ? 0.0f : step.level;
}

} // namespace Vesk::TestSupport
