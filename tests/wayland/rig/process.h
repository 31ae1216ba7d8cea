// The processes the rig starts. Each is a direct child that gets SIGTERM when the test process
// dies, however it dies (PR_SET_PDEATHSIG; note it fires when the forking thread ends, so the rig
// is started from the thread that runs the test), and leads a process group of its own, so that
// stopping it also stops what it started itself. Its output goes to a log file.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace wlrig {

struct Launch {
    std::vector<std::string> argv; // argv[0] is looked up in PATH
    std::vector<std::string> env;  // the whole environment, "NAME=value"
    std::string log;               // stdout and stderr go here (appended); empty: /dev/null
    int passFd = -1;               // becomes fd 3 in the child (a -displayfd, a --print-address)
    std::string workDir;           // empty: the test's own
};

class Process {
public:
    Process() = default;
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Start(const Launch& launch, std::string* why);
    pid_t pid() const { return pid_; }
    // Reaps it when it has ended; true while it runs.
    bool Running() const;
    // Its exit status once it ended (-1 while it runs or never started; 128+N for signal N).
    int ExitStatus() const { return status_; }
    // Waits up to deadlineMs for it to end by itself; true when it did.
    bool Wait(int deadlineMs);
    // SIGKILL to the process alone, then reaps it: what a crash looks like to its clients.
    void Kill();
    // SIGTERM to its group, SIGKILL to the group after graceMs, reaped.
    void Stop(int graceMs = 3000);

private:
    pid_t pid_ = -1;
    mutable int status_ = -1;
};

// Runs a short command to its end with a deadline (killed when it overruns); its exit status,
// or -1 when it could not start or overran. Its output goes to launch.log.
int RunToEnd(const Launch& launch, int deadlineMs, std::string* why);

// The environment every started process begins with: PATH and a UTF-8 C locale, nothing of the
// test's own display, session bus or runtime dir.
std::vector<std::string> BaseEnvironment();

// Milliseconds on the monotonic clock.
long long NowMs();

} // namespace wlrig
