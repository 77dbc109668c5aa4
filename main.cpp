// Kalmora: starts the application on the real terminal.
#include <cstdio>
#include <new>
#include <string>

#include "app/opening_app.h"
#include "base/memory_budget.h"
#include "ui/driver/terminal_driver.h"

int main() {
    std::string error;
    std::unique_ptr<ui::TerminalDriver> driver = ui::TerminalDriver::Open(error);
    if (!driver) {
        std::fprintf(stderr, "kalmora: %s\n", error.c_str());
        return 1;
    }
    base::MemoryBudget::HoldReserve();
    try {
        app::TOpeningApp application(*driver);
        application.Run();
    } catch (const std::bad_alloc&) {
        // Only before the first event: once running, every command ends in
        // the out-of-memory box instead.
        driver.reset();
        std::fprintf(stderr, "kalmora: not enough memory to start\n");
        return 1;
    }
    driver.reset(); // gives the terminal back as it was
    return 0;
}
