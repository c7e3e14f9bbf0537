// The libraries this suite draws text or renders OpenGL with report what the thread checker
// cannot see into (tests/support/ThreadSuppressions.h).
#include "tests/support/ThreadSuppressions.h"

extern "C" const char* __tsan_default_suppressions()
{
    return LUMBRA_UNINSTRUMENTED_LIBRARIES_SUPPRESSIONS;
}
