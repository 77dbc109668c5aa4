/*
 * Matches everything before the format's last byte against two known bodies, so one comparison
 * serves every command that differs only in its final byte.
 */
#include "ui/driver/plain_csi.h"

namespace ui {

std::optional<std::string> PlainCsi(std::string_view format, int a, int b) {
    constexpr std::string_view kOne = "\033[%p1%d", kTwo = "\033[%i%p1%d;%p2%d";
    // back() on an empty view is undefined.
    if (format.empty()) return std::nullopt;
    const char final = format.back();
    if (final < 0x40 || final > 0x7E) return std::nullopt;
    const std::string_view body = format.substr(0, format.size() - 1);
    std::string code("\033[");
    if (body == kOne) {
        code += std::to_string(a);
    } else if (body == kTwo) {
        // %i counts from one: a = 4, b = 9 and final H give ESC [ 5;10H.
        code += std::to_string(a + 1);
        code.push_back(';');
        code += std::to_string(b + 1);
    } else {
        return std::nullopt;
    }
    code.push_back(final);
    return code;
}

} // namespace ui
