#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace wlrig {

namespace {

// The program's path as execvp would find it, worked out before fork: the child of a threaded
// process may only make async-signal-safe calls.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

int StatusOf(const siginfo_t& info) {
    return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

} // namespace

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::vector<std::string> BaseEnvironment() {
    const char* path = std::getenv("PATH");
    return {std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"), "LANG=C.UTF-8",
            "LC_ALL=C.UTF-8"};
}

bool Process::Start(const Launch& launch, std::string* why) {
    Stop();
    status_ = -1;
    if (launch.argv.empty()) {
        *why = "nothing to start";
        return false;
    }
    const std::string program = FindProgram(launch.argv[0]);
    if (program.empty()) {
        *why = launch.argv[0] + " is not installed";
        return false;
    }
    int logFd = -1;
    if (!launch.log.empty())
        logFd = open(launch.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    else
        logFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (logFd < 0 || nullFd < 0) {
        *why = "cannot open the log " + launch.log + ": " + std::strerror(errno);
        if (logFd >= 0)
            close(logFd);
        if (nullFd >= 0)
            close(nullFd);
        return false;
    }
    std::vector<char*> argv = Pointers(launch.argv);
    std::vector<char*> envp = Pointers(launch.env);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(125); // the test died between fork and prctl
        if (launch.passFd >= 0) {
            if (launch.passFd == 3)
                fcntl(3, F_SETFD, 0);
            else if (dup2(launch.passFd, 3) < 0)
                _exit(126);
        }
        if (dup2(nullFd, 0) < 0 || dup2(logFd, 1) < 0 || dup2(logFd, 2) < 0)
            _exit(126);
        close_range(launch.passFd >= 0 ? 4 : 3, ~0U, 0);
        if (!launch.workDir.empty() && chdir(launch.workDir.c_str()) != 0)
            _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(logFd);
    close(nullFd);
    if (child < 0) {
        *why = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    // Also from this side, so a signal to the group cannot miss a child that has not run yet.
    setpgid(child, child);
    pid_ = child;
    return true;
}

bool Process::Running() const {
    if (pid_ <= 0 || status_ >= 0)
        return false;
    // WNOWAIT leaves the zombie, so the group id stays ours until Stop() has signalled the group.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
        status_ = StatusOf(info);
        return false;
    }
    return true;
}

bool Process::Wait(int deadlineMs) {
    const long long end = NowMs() + deadlineMs;
    while (Running()) {
        if (NowMs() >= end)
            return false;
        // SIGCHLD is not ours to catch (the test may have its own use for it), so look again
        // shortly; these are waits for a process to end, not for an answer.
        poll(nullptr, 0, 5);
    }
    return true;
}

void Process::Kill() {
    if (pid_ <= 0)
        return;
    if (Running())
        kill(pid_, SIGKILL);
    Wait(10000);
}

void Process::Stop(int graceMs) {
    if (pid_ <= 0)
        return;
    if (Running()) {
        kill(-pid_, SIGTERM);
        kill(pid_, SIGTERM);
        if (!Wait(graceMs)) {
            kill(pid_, SIGKILL);
            Wait(10000);
        }
    }
    // What it started and left behind, while its zombie still holds the group id.
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int RunToEnd(const Launch& launch, int deadlineMs, std::string* why) {
    Process process;
    if (!process.Start(launch, why))
        return -1;
    if (!process.Wait(deadlineMs)) {
        *why = launch.argv[0] + " did not finish within " + std::to_string(deadlineMs) + " ms";
        process.Stop(0);
        return -1;
    }
    return process.ExitStatus();
}

} // namespace wlrig
