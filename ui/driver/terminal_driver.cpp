#include "ui/driver/terminal_driver.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/cp437.h"
#include "base/memory_budget.h"
#include "files/file_descriptor.h"
#include "ui/driver/plain_csi.h"
#include "ui/driver/terminal_restore.h"

// Last: terminfo's header defines macros with common names (lines, columns).
#include <term.h>

namespace ui {
namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

// Mouse reporting: clicks (1000), motion while a button is held (1002), and
// SGR coordinates (1006), which have no upper limit.
constexpr std::string_view kMouseOn = "\033[?1000h\033[?1002h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1002l\033[?1000l";
// xterm sends Alt+letter as an 8-bit character ("å" for Alt+E) unless it is
// told to send ESC and the letter (metaSendsEscape), as other terminals do
// by themselves; the menus open on the ESC form. Off again at the end.
constexpr std::string_view kAltSendsEscapeOn = "\033[?1036h";
constexpr std::string_view kAltSendsEscapeOff = "\033[?1036l";
// Cancels a sequence that a signal may have cut in half.
constexpr std::string_view kCancel = "\030";

// False when the terminal took not all of them.
bool WriteAll(std::string_view bytes) {
    return files::WriteAll(kOutputFd, bytes);
}

// Terminfo strings are written by hand, not with putp, which goes through
// stdio and so would come out of order with everything else; padding
// ("$<5>") is dropped, since no terminal of today needs it.
std::string WithoutPadding(const char* value) {
    std::string bytes;
    for (const char* p = value; *p != '\0'; ++p) {
        const char* close = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
        if (close != nullptr)
            p = close;
        else
            bytes += *p;
    }
    return bytes;
}

// The bytes of a terminfo string, or nothing when the terminal lacks it.
std::string Capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return WithoutPadding(value);
}

// A parameterised terminfo string filled in, padding dropped.
std::string Filled(const std::string& format, int a, int b = 0) {
    if (format.empty()) return {};
    if (std::optional<std::string> plain = PlainCsi(format, a, b)) return *std::move(plain);
    const char* value = tiparm(format.c_str(), a, b);
    return value == nullptr ? std::string() : WithoutPadding(value);
}

bool Flag(const char* name) {
    return tigetflag(name) > 0;
}

// Consecutive ESC [ ... m sequences as one: ESC [ 93 m ESC [ 44 m becomes
// ESC [ 93 ; 44 m.
std::string MergedSgr(const std::string& bytes) {
    std::string out;
    std::size_t i = 0;
    bool open = false; // out ends in an SGR whose final m was held back
    while (i < bytes.size()) {
        std::size_t end = i;
        const bool sgr =
            bytes.compare(i, 2, "\033[") == 0 &&
            (end = bytes.find_first_not_of("0123456789;", i + 2)) != std::string::npos &&
            bytes[end] == 'm';
        if (!sgr) {
            if (open) out += 'm';
            open = false;
            out += bytes[i++];
            continue;
        }
        out += open ? ";" : "\033[";
        if (end == i + 2)
            out += '0'; // ESC [ m is ESC [ 0 m
        else
            out.append(bytes, i + 2, end - i - 2);
        open = true;
        i = end + 1;
    }
    if (open) out += 'm';
    return out;
}

// The scroll region back to the whole screen of the given height.
std::string WholeScreenRegion(const std::string& csr, int height) {
    if (csr == "\033[%i%p1%d;%p2%dr") return "\033[r";
    return Filled(csr, 0, height - 1);
}

void AddCursorMoves(TerminalCodes& codes) {
    const std::string cup = Capability("cup");
    if (cup == "\033[%i%p1%d;%p2%dH") {
        // The common form, shortened where the column or both are 1.
        codes.moveTo = [](int x, int y) {
            if (x == 0 && y == 0) return std::string("\033[H");
            if (x == 0) return "\033[" + std::to_string(y + 1) + "H";
            return "\033[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
        };
    } else {
        codes.moveTo = [cup](int x, int y) { return Filled(cup, y, x); };
    }
    if (const std::string cuf = Capability("cuf"); !cuf.empty()) {
        const std::string cuf1 = Capability("cuf1");
        codes.moveRight = [cuf, cuf1](int n) {
            return n == 1 && !cuf1.empty() ? cuf1 : Filled(cuf, n);
        };
    }
    if (const std::string cud = Capability("cud"); !cud.empty())
        codes.moveDown = [cud](int n) {
            return n == 1 && cud == "\033[%p1%dB" ? std::string("\033[B") : Filled(cud, n);
        };
}

