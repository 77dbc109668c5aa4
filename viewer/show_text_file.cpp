#include "viewer/show_text_file.h"

#include "ui/views/program.h"
#include "viewer/text_window.h"
#include "viewer/view_file_name.h"

namespace viewer {

void ShowTextFile(ui::TProgram& program) {
    program.InsertWindow(std::make_unique<TTextWindow>(ViewFileName.View()));
}

} // namespace viewer
