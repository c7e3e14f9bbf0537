// fontconfig and cairo keep process-wide caches of font patterns that they never free before
// exit (menus draw their item titles); the leak checker is told to ignore them in this suite.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