// Needs the cursor moves: a terminal that scrolls only by single lines at
// the region's edge gets the cursor put there first.
void AddScrolling(TerminalCodes& codes) {
    const std::string csr = Capability("csr");
    if (csr.empty()) return;
    codes.setRegion = [csr](int top, int bottom) { return Filled(csr, top, bottom); };
    codes.resetRegion = [csr](int height) { return WholeScreenRegion(csr, height); };
    const std::string indn = Capability("indn"), ind = Capability("ind");
    const std::string rin = Capability("rin"), ri = Capability("ri");
    auto moveTo = codes.moveTo;
    if (!indn.empty())
        codes.scrollUp = [indn](int n, int, int) {
            return n == 1 && indn == "\033[%p1%dS" ? std::string("\033[S") : Filled(indn, n);
        };
    else if (!ind.empty())
        codes.scrollUp = [ind, moveTo](int n, int, int bottom) {
            std::string out = moveTo(0, bottom);
            for (int i = 0; i < n; ++i)
                out += ind;
            return out;
        };
    if (!rin.empty())
        codes.scrollDown = [rin](int n, int, int) {
            return n == 1 && rin == "\033[%p1%dT" ? std::string("\033[T") : Filled(rin, n);
        };
    else if (!ri.empty())
        codes.scrollDown = [ri, moveTo](int n, int top, int) {
            std::string out = moveTo(0, top);
            for (int i = 0; i < n; ++i)
                out += ri;
            return out;
        };
}

void AddAttributes(TerminalCodes& codes, ColourDepth depth, int combinations) {
    const bool colours = depth != ColourDepth::Monochrome;
    const std::string sgr0 = Capability("sgr0"), op = colours ? Capability("op") : std::string();
    const std::string bold = Capability("bold"), reverse = Capability("rev");
    const std::string underline = Capability("smul");
    const std::string setaf = Capability("setaf"), setab = Capability("setab");
    codes.resetAttributes = sgr0 + op;
    codes.attributes = [=](int from, std::uint8_t to) {
        const TerminalLook want = LookOf(to, depth, combinations);
        TerminalLook had;
        std::string out;
        if (from < 0) {
            out = sgr0 + op;
        } else {
            had = LookOf(static_cast<std::uint8_t>(from), depth, combinations);
            // Bold and reverse are switched off only by switching all off.
            if ((had.bold && !want.bold) || (had.reverse && !want.reverse) ||
                (had.underline && !want.underline) ||
                (had.combination != 0 && want.combination == 0)) {
                out = sgr0 + op;
                had = TerminalLook{};
            }
        }
        if (want.bold && !had.bold) out += bold;
        if (want.reverse && !had.reverse) out += reverse;
        if (want.underline && !had.underline) out += underline;
        if (want.combination != 0) {
            if (had.combination == 0 || had.foreground != want.foreground)
                out += Filled(setaf, want.foreground);
            if (had.combination == 0 || had.background != want.background)
                out += Filled(setab, want.background);
        }
        return MergedSgr(out);
    };
    for (int a = 0; a < 256; ++a) {
        const TerminalLook look = LookOf(static_cast<std::uint8_t>(a), depth, combinations);
        codes.blankAttribute[static_cast<std::size_t>(a)] = look.blank;
        codes.notErasable[static_cast<std::size_t>(a)] = look.underline || look.reverse;
        // An erase shows the background in force; without a combination of
        // its own, the terminal's default one.
        codes.eraseLook[static_cast<std::size_t>(a)] =
            static_cast<std::uint8_t>(look.combination == 0 ? 255 : 1 + look.background);
    }
}

void AddErasing(TerminalCodes& codes) {
    codes.clearScreen = Capability("clear");
    codes.eraseToEndOfLine = Capability("el");
    if (const std::string ech = Capability("ech"); !ech.empty())
        codes.eraseCharacters = [ech](int n) { return Filled(ech, n); };
    codes.backColourErase = Flag("bce");
    codes.lastCellSafe = Flag("xenl") || !Flag("am");
    codes.wrapKeepsColumn = Flag("xenl");
}

TerminalCodes CodesOfTerminal(ColourDepth depth, int combinations) {
    TerminalCodes codes;
    AddCursorMoves(codes);
    AddScrolling(codes);
    AddAttributes(codes, depth, combinations);
    AddErasing(codes);
    return codes;
}

