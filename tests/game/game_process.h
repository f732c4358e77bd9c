// Starts the game executable as a child process for the tests that need it running
// while something else happens (a second launch on its folder, a kill), optionally as
// an unprivileged user so that a folder's permissions apply even when tests run as root.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace game_process {

constexpr uid_t kNobody = 65534;

struct Child {
    pid_t pid = -1;
    int output = -1; // stdout and stderr together
};

// The game with args; unprivileged: as the user nobody when the tests run as root.
inline Child start(const std::vector<std::string>& args, bool unprivileged = false) {
    const std::string game = std::string(KUNOICHI_BINARY_DIR) + "/kunoichi";
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
        std::vector<char*> argv{const_cast<char*>(game.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

struct Finished {
    int status = -1; // exit status; -1 when a signal ended it
    std::string output;
};

// Reads everything the child prints and reaps it.
inline Finished finish(Child child) {
    Finished f;
    char buf[512];
    ssize_t n;
    while ((n = read(child.output, buf, sizeof buf)) > 0) f.output.append(buf, static_cast<std::size_t>(n));
    close(child.output);
    int raw = 0;
    if (waitpid(child.pid, &raw, 0) == child.pid && WIFEXITED(raw)) f.status = WEXITSTATUS(raw);
    return f;
}

inline Finished run(const std::vector<std::string>& args, bool unprivileged = false) {
    return finish(start(args, unprivileged));
}

inline void kill(Child& child) {
    ::kill(child.pid, SIGKILL);
    finish(child);
}

} // namespace game_process
