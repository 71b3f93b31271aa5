#include "platform/malloc_tuning.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quillane {

void restartWithMallocTuning(char** argv)
{
    constexpr const char* kVariable = "GLIBC_TUNABLES";
    constexpr const char* kTuning =
        "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=1:glibc.malloc.mmap_threshold=33554432:"
        "glibc.malloc.trim_threshold=1073741824";
    const char* tunables = std::getenv(kVariable);
    const std::string current = tunables != nullptr ? tunables : "";
    if (current.find("glibc.malloc.") != std::string::npos) {
        return;  // tuned already, by this program or by the user
    }
    const std::string value = current.empty() ? kTuning : current + ":" + kTuning;
    if (::setenv(kVariable, value.c_str(), 1) != 0) {
        return;
    }
    ::execv("/proc/self/exe", argv);
    ::unsetenv(kVariable);  // the exec failed: stay as we are, and keep the environment as it was
    if (!current.empty()) {
        ::setenv(kVariable, current.c_str(), 1);
    }
}

}  // namespace quillane
