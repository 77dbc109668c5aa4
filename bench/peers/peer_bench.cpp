// Kalmora's text window against the viewers a person would use instead
// (less, dialog --textbox, mcview), each run as the real program in an
// 80x25, a 200x60 and a 300x100 pseudo-terminal on the same generated text,
// the programs taking turns run after run, keys 30 ms apart as a person
// types them. Prints the median of every figure, Kalmora's ratio to less and
// whether it holds its target, the memory each program touches per Down
// (pages referenced), and with valgrind installed the instructions per Down
// of Kalmora and less at each size (callgrind).
//
//   peer_bench KALMORA_BINARY [RUNS]
//   peer_bench --text FILE          only writes the generated text
//   peer_bench --session COMMAND [COLUMNSxROWS]
//                                   Kalmora's session alone, ended through
//                                   its menu: for running it under a profiler
//   peer_bench --instructions KALMORA_BINARY
//                                   only the callgrind counts of Kalmora and
//                                   less at each size
//
// A figure is the median over the runs. Times are wall-clock from the input
// (or the start) to the last byte of output before the program falls
// silent; CPU is the process's own CPU clock; bytes are all the program
// wrote to the terminal.
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/pty/pty_terminal.h"

namespace {

constexpr int kLines = 16380;
constexpr int kDownSteps = 100;
constexpr int kPageSteps = 50;
constexpr int kSettleMs = 300; // quiet this long: the screen is settled
constexpr int kStepQuietMs = 30;
constexpr int kPaceMs = 30;       // keys as a person types them: 30 ms apart
constexpr int kTouchedDowns = 20; // Downs whose pages touched are counted

struct ScreenSize {
    int columns;
    int rows;
    std::string Name() const { return std::to_string(columns) + "x" + std::to_string(rows); }
};
constexpr ScreenSize kSizes[] = {{80, 25}, {200, 60}, {300, 100}};

double NowUs() {
    using namespace std::chrono;
    return static_cast<double>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// 16,380 lines of 0 to 120 characters: chess moves and German words with
// code page 437 umlauts, CR LF; the same file on every run. Octal escapes
// end after three digits, so a letter may follow them.
void WriteText(const std::string& path) {
    static const char* const words[] = {"Sf3",         "Sc6",         "Lb5",
                                        "a6",          "O-O",         "Te1",
                                        "d4",          "exd4",        "Dxd4",
                                        "Wei\xE1",     "Schwarz",     "L\x84ufer",
                                        "K\x94nig",    "Zug",         "Er\224ffnung",
                                        "Gambit",      "Stellung",    "vorteilhaft",
                                        "!",           "?",           "+",
                                        "Fianchetto",  "Bauernopfer", "Vierspringerspiel",
                                        "\201berlegen"};
    std::mt19937 random(20240614);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
        const std::size_t length = random() % 121;
        std::string line;
        while (line.size() < length) {
            line += words[random() % std::size(words)];
            line += ' ';
        }
        line.resize(length);
        out << line << "\r\n";
    }
}

struct Figures {
    std::map<std::string, double> values; // by figure name
};

// Reads output until the program has been quiet for quietMs; the time of
// its last byte (or `since` when nothing came).
double Settle(e2e::PtyTerminal& term, int quietMs, double since, int limitMs = 10'000) {
    std::size_t bytes = term.OutputBytes();
    double last = since;
    term.WaitFor(
        [&] {
            const double now = NowUs();
            if (term.OutputBytes() != bytes) {
                bytes = term.OutputBytes();
                last = now;
            }
            return now - std::max(last, since) >= quietMs * 1000.0;
        },
        limitMs);
    return last;
}

double CpuUs(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The memory the process touched since its pages were last marked
// untouched (kB), from the pages' referenced bits, which writing 1 to
// clear_refs clears.
bool ClearReferenced(pid_t pid) {
    std::ofstream clear("/proc/" + std::to_string(pid) + "/clear_refs");
    clear << "1";
    return static_cast<bool>(clear.flush());
}
double ReferencedKb(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line))
        if (line.rfind("Referenced:", 0) == 0) return std::atof(line.c_str() + 11);
    return -1;
}

double PeakRssMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Sends a key count times, kPaceMs after the last one once its answer has
// come (or, under a profiler, once the answer has gone quiet for
// kStepQuietMs: there an answer takes longer than the pace, and keys that
// came together would be answered together); the bytes and CPU per key, and
// how many keys got no answer.
void Steps(e2e::PtyTerminal& term, const std::function<std::string()>& key, int count,
           const std::string& name, Figures& f, int answerMs = 1000) {
    const std::size_t bytes = term.OutputBytes();
    const double cpu = CpuUs(term.Pid());
    const bool paced = answerMs <= 1000;
    int unanswered = 0;
    double sent = 0;
    for (int i = 0; i < count; ++i) {
        if (paced) term.WaitFor([&] { return NowUs() - sent >= kPaceMs * 1000.0; }, kPaceMs * 2);
        const std::size_t before = term.OutputBytes();
        sent = NowUs();
        term.SendBytes(key());
        if (!term.WaitFor([&] { return term.OutputBytes() != before; }, answerMs)) ++unanswered;
        if (!paced) Settle(term, kStepQuietMs, NowUs());
    }
    Settle(term, kStepQuietMs, NowUs());
    f.values["bytes per " + name] = static_cast<double>(term.OutputBytes() - bytes) / count;
    f.values["CPU per " + name + " (us)"] = (CpuUs(term.Pid()) - cpu) / count;
    f.values["unanswered " + name] += unanswered;
}

struct Viewer {
    std::string name;
    std::vector<std::string> argv;
    // Keys that open the file, for a program that starts without it.
    std::string openKeys;
    // Keys that end the program at the end of a session; none: it is killed.
    std::string quitKeys;
    // For a program that opens the file by keys: a text its first screen
    // shows once it reads keys, and one that shows once the file is open.
    // Keys sent before the program took the terminal over would be read as
    // a typed line, and the figures would be those of a menu.
    std::string readyText;
    std::string openedText;
};

// Kalmora: "Spanisch" from the menu "e4"; its window is named after the file.
Viewer KalmoraViewer(std::vector<std::string> argv, std::string openKeys, std::string quitKeys) {
    return {"Kalmora",           std::move(argv), std::move(openKeys),
            std::move(quitKeys), "Sonstiges",     " Span "};
}

e2e::Options OptionsFor(const std::vector<std::string>& argv, const std::string& dir,
                        ScreenSize size = kSizes[0]) {
    e2e::Options options;
    options.argv = argv;
    options.workingDirectory = dir;
    options.columns = size.columns;
    options.rows = size.rows;
    return options;
}

std::string Down(e2e::PtyTerminal& term) {
    return e2e::keys::Press(e2e::keys::Key::Down, 0, term.Modes().applicationCursor);
}

