// The script library is not built with the thread sanitizer: the sanitizer cannot see its atomic
// reference counts or its garbage collector's hand-over between threads, and would report the
// library's own frees and copies as races. Calls the library itself makes into intercepted
// functions (memcpy, delete, ...) are therefore ignored, and so are the size headers of the
// library's memory blocks, which its collector may free on another thread than the one that
// allocated them. Every other access of our code stays checked. The OpenGL tests' renderer (Mesa's
// software renderer and its code generator) runs worker threads and locks that the checker cannot
// see into either, as in the GUI suite.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libangelscript.so.2.35.1\n"
           "called_from_lib:libangelscript-addon.so.2.35.1\n"
           "race:framework/scripting/ScriptMemory.cpp\n"
           "race:swrast_dri.so\n"
           "race:libLLVM\n"
           "deadlock:swrast_dri.so\n"
           "deadlock:libLLVM\n"
           "called_from_lib:swrast_dri.so\n";
}
#endif
