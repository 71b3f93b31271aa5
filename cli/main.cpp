// SPDX-License-Identifier: GPL-3.0-or-later
// quillane-cli: the merges of the window, for scripts and pipelines.

#include <csignal>
#include <exception>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_without_freeing.h"
#include "cli/options.h"
#include "cli/standard_output.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "startup/icu_allocation.h"
#include "startup/malloc_tuning.h"

namespace {

using namespace quillane;

int run(const Options& options)
{
    if (options.action == Options::Action::ShowUsage) {
        writeStandardOutput(usageText());
        return 0;
    }
    if (options.action == Options::Action::ShowVersion) {
        writeStandardOutput("quillane-cli " QUILLANE_VERSION "\n");
        return 0;
    }
    const CodePage codePage(options.codePage);
    return options.command->run(options, codePage);
}

}  // namespace

int main(int argc, char** argv)
{
    tuneMalloc();
    // A write to a pipe whose reader has gone then fails with its message, as any failed write,
    // instead of ending the process by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Reading the arguments allocates too: running out of memory there is told as anywhere.
    try {
        static const std::string icuFailureReport = failureReportText(kOutOfMemoryMessage) + '\n';
        endProcessWhenIcuRunsOutOfMemory(icuFailureReport.c_str());
        return run(parseArguments(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "quillane-cli: " << error.message << "\n\n" << usageText();
        return 2;
    } catch (const std::exception& error) {
        std::cerr << failureReportText(failureMessage(error)) << '\n';
    }
    exitWithoutFreeing(1);
    return 1;
}
