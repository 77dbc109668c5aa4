#include "tests/e2e/kalmora_session.h"

#include <fstream>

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

::testing::AssertionResult ChooseFile(PtyTerminal& term, const std::string& command,
                                      const std::string& title, const std::string& name,
                                      bool wait) {
    term.SendBytes(command);
    if (!term.WaitForText(title))
        return ::testing::AssertionFailure() << "no dialog " << title << ":\n" << term.ScreenText();
    // The dialog is drawn whole before the name is typed into it.
    constexpr int kQuietMs = 30;
    term.WaitForSilence(kQuietMs);
    term.SendBytes(name + std::string(keys::kEnter));
    if (!wait) return ::testing::AssertionSuccess();
    return Gone(term, title);
}

std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void PressEsc(PtyTerminal& term) {
    term.SendBytes(keys::kEsc);
    term.WaitForSilence();
}

} // namespace e2e
