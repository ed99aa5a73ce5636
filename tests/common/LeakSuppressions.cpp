// Leaks inside the system's graphics and font libraries (not ours) that the leak checker reports
// when a test draws; every test program gets these without any environment setting.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libgallium\n"
           "leak:swrast\n"
           "leak:libfontconfig\n"
           "leak:libX11\n"
           "leak:libdbus\n";
}

// The same for a test program started by hand: the runtime's dynamic-TLS interceptor now and then
// misreads a block of the GL driver's as an old glibc layout and crashes the leak checker at exit.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

#include <cstdlib>

namespace {
// Mesa's software renderer draws with worker threads; a thread still winding down when the leak
// checker stops the process at exit can crash the checker. Tests draw on the calling thread only.
const int kSingleThreadedRenderer = [] {
    ::setenv("LP_NUM_THREADS", "0", 0);
    return 0;
}();
} // namespace
