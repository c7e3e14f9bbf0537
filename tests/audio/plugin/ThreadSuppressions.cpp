// The plug-in editor's tests draw skins, whose text goes through libraries the thread checker
// cannot see into (tests/support/ThreadSuppressions.h).
#include "tests/support/ThreadSuppressions.h"

extern "C" const char* __tsan_default_suppressions()
{
    return LUMBRA_UNINSTRUMENTED_LIBRARIES_SUPPRESSIONS;
}