// Whether a mapping of the size of a locale's character table still fits.
// Under a tight limit of the address space, mapping that table is the first
// thing at the start to fail, and the locale then seems to be missing.
bool RoomForTheLocale() {
    constexpr std::size_t kTableSize = std::size_t{512} * 1024;
    void* probe = mmap(nullptr, kTableSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return false;
    munmap(probe, kTableSize);
    return true;
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Only the character set is taken from the user's locale: it says whether
// the terminal speaks UTF-8, and nothing else here depends on the locale
// (numbers, for one, keep the C form). Loading the other categories would
// cost a file each at every start.
bool SetUpUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (!LocaleIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    return LocaleIsUtf8();
}

// The cursor hidden (0), normal (1) or very visible (2); empty when the
// terminal cannot.
std::string CursorCode(int shape) {
    return Capability(shape == 0 ? "civis" : shape == 1 ? "cnorm" : "cvvis");
}

} // namespace

TerminalDriver::TerminalDriver() = default;

std::unique_ptr<TerminalDriver> TerminalDriver::Open(std::string& error) {
    std::unique_ptr<TerminalDriver> driver(new TerminalDriver());
    if (!driver->Start(error)) return nullptr;
    return driver;
}

bool TerminalDriver::Start(std::string& error) {
    if (!isatty(kInputFd)) {
        error = "standard input is not a terminal";
        return false;
    }
    if (!isatty(kOutputFd)) {
        error = "standard output is not a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        error = "the terminal type is not set (TERM)";
        return false;
    }
    if (!SetUpUtf8Locale()) {
        error = RoomForTheLocale() ? "no UTF-8 locale is available (try LANG=C.UTF-8)"
                                   : "not enough memory to start (the locale's character "
                                     "table does not fit)";
        return false;
    }
    restore_ = TerminalRestore::Install(kInputFd, kOutputFd, error);
    if (!restore_) return false;
    // Only the terminal's description is read: the writer draws the screen
    // and the decoder reads the keys, so no curses screen is set up.
    int status = 0;
    if (setupterm(nullptr, kOutputFd, &status) != 0) {
        error = std::string("unknown terminal type \"") + term + "\"";
        return false;
    }
    terminfo_ = cur_term;
    if (Capability("cup").empty()) {
        error = std::string("the terminal type \"") + term + "\" cannot place the cursor";
        return false;
    }
    const bool xterm = std::string_view(term).starts_with("xterm");
    inputModesOn_ = std::string(kMouseOn) + std::string(xterm ? kAltSendsEscapeOn : "");
    inputModesOff_ = std::string(xterm ? kAltSendsEscapeOff : "") + std::string(kMouseOff);
    // The whole screen scrolls again (the writer keeps a scroll region set).
    FollowTerminalSize();
    const std::string wholeRegion = WholeScreenRegion(Capability("csr"), size_.y);
    restore_->SetResetBytes(std::string(kCancel) + Capability("sgr0") + Capability("cnorm") +
                            wholeRegion + inputModesOff_ + Capability("rmkx") +
                            Capability("rmcup"));
    SetInputModes();
    SetUpColours();
    writer_ = std::make_unique<ScreenWriter>(CodesOfTerminal(depth_, combinations_));
    // The alternate screen, no insert mode, wrapping at the right margin;
    // the cursor hidden until a view shows it. The writer's first update
    // erases the screen.
    std::string start = Capability("smcup") + Capability("rmir");
    if (Flag("am")) start += Capability("smam");
    start += CursorCode(0);
    cursorShape_ = 0;
    WriteAll(start + inputModesOn_);
    taken_ = true;
    return true;
}

void TerminalDriver::SetInputModes() {
    // Every byte as it comes: Ctrl+C, Ctrl+Z, Ctrl+\, Ctrl+S and Ctrl+Q are
    // keys, CR stays CR, nothing echoes; a line feed written stays a line
    // feed. Kept, to be put back after a stop.
    programModes_.reset();
    termios modes{};
    if (tcgetattr(kInputFd, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                            ICRNL | IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_lflag |= NOFLSH;
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(kInputFd, TCSANOW, &modes);
    programModes_ = modes;
}

// The writer sends each colour itself (setaf, setab): the terminal's
// description only says how many colours there are and how many
// foreground-background combinations of them it shows at once ("pairs").
void TerminalDriver::SetUpColours() {
    const int colours = tigetnum("colors"), combinations = tigetnum("pairs");
    const bool settable = (!Capability("setaf").empty() && !Capability("setab").empty()) ||
                          (!Capability("setf").empty() && !Capability("setb").empty()) ||
                          !Capability("scp").empty();
    if (colours < 0 || combinations < 0 || !settable) {
        depth_ = ColourDepth::Monochrome;
        return;
    }
    combinations_ = combinations;
    depth_ = ChooseColourDepth(colours, combinations);
}

void TerminalDriver::FollowTerminalSize() {
    winsize ws{};
    if (ioctl(kOutputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        size_ = {ws.ws_col, ws.ws_row};
    } else if (size_.x <= 0 || size_.y <= 0) {
        // Without the kernel's word: the environment, then the description.
        auto number = [](const char* variable, const char* capability, int fallback) {
            const char* value = std::getenv(variable);
            const int n = value != nullptr ? std::atoi(value) : 0;
            if (n > 0) return n;
            const int described = tigetnum(capability);
            return described > 0 ? described : fallback;
        };
        size_ = {number("COLUMNS", "cols", 80), number("LINES", "lines", 24)};
    }
    repaintAll_ = true;
}

// After a stop the terminal was given back to the shell: take it again
// and paint everything anew.
void TerminalDriver::ReenterAfterStop() {
    if (programModes_) tcsetattr(kInputFd, TCSANOW, &*programModes_);
    // The restore showed the cursor.
    WriteAll(Capability("smcup") + CursorCode(cursorShape_) + inputModesOn_);
    FollowTerminalSize(); // the size may have changed while stopped; all is drawn again
}

TerminalDriver::~TerminalDriver() {
    if (taken_) {
        std::string bytes = writer_ ? writer_->Release() : std::string();
        // The shell's prompt comes back in the bottom row, in plain colours.
        bytes += inputModesOff_ + Capability("sgr0") + Capability("op");
        if (size_.y > 0) bytes += Filled(Capability("cup"), size_.y - 1, 0);
        bytes += Capability("cnorm") + Capability("rmcup") + "\r" + Capability("rmkx");
        WriteAll(bytes);
    }
    if (terminfo_ != nullptr) del_curterm(terminfo_);
    if (restore_) restore_->RestoreModes();
}

std::int64_t TerminalDriver::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalDriver::ReadInput() {
    char buffer[4096];
    const ssize_t n = read(kInputFd, buffer, sizeof buffer);
    if (n > 0) {
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), NowMs());
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The terminal hung up. Unless the hang-up is ignored this ends the
    // program the way the kernel's SIGHUP would have.
    inputOpen_ = false;
    raise(SIGHUP);
}

TEvent TerminalDriver::NextEvent(int timeoutMs) {
    const std::int64_t start = NowMs();
    bool polled = false;
    for (;;) {
        const TerminalRestore::Notices notices = restore_->TakeNotices();
        if (notices.continued)
            ReenterAfterStop();
        else if (notices.resized)
            FollowTerminalSize();
        if (notices.continued || notices.resized) {
            TEvent resize;
            resize.what = evResize;
            return resize;
        }
        if (std::optional<TEvent> event = decoder_.Take()) return *event;

        const std::int64_t now = NowMs();
        std::int64_t wait = -1;
        if (timeoutMs >= 0) {
            wait = std::max<std::int64_t>(0, start + timeoutMs - now);
            if (wait == 0 && polled) return TEvent{};
        }
        if (const std::optional<std::int64_t> deadline = decoder_.Deadline()) {
            const std::int64_t untilDeadline = std::max<std::int64_t>(0, *deadline - now);
            wait = wait < 0 ? untilDeadline : std::min(wait, untilDeadline);
        }
        const bool readable =
            TerminalRestore::Wait(inputOpen_ ? kInputFd : -1, static_cast<int>(wait));
        polled = true;
        if (readable) ReadInput();
        decoder_.CheckTimeout(NowMs());
    }
}

void TerminalDriver::SetCursorShape(const ScreenBuffer& screen) {
    const bool visible = screen.cursorVisible && screen.InRange(screen.cursor.x, screen.cursor.y) &&
                         screen.cursor.x < size_.x && screen.cursor.y < size_.y;
    // Insert mode shows the normal (underline) cursor, overwrite the block.
    const int shape = !visible ? 0 : (screen.cursorInsert ? 1 : 2);
    if (shape != cursorShape_) {
        std::string code = CursorCode(shape);
        if (code.empty() && shape == 2) code = CursorCode(1);
        // Not known when the write failed: sent again next time.
        cursorShape_ = WriteAll(code) ? shape : -1;
    }
}

void TerminalDriver::Prepare(TPoint size) {
    const std::size_t cells = static_cast<std::size_t>(std::max(0, size.x)) *
                              static_cast<std::size_t>(std::max(0, size.y));
    if (cells > reservedCells_ && !base::MemoryBudget::Fits(ScreenWriter::BytesFor(size.x, size.y)))
        throw std::bad_alloc();
    writer_->Reserve(size.x, size.y);
    reservedCells_ = std::max(reservedCells_, cells);
}

void TerminalDriver::Flush(const ScreenBuffer& screen) {
    if (repaintAll_) {
        writer_->Invalidate();
        repaintAll_ = false;
    }
    // Hidden before drawing, shown after it, so that it never flickers over
    // what is drawn.
    const bool hidden = !screen.cursorVisible;
    if (hidden) SetCursorShape(screen);
    bool written = true;
    writer_->Update(screen, size_.x, size_.y,
                    [&written](std::string_view piece) { written = WriteAll(piece) && written; });
    // What the terminal shows is not known after a failed write: the next
    // flush sends it all.
    if (!written) writer_->Invalidate();
    if (!hidden) SetCursorShape(screen);
}

void TerminalDriver::Bell() {
    // A bell that does not go out changes nothing on the screen.
    WriteAll("\a");
}

} // namespace ui
