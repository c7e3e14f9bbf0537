// Mesa's software renderer (and the code generator under it) runs its own worker threads and
// locks inside libraries the thread checker cannot see into; what it reports about them belongs
// to the renderer. Pango matches fonts through fontconfig on its own threads and hands the
// results over with glib's futex locks, which the checker cannot see either.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "race:libLLVM\n"
           "deadlock:swrast_dri.so\n"
           "deadlock:libLLVM\n"
           "called_from_lib:swrast_dri.so\n"
           "race:libfontconfig.so\n"
           "race:libpangoft2-1.0.so\n";
}
