#pragma once

// What the benchmarks share: the process's memory figures, the page cache
// dropped for cold runs, and the median of a run's timings.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quillmere::bench {

// A figure of this process's memory from /proc/self/status, in KiB:
// "VmRSS" (resident now) or "VmHWM" (the peak). 0 when it cannot be read.
inline long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    }
    return 0;
}

// Empties the kernel's page cache (needs root); says on stderr when it
// cannot, naming the benchmark.
inline bool dropPageCache(const char *benchmark)
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    const bool done = fd >= 0 && ::write(fd, "3", 1) == 1;
    if (fd >= 0)
        ::close(fd);
    if (!done)
        std::fprintf(stderr, "%s: cannot drop the page cache (needs root)\n", benchmark);
    return done;
}

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace quillmere::bench
