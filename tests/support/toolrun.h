// Running a built program, such as one of the command-line tools, and capturing what it says.
#pragma once

#include <string>
#include <vector>

namespace veneer::test {

struct ToolRun {
    // The exit status, or -1 when the program did not exit by itself (a signal, an abort).
    int status = -1;
    std::string out, err;
};

// Runs program with args, without a shell, in the current environment; its standard output and
// error are captured apart. Fails the test when the program cannot be started.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args);
// The same with standard output written to the file at outputPath (made or emptied first),
// such as /dev/full; run.out stays empty.
ToolRun RunToolInto(const std::string& program, const std::vector<std::string>& args,
                    const std::string& outputPath);

} // namespace veneer::test
