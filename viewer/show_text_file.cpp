#include "viewer/show_text_file.h"

#include "ui/views/program.h"
#include "viewer/next_text_file.h"
#include "viewer/text_window.h"

namespace viewer {

void ShowTextFile(ui::TProgram& program) {
    program.InsertWindow(std::make_unique<TTextWindow>(ViewFileName.View()));
}

} // namespace viewer
