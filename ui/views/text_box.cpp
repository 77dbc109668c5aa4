#include "ui/views/text_box.h"

#include "ui/core/commands.h"
#include "ui/views/button.h"
#include "ui/views/desktop.h"
#include "ui/views/program.h"
#include "ui/views/static_text.h"
#include "ui/views/window.h"

namespace ui {

void ShowTextBox(std::string_view title, std::string_view text) {
    TProgram* program = TProgram::application;
    if (!program || !TProgram::deskTop) return;
    TRect r(0, 0, 42, 11);
    auto dialog = std::make_unique<TDialog>(r, title);
    dialog->options |= ofCentered;
    r.Grow(-1, -1);
    dialog->Insert(std::make_unique<TStaticText>(r, text));
    dialog->Insert(std::make_unique<TButton>(TRect(16, 8, 26, 10), "~O~K", cmOK, bfDefault));
    dialog = program->ValidView(std::move(dialog));
    if (!dialog) return;
    TProgram::deskTop->ExecView(dialog);
}

} // namespace ui
