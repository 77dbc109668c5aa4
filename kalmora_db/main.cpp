// kalmora-db: see kalmora_db/commands.h.
#include <iostream>
#include <string>
#include <vector>

#include "kalmora_db/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kalmora_db::Run(args, std::cout, std::cerr);
}
