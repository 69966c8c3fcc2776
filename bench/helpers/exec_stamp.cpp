// exec_stamp [--preload LIBRARY] PROGRAM [ARG...]: writes "exec-stamp <ns>" (the monotonic
// clock, in nanoseconds) to standard error and replaces itself with PROGRAM, in the same
// process; with --preload, PROGRAM (and only PROGRAM) runs with LIBRARY preloaded. The stamp is
// the moment the program starts, taken from outside the program.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    int first = 1;
    if (argc > 3 && std::strcmp(argv[1], "--preload") == 0) {
        ::setenv("LD_PRELOAD", argv[2], 1);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: exec_stamp [--preload LIBRARY] PROGRAM [ARG...]\n");
        return 2;
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "exec-stamp %lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
    ::execvp(argv[first], argv + first);
    std::perror("exec_stamp");
    return 127;
}
