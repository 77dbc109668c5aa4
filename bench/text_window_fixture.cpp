#include "text_window_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ui/views/screen.h"

namespace bench {
namespace {

// 16,380 lines of 0 to 120 characters in the current directory, as the
// window opens them by name.
class TextInDirectory {
  public:
    TextInDirectory() {
        char pattern[] = "/tmp/kalmora-bench-dir-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        dir_ = pattern;
        std::ofstream out(dir_ / "Span", std::ios::binary);
        for (int i = 0; i < 16380; ++i)
            out << std::string(static_cast<std::size_t>((i * 37) % 121),
                               static_cast<char>('a' + i % 26))
                << "\r\n";
        out.close();
        std::filesystem::current_path(dir_);
    }
    ~TextInDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

  private:
    std::filesystem::path dir_;
};

} // namespace

viewer::TTextWindow& TextWindow() {
    static TextInDirectory text;
    ui::TheScreen().Resize(80, 25);
    static viewer::TTextWindow window("Span");
    window.ChangeBounds(ui::TRect(0, 1, 80, 24));
    return window;
}

} // namespace bench
