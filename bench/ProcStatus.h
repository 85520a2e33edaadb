#pragma once

// A figure of this process's memory from /proc/self/status, in KiB:
// "VmRSS" (resident now) or "VmHWM" (the peak). 0 when it cannot be read.

#include <cstdlib>
#include <fstream>
#include <string>

namespace quillmere::bench {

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

} // namespace quillmere::bench
