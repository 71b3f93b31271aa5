// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program (LD_PRELOAD) to make one allocation of the C heap fail: the Nth
// call of malloc, calloc, realloc or an aligned allocation after main has begun returns null
// with ENOMEM, N taken from $QUILLANE_FAILING_MALLOC. At exit, by exit or _Exit, the number of
// allocations counted is written to the file $QUILLANE_MALLOC_COUNT names, so that a caller
// knows whether the Nth was reached. Allocations before main (the loader, static objects) are
// not counted.

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<bool> g_counting{false};
std::atomic<unsigned long> g_count{0};
unsigned long g_failing = 0;  // 0: none fails
const char* g_countPath = nullptr;

// True for the one allocation that is to fail.
bool failsNow()
{
    if (!g_counting.load(std::memory_order_relaxed)) {
        return false;
    }
    if (g_count.fetch_add(1) + 1 != g_failing) {
        return false;
    }
    errno = ENOMEM;
    return true;
}

// Written with system calls alone: the heap may be what failed.
void writeCount()
{
    if (g_countPath == nullptr) {
        return;
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lu\n", g_count.load());
    const int fd = ::open(g_countPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, text, static_cast<std::size_t>(length));
        ::close(fd);
    }
}

using MainFunction = int (*)(int, char**, char**);
MainFunction g_main = nullptr;

int countingMain(int argc, char** argv, char** environment)
{
    if (const char* failing = std::getenv("QUILLANE_FAILING_MALLOC")) {
        g_failing = std::strtoul(failing, nullptr, 10);
    }
    g_countPath = std::getenv("QUILLANE_MALLOC_COUNT");
    std::atexit(writeCount);
    g_counting = true;
    return g_main(argc, argv, environment);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
    return failsNow() ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return failsNow() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    return failsNow() ? nullptr : __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return failsNow() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    void* allocated = memalign(alignment, size);
    if (allocated == nullptr) {
        return ENOMEM;
    }
    *block = allocated;
    return 0;
}

void _Exit(int status)
{
    writeCount();
    ::syscall(SYS_exit_group, status);
    __builtin_unreachable();
}

// The program's start, taken over to begin counting when its main begins.
int __libc_start_main(MainFunction main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*loaderFini)(), void* stackEnd)
{
    using StartMain = int (*)(MainFunction, int, char**, void (*)(), void (*)(), void (*)(), void*);
    const auto realStartMain = reinterpret_cast<StartMain>(::dlsym(RTLD_NEXT, "__libc_start_main"));
    g_main = main;
    return realStartMain(countingMain, argc, argv, init, fini, loaderFini, stackEnd);
}

}  // extern "C"
