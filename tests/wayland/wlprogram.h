// A program of the test's own run in the background, its output read as it comes, for the
// tests of whole programs on a compositor.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace veneer::test {

// A program of its own, run in the background with its output read as it comes.
class Program {
public:
    // Runs path with args, the environment changed as env says (a null value removes the
    // variable). What it writes is read all the while, so it never waits on a full pipe.
    Program(const std::string& path, const std::vector<std::string>& args,
            const std::map<std::string, std::optional<std::string>>& env) {
        int outPipe[2], errPipe[2];
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : env)
                if (value)
                    setenv(name.c_str(), value->c_str(), 1);
                else
                    unsetenv(name.c_str());
            dup2(outPipe[1], STDOUT_FILENO);
            dup2(errPipe[1], STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        close(outPipe[1]);
        close(errPipe[1]);
        reader_ = std::thread([this, out = outPipe[0], err = errPipe[0]] { Drain(out, err); });
    }
    ~Program() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable())
            reader_.join();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    std::string Out() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return out_;
    }
    std::string Err() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return err_;
    }
    // Whether it has exited, and with which status (-1: not by itself).
    bool Exited(int* status) {
        if (!exited_) {
            int s = 0;
            if (waitpid(pid_, &s, WNOHANG) != pid_)
                return false;
            exited_ = true;
            status_ = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        }
        *status = status_;
        return true;
    }

private:
    // Reads both pipes until the program has closed them.
    void Drain(int out, int err) {
        pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
        std::string* sinks[2] = {&out_, &err_};
        int open = 2;
        while (open > 0) {
            if (poll(fds, 2, -1) < 0)
                break;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buf[4096];
                const ssize_t n = read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    sinks[i]->append(buf, static_cast<size_t>(n));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    mutable std::mutex mutex_;
    std::string out_, err_;
    std::thread reader_;
};

} // namespace veneer::test
