// Starting the real program in a pseudo-terminal on the shipped texts, and
// the checks every end-to-end test of it ends with.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty/pty_terminal.h"

namespace e2e {

// xterm's palette indices for the PC colours the program uses.
inline constexpr int kAnsiBlack = 0, kAnsiDarkGray = 8, kAnsiBrightGreen = 10, kAnsiYellow = 11,
                     kAnsiBrightBlue = 12, kAnsiWhite = 15;

Options Kalmora(int columns = 80, int rows = 25);
// Waits until the menu bar is drawn and the program has gone quiet.
::testing::AssertionResult IsUp(PtyTerminal& term);
// Waits for the program to end with exit code 0 and the terminal as found.
::testing::AssertionResult EndsCleanly(PtyTerminal& term);
// Alt+K, Down, Enter: the menu entry "Exit".
std::string ExitKeys();
// Alt+A and Enter after that many Downs: an entry of the menu "Datenbank"
// (Eingabe, Änderung, Suchen, Laden, Speichern, ...).
std::string DatabaseEntry(int downs);
// Waits until a text is gone from the screen.
::testing::AssertionResult Gone(PtyTerminal& term, const std::string& text);
// "Eingabe": opens the entry form, types the keys into it (from the event
// line on) and Enter, and waits until the form has closed.
::testing::AssertionResult EnterGame(PtyTerminal& term, const std::string& typed);
// Opens the load or save dialog by its menu keys, types the name into it
// and Enter; with `wait`, until the dialog has gone.
::testing::AssertionResult ChooseFile(PtyTerminal& term, const std::string& command,
                                      const std::string& title, const std::string& name,
                                      bool wait = true);
// A file's bytes; nothing when it cannot be read.
std::string FileBytes(const std::string& name);
// A lone Esc, then the pause a person makes before the next key, so that the
// program does not read it as the Alt prefix of what follows.
void PressEsc(PtyTerminal& term);

} // namespace e2e
