// kalmora-db: see kalmora_db/commands.h.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "kalmora_db/commands.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write fails with EFBIG and is
    // named on the error output, where the signal would end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return kalmora_db::Run(args, std::cout, std::cerr);
}
