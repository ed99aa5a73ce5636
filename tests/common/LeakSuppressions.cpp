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

#include <cstdlib>

namespace {
// Mesa's software renderer draws with worker threads; a thread still winding down when the leak
// checker stops the process at exit can crash the checker. Tests draw on the calling thread only.
const int kSingleThreadedRenderer = [] {
    ::setenv("LP_NUM_THREADS", "0", 0);
    return 0;
}();
} // namespace
