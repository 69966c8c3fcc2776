// Defaults for ThreadSanitizer builds of this test binary (unused otherwise).
//
// Debian's Qt is not instrumented, and its raster engine hands large fills to a thread pool that
// it synchronises through futexes, which ThreadSanitizer cannot see. Whenever a window paints,
// the heap traffic of those pool threads then shows up as races inside Qt. Reports from
// interceptors called by uninstrumented libraries are left out; every access made by our own
// code stays checked.
extern "C" const char* __tsan_default_options();

extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
