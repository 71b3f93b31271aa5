#include "platform/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quillane {

void restartWithHugePages(char** argv)
{
    constexpr const char* kVariable = "GLIBC_TUNABLES";
    constexpr const char* kHugePages = "glibc.malloc.hugetlb=1";
    const char* tunables = std::getenv(kVariable);
    const std::string current = tunables != nullptr ? tunables : "";
    if (current.find("glibc.malloc.hugetlb") != std::string::npos) {
        return;
    }
    const std::string value = current.empty() ? kHugePages : current + ":" + kHugePages;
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
