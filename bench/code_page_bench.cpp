// Making a code page: its tables of which bytes and which double-byte characters come back
// unchanged from a round trip through UTF-16. Every drop read on its own thread makes one.

#include <benchmark/benchmark.h>

#include "platform/code_page.h"

namespace {

void BM_MakeCodePage(benchmark::State& state)
{
    for (auto _ : state) {
        const quillane::CodePage codePage(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(&codePage);
    }
}
BENCHMARK(BM_MakeCodePage)->Arg(932)->Arg(1252)->Unit(benchmark::kMillisecond);

}  // namespace
