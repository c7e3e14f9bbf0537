// Runlet: runs one exported function of a plug-in bundle in a process of its own, so that a
// plug-in deliverable can scan out of process (a plug-in that crashes takes only Runlet down).
//
//   Runlet <bundle path> [<function name> [<arguments>...]]
//
// The function (default "main") has the signature of a C main and receives the arguments from the
// bundle path on. Runlet exits with its result; with no argument it exits with 0 at once. A bundle
// that is missing or does not load, or that lacks the function, ends Runlet with a non-zero code
// of its own (after the progress lines already printed), so that a caller never mistakes a scan
// that never ran for one that finished.
#include <cstdio>

#include "framework/core/core/CCharString.h"
#include "framework/core/system/Bundles.h"
#include "framework/core/system/Paths.h"

namespace {

constexpr const char* kDefaultFunction = "main";
// The exit codes of the loader's own failures (a called function answers for itself).
constexpr int kExitNoBundle = 120;
constexpr int kExitNoFunction = 121;

using EntryFunction = int (*)(int, char**);

} // namespace

// GCC tells of AddressSanitizer with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define RUNLET_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNLET_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(RUNLET_ADDRESS_SANITIZER)
// The called function is other code's (a plug-in's), whose leaks at exit must not replace its
// result with the leak checker's exit code.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv)
{
    if (argc < 2)
        return 0;
    Vesk::Core::CCharString path(argv[1]);
    Vesk::System::NormalizePath(path);
    if (path.IsEmpty())
        return kExitNoBundle;
    std::printf("Loading %s\n", path.GetString());
    std::fflush(stdout);
    // Kept loaded until the process ends.
    Vesk::System::BundleRef bundle = Vesk::System::LoadBundle(path.GetString(), nullptr);
    if (bundle == nullptr)
        return kExitNoBundle;
    const char* name = argc > 2 ? argv[2] : kDefaultFunction;
    std::printf("Loading %s\n", name);
    std::fflush(stdout);
    auto function = reinterpret_cast<EntryFunction>(Vesk::System::GetBundleFunction(bundle, name));
    if (function == nullptr)
        return kExitNoFunction;
    std::printf("Executing %s\n", name);
    std::fflush(stdout);
    return function(argc - 1, argv + 1);
}
