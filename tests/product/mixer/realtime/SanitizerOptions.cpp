// The address sanitizer's defaults for the suite of links paced in real time. Its quarantine of
// freed memory, once full, is recycled while the threads that free wait: at a moment fixed by how
// much the suite frees (55 s into the jitter test), the send filter's worker stalled for 1 to
// 4 ms, more than the link's margin and less than a stall the test can tell from the jitter it
// plays through. Without the quarantine no thread of the link stalls; the suites that run the
// same filters without pacing keep it and find what is used after it was freed.
//
// Options given in ASAN_OPTIONS still win over these.
#if defined(__SANITIZE_ADDRESS__)
#define LUMBRA_REALTIME_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMBRA_REALTIME_ASAN 1
#endif
#endif

#ifdef LUMBRA_REALTIME_ASAN
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}
#endif
