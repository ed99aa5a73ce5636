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
