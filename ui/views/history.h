// The history of an input line: THistory, the small button beside the line,
// opens THistoryWindow, a frame around THistoryViewer that lists the texts of
// the line's history list (history_list.h). Choosing one puts it into the line.
#pragma once

#include <cstdint>
#include <string>

#include "ui/views/list_viewer.h"
#include "ui/views/window.h"

namespace ui {

class TInputLine;

class THistoryViewer : public TListViewer {
  public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                   std::uint8_t historyId);

    std::uint8_t historyId;

    std::string GetText(int item, int maxLen) const override;
    void SelectItem(int item) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "THistoryViewer"; }
};

class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, std::uint8_t historyId);

    THistoryViewer* viewer = nullptr;

    // The chosen text, code page 437.
    std::string Selection() const;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "THistoryWindow"; }
};

class THistory : public TView {
  public:
    // The line belongs to the same owner and lives as long as the button.
    THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId);

    TInputLine* link;
    std::uint8_t historyId;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "THistory"; }

    // Shows the list below the line and puts the chosen text into it.
    void OpenList();

    // Rows of texts the pop-up shows.
    static constexpr int kVisibleItems = 5;
};

} // namespace ui
