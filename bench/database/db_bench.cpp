// The games database against the plain file: saving the full list of 32,767
// games beside `dd conv=fsync` writing the same bytes, and the memory the
// real program takes for loading it (VmHWM after "Laden" over VmHWM of the
// same session before) beside the file's size. Medians of RUNS rounds; dd
// and the save take turns within a round.
//
//   db_bench KALMORA_BINARY [RUNS]
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/safe_file.h"
#include "games/database_file.h"
#include "games/game_list.h"
#include "tests/support/pty/pty_terminal.h"

namespace {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A full list, every game its own, as a tournament database has them.
std::vector<games::TGameRecord> FullList() {
    std::vector<games::TGameRecord> records(games::kMaxGames);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].Event = "Turnier " + std::to_string(i % 311);
        char date[32];
        std::snprintf(date, sizeof date, "19%02zu.05.12", 50 + i % 50);
        records[i].Date = date;
        records[i].Result = i % 3 ? "1-0" : "1/2";
        records[i].Opening = "Spanisch";
        records[i].WhiteName = "Spieler " + std::to_string(i % 977);
        records[i].WhiteRating = "2450";
        records[i].BlackName = "Gegner " + std::to_string(i % 541);
        records[i].BlackRating = "2390";
        char file[32];
        std::snprintf(file, sizeof file, "p%zu.txt", i);
        records[i].GameFile = file;
    }
    return records;
}

// dd writing the file's bytes over the copy, flushed, as a child process.
double DdMs(const std::string& from, const std::string& to, const std::string& blockSize) {
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string in = "if=" + from, out = "of=" + to, bs = "bs=" + blockSize;
        execlp("dd", "dd", in.c_str(), out.c_str(), bs.c_str(), "conv=fsync", "status=none",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "dd failed\n");
    return NowMs() - start;
}

double KilobytesOf(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::atof(line.c_str() + name.size());
    return 0;
}

struct Peaks {
    double loaded = 0;
    double saved = 0;
};

// The real program's peak resident memory above its empty session, in
// bytes, after loading the file by "Laden" (Alt+A, three Downs, Enter) and
// after saving it again.
Peaks LoadedPeakBytes(const std::string& kalmora, const std::string& dir, const std::string& name) {
    e2e::Options options;
    options.argv = {kalmora};
    options.workingDirectory = dir;
    e2e::PtyTerminal term(options);
    if (!term.Started() || !term.WaitForText("Sonstiges")) return {};
    term.WaitForSilence();
    const double before = KilobytesOf(term.Pid(), "VmHWM");
    std::string load = e2e::keys::Alt('a');
    for (int i = 0; i < 3; ++i)
        load += e2e::keys::Press(e2e::keys::Key::Down);
    term.SendBytes(load + "\r");
    if (!term.WaitForText("Daten laden")) return {};
    term.WaitForSilence();
    term.SendBytes(name + "\r");
    term.WaitFor([&] { return term.ScreenText().find("Daten laden") == std::string::npos; });
    term.WaitForSilence();
    const double loaded = KilobytesOf(term.Pid(), "VmHWM");
    // Saved again under another name (Alt+A, four Downs, Enter).
    std::string save = e2e::keys::Alt('a');
    for (int i = 0; i < 4; ++i)
        save += e2e::keys::Press(e2e::keys::Key::Down);
    term.SendBytes(save + "\r");
    if (!term.WaitForText("Daten speichern")) return {};
    term.WaitForSilence();
    term.SendBytes("kopie-" + name + "\r");
    term.WaitFor([&] { return std::filesystem::exists(dir + "/kopie-" + name); });
    term.WaitForSilence();
    return {(loaded - before) * 1024, (KilobytesOf(term.Pid(), "VmHWM") - before) * 1024};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s KALMORA_BINARY [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string kalmora = std::filesystem::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    char pattern[] = "/tmp/kalmora-db-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string dir = pattern;
    const std::string file = dir + "/voll.dat", saved = dir + "/gesichert.dat",
                      copy = dir + "/kopie.dat";
    games::GameList full;
    full.Replace(FullList());
    if (games::SaveGameList(file, full).result != files::FileReplace::Replaced) return 1;
    full.Replace({});
    const double size = static_cast<double>(std::filesystem::file_size(file));
    games::GameList list;
    if (games::LoadGameList(file, list) != games::DatabaseProblem::None) return 1;
    games::SaveGameList(saved, list);
    DdMs(file, copy, "512");

    std::vector<double> save, dd, ddLarge, load, peak, peakSaved;
    for (int run = 0; run < runs; ++run) {
        std::fprintf(stderr, "run %d of %d\n", run + 1, runs);
        double start = NowMs();
        if (games::SaveGameList(saved, list).result != files::FileReplace::Replaced)
            std::fprintf(stderr, "the save failed\n");
        save.push_back(NowMs() - start);
        dd.push_back(DdMs(file, copy, "512"));
        ddLarge.push_back(DdMs(file, copy, "1M"));
        start = NowMs();
        games::GameList loaded;
        games::LoadGameList(file, loaded);
        load.push_back(NowMs() - start);
        const Peaks peaks = LoadedPeakBytes(kalmora, dir, "voll.dat");
        peak.push_back(peaks.loaded);
        peakSaved.push_back(peaks.saved);
        std::filesystem::remove(dir + "/kopie-voll.dat");
    }
    std::filesystem::remove_all(dir);

    const double saveMs = Median(save), ddMs = Median(dd), ddLargeMs = Median(ddLarge);
    const double peakBytes = Median(peak);
    std::printf("Medians of %d runs, %zu games, %.2f MB\n\n", runs, list.Count(), size / 1e6);
    std::printf("| figure | value | target |\n|---|---|---|\n");
    std::printf("| save (ms) | %.1f | |\n", saveMs);
    std::printf("| dd conv=fsync, bs=512 (ms) | %.1f | |\n", ddMs);
    std::printf("| dd conv=fsync, bs=1M (ms) | %.1f | |\n", ddLargeMs);
    const double slower = saveMs / std::min(ddMs, ddLargeMs);
    std::printf("| save / the faster dd | %.2f | ≤ 1.2 %s |\n", slower,
                slower <= 1.2 ? "holds" : "MISSES");
    std::printf("| load, in-process (ms) | %.1f | |\n", Median(load));
    const double grown = peakBytes / size;
    std::printf("| peak memory above an empty session (MB) | %.2f | |\n", peakBytes / 1e6);
    std::printf("| peak memory / the file | %.2f | ≤ 1.2 %s |\n", grown,
                grown <= 1.2 ? "holds" : "MISSES");
    const double grownSaved = Median(peakSaved) / size;
    std::printf("| the same after saving it again | %.2f | ≤ 1.2 %s |\n", grownSaved,
                grownSaved <= 1.2 ? "holds" : "MISSES");
    return 0;
}
