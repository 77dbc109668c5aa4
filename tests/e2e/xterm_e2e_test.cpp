// The real program in a real xterm (Debian's, on a virtual X server), with
// keys pressed through the X server as a keyboard would: what xterm itself
// sends for Alt+letter and for an umlaut, not what a test believes it sends.
// The program's output is logged by script(1) and shown by libvterm.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/kalmora_session.h"
#include "tests/e2e/run_without_terminal.h"
#include "tests/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using e2e::PtyTerminal;

// The program's path on PATH, or empty.
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// A process started here and killed, if it still runs, at the end.
class Process {
  public:
    // Starts argv[0] (a full path) with the extra environment, in `folder`;
    // the child's fd `outputFd` becomes `output` where that is given.
    Process(std::vector<std::string> argv, const std::vector<std::string>& environment,
            const std::string& folder = {}, int output = -1, int outputFd = -1) {
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ != 0) return;
        if (output == outputFd)
            ::fcntl(output, F_SETFD, 0);
        else if (output >= 0)
            ::dup2(output, outputFd);
        for (const std::string& variable : environment)
            ::putenv(const_cast<char*>(variable.c_str()));
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ~Process() {
        if (pid_ <= 0 || ended_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return pid_ > 0; }
    // Whether it ended within the time.
    bool WaitForEnd(int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return ended_ = true;
            ::usleep(20'000);
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

class XtermEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xterm", "xdotool", "script", "tail"})
            if (OnPath(tool).empty())
                GTEST_SKIP() << tool << " is not installed (scripts/test.sh installs it as root)";
        // The server picks a free display and names it on the pipe. Two servers
        // starting at once may pick the same one, and the later then ends
        // ("server already running"): a server counts once it answers.
        for (int tries = 0; tries < 3 && display_.empty(); ++tries) {
            std::string number = StartServer();
            if (number.empty()) continue;
            display_ = "DISPLAY=:" + number;
            if (!Xdotool({"getdisplaygeometry"}) || server_->WaitForEnd(1)) display_.clear();
        }
        if (display_.empty()) GTEST_SKIP() << "Xvfb did not start";
    }

    // Starts a server; its display number, or empty.
    std::string StartServer() {
        server_.reset();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return {};
        server_.emplace(std::vector<std::string>{OnPath("Xvfb"), "-displayfd", "3", "-screen", "0",
                                                 "800x600x24", "-nolisten", "tcp"},
                        std::vector<std::string>{}, std::string(), fds[1], 3);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        return number;
    }

    // xterm -e script -c KALMORA LOG, in the folder of the shipped texts.
    // script runs in a session of its own and outlives a killed xterm, so
    // it names itself for the end of the test.
    void StartXterm() {
        log_ = scratch_.Path() / "typescript";
        scriptPid_ = scratch_.Path() / "script.pid";
        const std::string command = "echo $$ >" + scriptPid_.string() + " && exec " +
                                    OnPath("script") + " -q -f -c " + KALMORA_BINARY + " " +
                                    log_.string();
        xterm_.emplace(std::vector<std::string>{OnPath("xterm"), "-geometry", "80x25", "-e",
                                                "/bin/sh", "-c", command},
                       std::vector<std::string>{display_, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"},
                       KALMORA_DATA_DIR);
    }
    // Whatever is left of script ends; the program with it, by the hang-up.
    void TearDown() override {
        std::ifstream file(scriptPid_);
        pid_t pid = 0;
        if (!(file >> pid) || pid <= 0) return;
        // Only while it is still script: an ended one's number may be another's.
        std::string name;
        std::ifstream("/proc/" + std::to_string(pid) + "/comm") >> name;
        if (name == "script") ::kill(pid, SIGKILL);
    }

    // xdotool with the arguments, on this server.
    bool Xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {OnPath("env"), display_, OnPath("xdotool")};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const auto run = e2e::RunWithoutTerminal(argv);
        if (run) window_ = run->standardOutput.substr(0, run->standardOutput.find('\n'));
        return run && run->status.exited && run->status.code == 0;
    }
    // A key as the X server's keyboard presses it, into the focused xterm
    // (xterm ignores keys sent to a window by name).
    bool Press(const std::string& key) { return Xdotool({"key", key}); }

    kalmora::testing::ScratchDirectory scratch_{"kalmora-xterm"};
    std::optional<Process> server_;
    std::optional<Process> xterm_;
    std::string display_;
    fs::path log_;
    fs::path scriptPid_;
    std::string window_;
};

TEST_F(XtermEndToEnd, AltOpensTheMenusAndAnUmlautArrivesAsItself) {
    StartXterm();
    ASSERT_TRUE(xterm_->Started());
    // Found, the window may not be mapped yet, and focusing it fails until it is.
    ASSERT_TRUE(Xdotool({"search", "--sync", "--onlyvisible", "--class", "xterm"}));
    const std::string window = window_;
    bool focused = false;
    for (int tries = 0; !focused && tries < 50; ++tries) {
        focused = Xdotool({"windowfocus", "--sync", window});
        if (!focused) ::usleep(100'000);
    }
    ASSERT_TRUE(focused);
    // What the program wrote, replayed as the xterm shows it.
    PtyTerminal screen({.argv = {OnPath("tail"), "-c", "+1", "-F", log_.string()}});
    ASSERT_TRUE(screen.WaitForText("Kalmora")) << screen.ScreenText();
    screen.WaitForSilence();

    ASSERT_TRUE(Press("alt+e"));
    EXPECT_TRUE(screen.WaitForText("Italienisch")) << screen.ScreenText();
    ASSERT_TRUE(Press("Escape"));
    EXPECT_TRUE(e2e::Gone(screen, "Italienisch"));

    // "Eingabe" of the menu "Datenbank", then an umlaut typed into the form.
    ASSERT_TRUE(Press("alt+a"));
    ASSERT_TRUE(screen.WaitForText("Eingabe")) << screen.ScreenText();
    ASSERT_TRUE(Press("Return"));
    ASSERT_TRUE(screen.WaitForText("Veranstaltung:")) << screen.ScreenText();
    screen.WaitForSilence();
    // The event's field, below its label.
    const int row = [&] {
        for (int y = 0; y + 1 < screen.Rows(); ++y)
            if (screen.RowText(y).find("Veranstaltung:") != std::string::npos) return y + 1;
        return 0;
    }();
    // xdotool maps "ä" onto a spare key just before it presses that key, and
    // under load xterm may see the press before the new mapping: it types
    // nothing then, so the umlaut is typed again until it shows.
    const auto umlautShows = [&] { return screen.RowText(row).find("ä") != std::string::npos; };
    bool shown = false;
    for (int tries = 0; !shown && tries < 5; ++tries) {
        ASSERT_TRUE(Xdotool({"type", "ä"}));
        shown = screen.WaitFor(umlautShows, 2000);
    }
    EXPECT_TRUE(shown) << screen.ScreenText();

    // Esc leaves the form; "Exit" ends the program, and with it the xterm.
    ASSERT_TRUE(Press("Escape"));
    ASSERT_TRUE(e2e::Gone(screen, "Veranstaltung"));
    for (const char* key : {"alt+k", "Down", "Return"})
        ASSERT_TRUE(Press(key));
    EXPECT_TRUE(xterm_->WaitForEnd(e2e::kTimeoutMs));
    screen.WaitForSilence();
    EXPECT_TRUE(screen.Modes().IsPlain()) << e2e::Describe(screen.Modes());
}

} // namespace
