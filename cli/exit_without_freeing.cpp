// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/exit_without_freeing.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUILLANE_SANITIZED 1
#endif
#endif

namespace quillane {

// Ends the process through std::_Exit, which runs neither destructors nor atexit handlers. With
// QUILLANE_SANITIZED defined the body is empty and `status` goes unused.
void exitWithoutFreeing([[maybe_unused]] int status)
{
#ifndef QUILLANE_SANITIZED
    std::_Exit(status);
#endif
}

}  // namespace quillane
