// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quillane::test {

struct CliResult {
    int exitStatus = -1;  // 128 + the signal when a signal ended it, as the shell tells
    std::string out;      // stdout
    std::string err;      // stderr
};

// Where the command runs and where its standard streams come from and go. By default it runs
// in the test's folder with standard input from /dev/null and standard output captured.
struct CliStreams {
    std::string folder = {};  // the working folder
    std::string input = {};   // a file whose bytes reach standard input through a pipe
    std::string output = {};  // a file that standard output goes to uncaptured ("/dev/full")
    bool readerGone = false;  // standard output is a pipe whose reader ends without reading
};

inline std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Runs the built quillane-cli with `args`, as a script would.
inline CliResult runCli(const std::vector<std::string>& args, const CliStreams& streams = {})
{
    TempDir dir;
    std::string command = shellQuoted(QUILLANE_CLI);
    for (const std::string& arg : args) {
        command.append(" ").append(shellQuoted(arg));
    }
    command = streams.input.empty() ? command + " </dev/null"
                                    : std::string("cat ") + shellQuoted(streams.input) + " | " + command;
    if (!streams.readerGone) {
        command += std::string(" >") + shellQuoted(streams.output.empty() ? dir.path("out") : streams.output);
    }
    command = "{ " + command + std::string(" 2>") + shellQuoted(dir.path("err")) + "; echo $? >" +
              shellQuoted(dir.path("status")) + "; }";
    if (streams.readerGone) {
        command += " | :";
    }
    if (!streams.folder.empty()) {
        command = std::string("cd ") + shellQuoted(streams.folder) + " && " + command;
    }
    [[maybe_unused]] const int shellStatus = std::system(command.c_str());
    CliResult result;
    const std::string status = readFile(dir.path("status"));
    result.exitStatus = status.empty() ? -1 : std::atoi(status.c_str());
    result.out = readFile(dir.path("out"));
    result.err = readFile(dir.path("err"));
    return result;
}

// Two small drops: an STR file of one entry (Shift-JIS text) and a delimited file of one
// string entry and one replacement pair, and their entries as `entries` lists them.
inline const char* const kDropStr =
    "TXT\r\nNumStrings 1\r\n"
    "StringInfo\r\n\tID     \"IDS_B\"\r\n\tValue  \"\x95\x5c\x8e\xa6\"\r\n";
inline const char* const kDropStrEntries = "IDS_B=\x95\x5c\x8e\xa6\r\n";
inline const char* const kDropCsv = "IDS_NEW,,new\r\n,SAY,tell\r\n";
inline const char* const kDropCsvEntries = "IDS_NEW=new\r\nSAY=tell\r\n";

inline std::string dataFile(const std::string& name)
{
    return std::string(QUILLANE_TEST_DATA) + "/" + name;
}

}  // namespace quillane::test
