/*
 * Starts Xvfb as a child process, learns its display number through a pipe, and runs other
 * programs against that display. Start must succeed before Run or Spawn, which both use display_.
 * A child from Spawn is the caller's to end with StopChild.
 */
#include "xserver.h"

#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace veneer::test {

void EndWithParent() {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void StopChild(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // 500 polls 10 ms apart give the child about five seconds; a successful waitpid also reaps it.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool XServer::Start(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe for Xvfb";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        EndWithParent();
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", "+extension", "MIT-SHM",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent's copy of the write end must go, or a child that exits early would give no end of
    // file and the loop below would wait out its timeout.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        why_ = "cannot fork for Xvfb";
        return false;
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The ten seconds apply to each byte, not to the whole number; reading "99" and a newline
    // gives ":99".
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        why_ = "Xvfb did not start (is the xvfb package installed?)";
        Stop();
        return false;
    }
    display_ = ":" + number;
    return true;
}

void XServer::Stop() {
    StopChild(pid_);
    // Forgetting the pid makes a repeated Stop, such as the destructor's, do nothing.
    pid_ = -1;
}

int XServer::Run(const std::string& command) const {
    const std::string line = "DISPLAY=" + display_ + " " + command;
    return std::system(line.c_str());
}

pid_t XServer::Spawn(const std::string& command) const {
    const pid_t child = fork();
    if (child == 0) {
        EndWithParent();
        setenv("DISPLAY", display_.c_str(), 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

} // namespace veneer::test
