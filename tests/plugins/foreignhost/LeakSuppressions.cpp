// fontconfig and cairo keep process-wide caches of font patterns that they never free before
// exit; the leak checker is told to ignore them in this suite.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\nleak:librsvg-2.so\n";
}
