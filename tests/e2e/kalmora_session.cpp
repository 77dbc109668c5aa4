#include "tests/e2e/kalmora_session.h"

namespace e2e {

Options Kalmora(int columns, int rows) {
    Options options;
    options.argv = {KALMORA_BINARY};
    options.columns = columns;
    options.rows = rows;
    options.workingDirectory = KALMORA_DATA_DIR;
    return options;
}

::testing::AssertionResult IsUp(PtyTerminal& term) {
    if (!term.Started()) return ::testing::AssertionFailure() << term.Error();
    if (!term.WaitForText("Kalmora"))
        return ::testing::AssertionFailure() << "no menu bar; the screen:\n" << term.ScreenText();
    term.WaitForSilence();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndsCleanly(PtyTerminal& term) {
    const auto status = term.WaitForExit();
    if (!status)
        return ::testing::AssertionFailure() << "still running; the screen:\n" << term.ScreenText();
    if (!status->exited || status->code != 0)
        return ::testing::AssertionFailure() << Describe(*status);
    if (!term.Modes().IsPlain())
        return ::testing::AssertionFailure() << "modes left: " << Describe(term.Modes());
    if (!term.TermiosAsStarted())
        return ::testing::AssertionFailure() << "terminal settings not restored";
    return ::testing::AssertionSuccess();
}

std::string ExitKeys() {
    return keys::Alt('k') + "\x1b[B" + std::string(keys::kEnter);
}

std::string DatabaseEntry(int downs) {
    std::string keys = keys::Alt('a');
    for (int i = 0; i < downs; ++i)
        keys += keys::Press(keys::Key::Down);
    return keys + std::string(keys::kEnter);
}

::testing::AssertionResult Gone(PtyTerminal& term, const std::string& text) {
    if (term.WaitFor([&] { return term.ScreenText().find(text) == std::string::npos; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text << " still shows:\n" << term.ScreenText();
}

::testing::AssertionResult EnterGame(PtyTerminal& term, const std::string& typed) {
    term.SendBytes(DatabaseEntry(0));
    if (!term.WaitForText("Veranstaltung:"))
        return ::testing::AssertionFailure() << "no entry form:\n" << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(typed + std::string(keys::kEnter));
    return Gone(term, "Veranstaltung");
}

void PressEsc(PtyTerminal& term) {
    term.SendBytes(keys::kEsc);
    term.WaitForSilence();
}

} // namespace e2e
