// The process entry of Lumbra: the arguments go on unchanged.
#include "apps/standalone/StandaloneProgram.h"

// GCC tells of AddressSanitizer with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define LUMBRA_MAIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMBRA_MAIN_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(LUMBRA_MAIN_ADDRESS_SANITIZER)
// In the sanitizer build: fontconfig, cairo and librsvg keep process-wide caches, and PortMidi the
// names of its default devices, which they never free before exit; the leak checker would report
// them as the program's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\nleak:librsvg-2.so\nleak:libportmidi.so\n";
}
#endif

int main(int argc, char** argv)
{
    return VeskExt::StandAlonePlugin::DispatchProgram(argc, argv, &VeskExt::StandAlonePlugin::RunStandaloneApplication);
}
