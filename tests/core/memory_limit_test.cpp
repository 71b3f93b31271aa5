// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "merge/drop_processing.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/text_comparison.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"
#include "table/row_table.h"

namespace quillane {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // their shadow memory takes far more address space than any limit
#else
constexpr bool kSanitized = false;
#endif

// How the child's merge ended, as its exit status.
enum Outcome { kFailedAndKept = 0, kNoFailure = 2, kOtherMessage = 3, kTableChanged = 4 };

std::string logLines(std::size_t bytes)
{
    std::mt19937 random(11);
    std::string log;
    char word[16];
    while (log.size() < bytes) {
        for (int i = 0; i < 9; ++i) {
            std::snprintf(word, sizeof word, "%08x ", static_cast<unsigned>(random()));
            log += word;
        }
        log += '\n';
    }
    return log;
}

// In a child process whose address space may grow by `headroom` bytes: drops the file on a
// table of two rows.
Outcome mergeUnderLimit(const std::string& drop, std::size_t headroom)
{
    const CodePage codePage;
    const TextComparison comparison(codePage, "ja");
    RowTable table(codePage);
    table.append("IDS_A", "first 0000");
    table.append("IDS_B", "second");

    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    const struct rlimit bound {
        limit, limit
    };
    ::setrlimit(RLIMIT_AS, &bound);

    test::RecordingFeedback feedback;
    try {
        processDrop({drop}, table, comparison, feedback);
        return kNoFailure;
    } catch (const std::exception& caught) {
        if (failureMessage(caught) != kOutOfMemoryMessage) {
            std::fprintf(stderr, "failure: %s\n", failureMessage(caught).c_str());
            return kOtherMessage;
        }
    }
    const bool kept = table.count() == 2 && table.at(0).text == "first 0000" &&
                      table.at(1).text == "second" && table.at(0).status == RowStatus::None &&
                      table.at(1).status == RowStatus::None;
    return kept ? kFailedAndKept : kTableChanged;
}

std::string tinyPoMessages(std::size_t count)
{
    std::string po;
    for (std::size_t i = 0; i < count; ++i) {
        po += "msgctxt \"IDS_" + std::to_string(i) + "\"\nmsgid \"x\"\nmsgstr \"y\"\n\n";
    }
    return po;
}

// A log dropped by mistake whose every line becomes a find text, and a PO file whose parsed
// messages take many times its size (its parser would end the process when an allocation
// failed), need more memory than the process may take: the merge ends with the out-of-memory
// message and the table as it was, and the process lives on.
TEST(MemoryLimit, MergeBeyondTheAddressSpaceLimitFailsAndKeepsTheTable)
{
    if (kSanitized) {
        GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
    }
    const test::TempDir dir;
    const std::string drops[] = {dir.write("log.txt", logLines(std::size_t{8} << 20)),
                                 dir.write("messages.po", tinyPoMessages(200'000))};
    for (const std::string& drop : drops) {
        SCOPED_TRACE(drop);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::_exit(mergeUnderLimit(drop, std::size_t{48} << 20));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), kFailedAndKept)
            << "1: ended by the parser, 2: no failure, 3: another message, 4: the table changed";
    }
}

}  // namespace
}  // namespace quillane
