// Pango matches fonts through fontconfig on its own threads and hands the results over with glib's
// futex locks, which the thread checker cannot see; what it reports about them belongs to those
// libraries.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libpangoft2-1.0.so\n";
}
