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
};

} // namespace Vesk::TestSupport
