#include "ui/driver/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "files/file_descriptor.h"

namespace ui {
namespace {

// A pseudo-terminal whose far end the restore takes as its terminal.
class RestoreOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(slave_, 0);
        std::string error;
        restore_ = TerminalRestore::Install(slave_, slave_, error);
        ASSERT_TRUE(restore_) << error;
    }
    void TearDown() override {
        restore_.reset();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }

    static bool Blocked(int sig) {
        sigset_t mask;
        sigprocmask(SIG_BLOCK, nullptr, &mask);
        return sigismember(&mask, sig) == 1;
    }

    int master_ = -1;
    int slave_ = -1;
    std::unique_ptr<TerminalRestore> restore_;
};

// A notice signal that comes while the program is busy must not be lost
// between the look at the notices and the wait: it waits, and the wait
// takes it in at once instead of sleeping over it.
TEST_F(RestoreOnPty, NoticeSignalsWaitForTheWaitAndAreTakenThere) {
    struct Case {
        int sig;
        bool resized;
        bool continued;
    };
    for (const Case c : {Case{SIGWINCH, true, false}, Case{SIGCONT, false, true}}) {
        EXPECT_TRUE(Blocked(c.sig)) << strsignal(c.sig);
        raise(c.sig);
        const TerminalRestore::Notices before = restore_->TakeNotices();
        EXPECT_FALSE(before.resized || before.continued) << strsignal(c.sig);
        // A lost signal shows as a wait that runs out with no notice.
        EXPECT_FALSE(TerminalRestore::Wait(-1, 10000)) << strsignal(c.sig);
        const TerminalRestore::Notices taken = restore_->TakeNotices();
        EXPECT_EQ(taken.resized, c.resized) << strsignal(c.sig);
        EXPECT_EQ(taken.continued, c.continued) << strsignal(c.sig);
        const TerminalRestore::Notices again = restore_->TakeNotices();
        EXPECT_FALSE(again.resized || again.continued) << strsignal(c.sig);
    }
}

TEST_F(RestoreOnPty, WaitEndsForInputAndForItsTimeout) {
    EXPECT_FALSE(TerminalRestore::Wait(slave_, 0));
    ASSERT_TRUE(files::WriteAll(master_, "x\n")); // a line: the terminal is in line mode
    EXPECT_TRUE(TerminalRestore::Wait(slave_, 10000));
}

TEST_F(RestoreOnPty, TheSignalMaskIsGivenBackAsFound) {
    restore_.reset();
    for (const int sig : {SIGWINCH, SIGCONT, SIGTSTP})
        EXPECT_FALSE(Blocked(sig)) << strsignal(sig);
}

} // namespace
} // namespace ui
