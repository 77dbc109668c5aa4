#include "tests/ui/widget_fixture.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "ui/views/screen.h"

namespace kalmora::testing {
namespace {

// Marks the end of the input a test sent: the program has handled all of
// it when this comes out of the queue.
constexpr std::uint16_t cmAllHandled = 0xFFFF;
// The program palette's layout: desktop, menus, three kinds of window and
// three kinds of dialog.
constexpr int kPaletteEntries = 127;

class WidgetProgram : public ui::TProgram {
  public:
    explicit WidgetProgram(ui::Driver& driver) : TProgram(driver, {}) {}
    const ui::TPalette& GetPalette() const override {
        static const ui::TPalette palette = [] {
            std::string entries;
            for (int n = 1; n <= kPaletteEntries; ++n)
                entries.push_back(static_cast<char>(n));
            return ui::TPalette(entries);
        }();
        return palette;
    }
};

} // namespace

WidgetFixture::WidgetFixture() {
    driver_.SupplyInputWith([this] { SupplyInput(); });
    program_ = std::make_unique<WidgetProgram>(driver_);
    Settle();
}

void WidgetFixture::WhenAnInnerLoopWaits(std::vector<ui::TEvent> answer,
                                         std::function<void()> look) {
    answer_ = std::move(answer);
    look_ = std::move(look);
    answered_ = false;
}

void WidgetFixture::SupplyInput() {
    if (!handling_) {
        // The program waits between the test's inputs: all is handled.
        Send(ui::TEvent::Command(cmAllHandled));
        return;
    }
    if (answered_ || answer_.empty()) {
        ADD_FAILURE() << "a loop of the views waited for input no test gave";
        if (++unanswered_ > 100) std::abort(); // Esc does not end that loop
        Send(ui::TEvent::Key(ui::kbEsc, 27));
        return;
    }
    answered_ = true;
    if (look_) look_();
    for (const ui::TEvent& e : answer_)
        Send(e);
}

void WidgetFixture::Send(const ui::TEvent& event) {
    if (event.what == ui::evMouseDown) held_ = true;
    if (event.what == ui::evMouseUp) held_ = false;
    driver_.Push(event);
}

void WidgetFixture::Settle() {
    if (held_) return;
    for (;;) {
        ui::TEvent event;
        program_->GetEvent(event);
        if (event.what == ui::evCommand && event.message.command == cmAllHandled) return;
        Handle(event);
    }
}

void WidgetFixture::Handle(ui::TEvent& event) {
    handling_ = true;
    if (modal_) {
        modal_->HandleEvent(event);
        EndIfAccepted();
    } else {
        program_->HandleEvent(event);
    }
    handling_ = false;
}

// The end of a modal loop: a command that the view accepts; any other
// command and the view goes on.
void WidgetFixture::EndIfAccepted() {
    const std::uint16_t command = modal_->endState;
    if (command == 0) return;
    if (!modal_->Valid(command)) {
        modal_->endState = 0;
        return;
    }
    std::unique_ptr<ui::TView> view = DeskTop().Remove(modal_);
    view->SetState(ui::sfModal, false);
    ended_.reset(static_cast<ui::TGroup*>(view.release()));
    endCommand_ = command;
    modal_ = nullptr;
    DeskTop().ResetCurrent();
    ui::RequestRepaint();
}

void WidgetFixture::OpenModal(std::unique_ptr<ui::TGroup> view) {
    ASSERT_EQ(modal_, nullptr) << "one modal view at a time";
    ended_.reset();
    endCommand_ = 0;
    view->options &= static_cast<std::uint16_t>(~ui::ofSelectable);
    view->SetState(ui::sfModal, true);
    modal_ = DeskTop().Insert(std::move(view));
    DeskTop().SetCurrent(modal_, ui::TGroup::normalSelect);
    Settle();
}

} // namespace kalmora::testing
