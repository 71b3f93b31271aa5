#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quillane::test {

struct CliResult {
    int exitStatus = -1;
    std::string out;  // stdout
    std::string err;  // stderr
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
inline CliResult runCli(const std::vector<std::string>& args)
{
    TempDir dir;
    std::string command = shellQuoted(QUILLANE_CLI);
    for (const std::string& arg : args) {
        command += " " + shellQuoted(arg);
    }
    command += " >" + shellQuoted(dir.path("out")) + " 2>" + shellQuoted(dir.path("err")) + " </dev/null";
    const int status = std::system(command.c_str());
    CliResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(dir.path("out"));
    result.err = readFile(dir.path("err"));
    return result;
}

inline std::string dataFile(const std::string& name)
{
    return std::string(QUILLANE_TEST_DATA) + "/" + name;
}

}  // namespace quillane::test