// One session: start, settle, open (if needed), scroll by lines and pages.
// A program run under a profiler gets longer to answer each key.
// around, when given, is called with the program's process before the
// Downs and after them.
Figures Session(const Viewer& viewer, const std::string& dir, ScreenSize size,
                int downs = kDownSteps, int pages = kPageSteps, int answerMs = 1000,
                const std::function<void(pid_t, bool)>& around = {}) {
    Figures f;
    const double start = NowUs();
    e2e::PtyTerminal term(OptionsFor(viewer.argv, dir, size));
    if (!term.Started()) return f;
    const int patienceMs = 10 * answerMs + 10'000;
    // Settled first, then looked at: the wait for the text takes in the
    // output that settling times.
    f.values["first settled screen (ms)"] = (Settle(term, kSettleMs, start) - start) / 1000.0;
    if (!viewer.readyText.empty() && !term.WaitForText(viewer.readyText, patienceMs)) {
        std::fprintf(stderr, "%s did not start; session left out\n", viewer.name.c_str());
        return {};
    }
    if (!viewer.openKeys.empty()) {
        const double sent = NowUs();
        term.SendBytes(viewer.openKeys);
        f.values["opening the file (ms)"] =
            (Settle(term, kSettleMs, sent, patienceMs) - sent) / 1000.0;
        if (!viewer.openedText.empty() && !term.WaitForText(viewer.openedText, patienceMs)) {
            std::fprintf(stderr, "%s did not open the file; session left out\n",
                         viewer.name.c_str());
            return {};
        }
    }
    if (around) around(term.Pid(), true);
    if (downs > 0)
        Steps(
            term, [&] { return Down(term); }, downs, "Down", f, answerMs);
    if (around) around(term.Pid(), false);
    if (pages > 0)
        Steps(
            term, [] { return std::string("\033[6~"); }, pages, "PgDn", f, answerMs);
    f.values["peak resident memory (MB)"] = PeakRssMb(term.Pid());
    // The memory a Down touches, each Down after a quiet time, its pages
    // marked untouched before it (that costs the process its TLB, so these
    // Downs are not timed). Pages of files that other processes map (the C
    // library, the locale) count as touched whenever any process touched
    // them: what the same quiet time without a key marks is taken off.
    if (downs > 0 && answerMs <= 1000 && ClearReferenced(term.Pid())) {
        std::vector<double> perDown;
        for (int i = 0; i < kTouchedDowns; ++i) {
            Settle(term, kStepQuietMs, NowUs());
            ClearReferenced(term.Pid());
            Settle(term, kStepQuietMs, NowUs());
            const double idle = ReferencedKb(term.Pid());
            ClearReferenced(term.Pid());
            const std::size_t before = term.OutputBytes();
            term.SendBytes(Down(term));
            term.WaitFor([&] { return term.OutputBytes() != before; }, answerMs);
            Settle(term, kStepQuietMs, NowUs());
            perDown.push_back(ReferencedKb(term.Pid()) - idle);
        }
        f.values["memory touched per Down (kB)"] = Median(perDown);
    }
    if (!viewer.quitKeys.empty()) {
        term.SendBytes(viewer.quitKeys);
        term.WaitForExit(120'000);
    }
    return f;
}

// less +G: opening a file means reading all of it to show its end.
double OpenWithLess(const std::string& less, const std::string& file, const std::string& dir,
                    ScreenSize size) {
    const double start = NowUs();
    e2e::PtyTerminal term(OptionsFor({less, "-f", "+G", file}, dir, size));
    if (!term.Started()) return 0;
    return (Settle(term, kSettleMs, start) - start) / 1000.0;
}

// Bytes written per character typed into an input line: a move in long
// form, the six characters the first field of "Zugeingabe" takes.
double Typing(const std::vector<std::string>& argv, const std::string& openKeys,
              const std::string& dir, ScreenSize size, const std::string& readyText = "") {
    e2e::PtyTerminal term(OptionsFor(argv, dir, size));
    if (!term.Started()) return 0;
    if (!readyText.empty()) term.WaitForText(readyText);
    Settle(term, kSettleMs, NowUs());
    if (!openKeys.empty()) {
        term.SendBytes(openKeys);
        Settle(term, kSettleMs, NowUs());
    }
    const std::size_t bytes = term.OutputBytes();
    const std::string text = "Sg1-f3";
    for (const char c : text) {
        const std::size_t before = term.OutputBytes();
        term.SendBytes(std::string(1, c));
        term.WaitFor([&] { return term.OutputBytes() != before; }, 1000);
        Settle(term, kStepQuietMs, NowUs());
    }
    return static_cast<double>(term.OutputBytes() - bytes) / static_cast<double>(text.size());
}

// The program's path on PATH; empty when it is not installed.
std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Instructions a viewer spends per Down at one size, counted by callgrind
// from the opened text to the last Down (its counters zeroed before the
// Downs and dumped after them); 0 when valgrind is missing.
double InstructionsPerDown(const Viewer& viewer, const std::string& dir, ScreenSize size) {
    const std::string valgrind = Which("valgrind"), control = Which("callgrind_control");
    if (valgrind.empty() || control.empty()) return 0;
    constexpr int kProfiledDowns = 150;
    const std::string out = dir + "/callgrind";
    Viewer profiled = viewer;
    profiled.argv = {valgrind, "--tool=callgrind", "-q", "--callgrind-out-file=" + out};
    profiled.argv.insert(profiled.argv.end(), viewer.argv.begin(), viewer.argv.end());
    auto around = [&](pid_t pid, bool before) {
        const std::string command =
            control + (before ? " -z " : " -d ") + std::to_string(pid) + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "%s failed\n", command.c_str());
    };
    // A session left out (the text did not open) is run again.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (!Session(profiled, dir, size, kProfiledDowns, 0, 10'000, around).values.empty()) break;
    double total = 0;
    // The dump after the Downs is the first numbered one.
    std::ifstream profile(out + ".1");
    std::string line;
    while (std::getline(profile, line))
        if (line.rfind("summary:", 0) == 0) total = std::atof(line.c_str() + 8);
    // KALMORA_KEEP_PROFILE=PREFIX keeps Kalmora's profile as
    // PREFIX-COLUMNSxROWS, for callgrind_annotate.
    if (const char* keep = std::getenv("KALMORA_KEEP_PROFILE");
        keep != nullptr && viewer.name == "Kalmora") {
        std::error_code ignored;
        std::filesystem::copy_file(out + ".1", std::string(keep) + "-" + size.Name(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    for (const char* suffix : {"", ".1"})
        std::filesystem::remove(out + suffix);
    return total / kProfiledDowns;
}

// What Kalmora's figure may be at most, as a ratio to less's.
const std::map<std::string, double>& Targets() {
    static const std::map<std::string, double> targets = {{"first settled screen (ms)", 1.5},
                                                          {"opening the file (ms)", 1.5},
                                                          {"bytes per Down", 1.1},
                                                          {"bytes per PgDn", 1.25},
                                                          {"CPU per Down (us)", 1.0},
                                                          {"CPU per PgDn (us)", 0.7},
                                                          {"peak resident memory (MB)", 1.4}};
    return targets;
}

// Figure -> viewer -> one value per run.
using Results = std::map<std::string, std::map<std::string, std::vector<double>>>;

void PrintTable(const Results& all, const std::vector<Viewer>& viewers, ScreenSize size, int runs,
                std::vector<std::string>& misses) {
    const std::vector<std::string> order = {"first settled screen (ms)",
                                            "opening the file (ms)",
                                            "bytes per Down",
                                            "bytes per PgDn",
                                            "CPU per Down (us)",
                                            "CPU per PgDn (us)",
                                            "peak resident memory (MB)",
                                            "memory touched per Down (kB)",
                                            "bytes per typed character",
                                            "unanswered Down",
                                            "unanswered PgDn"};
    std::printf("Medians of %d runs, %s, TERM=xterm-256color, %d lines, keys %d ms apart\n\n", runs,
                size.Name().c_str(), kLines, kPaceMs);
    std::printf("| figure |");
    for (const Viewer& v : viewers)
        std::printf(" %s |", v.name.c_str());
    std::printf(" Kalmora / less | target |\n|---|");
    for (std::size_t i = 0; i <= viewers.size() + 1; ++i)
        std::printf("---|");
    std::printf("\n");
    const auto median = [&](const std::string& figure, const std::string& viewer) {
        const auto f = all.find(figure);
        if (f == all.end()) return -1.0;
        const auto v = f->second.find(viewer);
        return v == f->second.end() || v->second.empty() ? -1.0 : Median(v->second);
    };
    for (const std::string& figure : order) {
        std::printf("| %s |", figure.c_str());
        for (const Viewer& v : viewers) {
            const double value = median(figure, v.name);
            if (value < 0)
                std::printf(" - |");
            else
                std::printf(" %.1f |", value);
        }
        const double ours = median(figure, "Kalmora"), theirs = median(figure, "less");
        const auto target = Targets().find(figure);
        if (ours >= 0 && theirs > 0) {
            const double ratio = ours / theirs;
            std::printf(" %.2f |", ratio);
            if (target != Targets().end()) {
                const bool holds = ratio <= target->second;
                std::printf(" ≤ %g %s |\n", target->second, holds ? "holds" : "MISSES");
                if (!holds)
                    misses.push_back(size.Name() + ": " + figure + " " + std::to_string(ratio) +
                                     " × less");
            } else {
                std::printf(" |\n");
            }
        } else {
            std::printf(" - | |\n");
        }
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 2 || (mode == "--text" && argc != 3) ||
        (mode == "--session" && (argc < 3 || argc > 4)) ||
        (mode == "--instructions" && argc != 3)) {
        std::fprintf(stderr,
                     "usage: %s KALMORA_BINARY [RUNS] | --text FILE | --session COMMAND "
                     "[COLUMNSxROWS] | --instructions KALMORA_BINARY\n",
                     argv[0]);
        return 2;
    }
    if (mode == "--text") {
        WriteText(argv[2]);
        return 0;
    }
    const std::string kalmora =
        std::filesystem::absolute(mode == "--session" || mode == "--instructions" ? argv[2]
                                                                                  : argv[1])
            .string();
    const int runs = mode.rfind("--", 0) != 0 && argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    char pattern[] = "/tmp/kalmora-peers-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string dir = pattern;
    // Kalmora opens "Spanisch" from the file Span; the peers get the same.
    const std::string file = dir + "/Span";
    WriteText(file);
    // No user settings, history or configuration of any peer.
    setenv("HOME", dir.c_str(), 1);
    setenv("LESSHISTFILE", "-", 1);
    unsetenv("LESS");
    unsetenv("LESSOPEN");
    unsetenv("DIALOGRC");

    const std::string altE = std::string(e2e::keys::Alt('e')) + "\r";
    // "Exit" in the menu "Kalmora".
    const std::string quit =
        std::string(e2e::keys::Alt('k')) + e2e::keys::Press(e2e::keys::Key::Down, 0, false) + "\r";
    if (mode == "--session") {
        ScreenSize size = kSizes[0];
        if (argc == 4 && std::sscanf(argv[3], "%dx%d", &size.columns, &size.rows) != 2) return 2;
        // A profiler slows every answer down.
        Session(KalmoraViewer({kalmora}, altE, quit), dir, size, kDownSteps, kPageSteps, 10'000);
        std::filesystem::remove_all(dir);
        return 0;
    }
    const std::string less = Which("less"), dialog = Which("dialog"), mcview = Which("mcview");
    // The two programs under callgrind, each ended by its own keys.
    const Viewer profiledKalmora = KalmoraViewer({kalmora}, altE, quit);
    // The second line of the text, as less shows it, says it has started.
    const Viewer profiledLess = {"less", {less, "-f", file}, "", "q", "Schwarz ? + exd4", ""};
    if (mode == "--instructions") {
        // Only the callgrind counts at each size: repeatable, and quick to
        // compare two builds with.
        for (const ScreenSize size : kSizes)
            std::printf("instructions per Down at %s: %.0f (less %.0f)\n", size.Name().c_str(),
                        InstructionsPerDown(profiledKalmora, dir, size),
                        less.empty() ? 0.0 : InstructionsPerDown(profiledLess, dir, size));
        std::filesystem::remove_all(dir);
        return 0;
    }
    if (less.empty() || dialog.empty() || mcview.empty())
        std::fprintf(stderr, "peers missing: run bench/peers.sh as root\n");

    std::vector<std::string> misses;
    struct PerDown {
        double instructions = 0, lessInstructions = 0, touched = -1, lessTouched = -1;
    };
    std::map<std::string, PerDown> perDown; // by size
    for (const ScreenSize size : kSizes) {
        std::vector<Viewer> viewers = {KalmoraViewer({kalmora}, altE, "")};
        // -f: no question whether a file with code page 437 bytes is binary.
        if (!less.empty()) viewers.push_back({"less", {less, "-f", file}, "", "", "", ""});
        if (!dialog.empty())
            viewers.push_back({"dialog --textbox",
                               {dialog, "--textbox", file, std::to_string(size.rows),
                                std::to_string(size.columns)},
                               "",
                               "",
                               "",
                               ""});
        if (!mcview.empty()) viewers.push_back({"mcview", {mcview, file}, "", "", "", ""});
        Results all;
        for (int run = 0; run < runs; ++run) {
            std::fprintf(stderr, "%s: run %d of %d\n", size.Name().c_str(), run + 1, runs);
            for (const Viewer& viewer : viewers) {
                for (const auto& [figure, value] : Session(viewer, dir, size).values)
                    all[figure][viewer.name].push_back(value);
            }
            if (!less.empty())
                all["opening the file (ms)"]["less"].push_back(OpenWithLess(less, file, dir, size));
            // Kalmora's input line: "Zugeingabe" in the menu "Sonstiges".
            all["bytes per typed character"]["Kalmora"].push_back(
                Typing({kalmora}, std::string(e2e::keys::Alt('s')) + "\r", dir, size,
                       KalmoraViewer({}, "", "").readyText));
            if (!dialog.empty())
                all["bytes per typed character"]["dialog --textbox"].push_back(
                    Typing({dialog, std::string("--inputbox"), std::string("Text"),
                            std::string("8"), std::string("40")},
                           "", dir, size));
        }
        PrintTable(all, viewers, size, runs, misses);
        std::fprintf(stderr, "%s: callgrind\n", size.Name().c_str());
        PerDown& p = perDown[size.Name()];
        p.instructions = InstructionsPerDown(profiledKalmora, dir, size);
        if (!less.empty()) p.lessInstructions = InstructionsPerDown(profiledLess, dir, size);
        const auto& touched = all["memory touched per Down (kB)"];
        if (touched.contains("Kalmora")) p.touched = Median(touched.at("Kalmora"));
        if (touched.contains("less")) p.lessTouched = Median(touched.at("less"));
    }
    std::printf("(bytes per typed character: the dialog column is dialog --inputbox)\n\n");

    std::printf("Per Down: instructions (callgrind, 150 Downs) and memory touched (pages "
                "referenced, kB, less those of a quiet time as long; median of %d Downs, then of "
                "the runs)\n\n",
                kTouchedDowns);
    std::printf("| size | Kalmora | less | Kalmora / less | target | touched Kalmora | "
                "touched less |\n|---|---|---|---|---|---|---|\n");
    for (const ScreenSize size : kSizes) {
        const PerDown& p = perDown[size.Name()];
        std::printf("| %s | %.0f | %.0f |", size.Name().c_str(), p.instructions,
                    p.lessInstructions);
        if (p.instructions > 0 && p.lessInstructions > 0) {
            const double ratio = p.instructions / p.lessInstructions;
            std::printf(" %.2f | ≤ 1.0 %s |", ratio, ratio <= 1.0 ? "holds" : "MISSES");
            if (ratio > 1.0)
                misses.push_back(size.Name() + ": instructions per Down " + std::to_string(ratio) +
                                 " × less");
        } else {
            std::printf(" - | valgrind missing |");
        }
        std::printf(" %.0f | %.0f |\n", p.touched, p.lessTouched);
    }
    std::printf("\n");

    if (misses.empty()) {
        std::printf("Every target holds in this run.\n");
    } else {
        std::printf("Targets missed in this run:\n");
        for (const std::string& miss : misses)
            std::printf("- %s\n", miss.c_str());
    }
    std::filesystem::remove_all(dir);
    return 0;
}
