#pragma once

// What the thread checker reports inside libraries it cannot see into. Mesa's software renderer
// (and the code generator under it) runs its own worker threads and locks; Pango matches fonts
// through fontconfig on its own threads and hands the results over with glib's futex locks. The
// suites that draw text or render OpenGL return this from their __tsan_default_suppressions. A
// string literal, so that a suite can put its own lines before it: the checker asks for the
// suppressions while it starts, before any allocation may be made.
#define LUMBRA_UNINSTRUMENTED_LIBRARIES_SUPPRESSIONS                                                                             \
    "race:swrast_dri.so\n"                                                                                                       \
    "race:libLLVM\n"                                                                                                             \
    "deadlock:swrast_dri.so\n"                                                                                                   \
    "deadlock:libLLVM\n"                                                                                                         \
    "called_from_lib:swrast_dri.so\n"                                                                                            \
    "race:libfontconfig.so\n"                                                                                                    \
    "race:libpangoft2-1.0.so\n"                                                                                                  \
    "race:libpango-1.0.so\n"                                                                                                     \
    "race:libglib-2.0.so\n"
