#pragma once
// A file recorder whose worker waits until the test lets it go, and whose results lock the test
// may hold as the worker would. Header-only.
#include "audio/dsp/filters/CFileRecorder.h"
#include "tests/support/dsp/TGatedWorker.h"

namespace Vesk::TestSupport {

class CGatedFileRecorder : public TGatedWorker<Audio::DSP::Filters::CFileRecorder> {
public:
    using CFileRecorder::GetResultsLock;
    using TGatedWorker::TGatedWorker;
    // The worker stops here, before a base's destructor changes the object's type under the
    // worker's virtual call.
    ~CGatedFileRecorder() override
    {
        Open();
        ReleaseWorker();
    }
};

} // namespace Vesk::TestSupport
