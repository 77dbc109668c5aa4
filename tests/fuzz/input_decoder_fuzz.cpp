// Any bytes from a terminal: the decoder never crashes, gives only events of
// the kinds it may give, with positions inside the reported range, and holds
// nothing back once every deadline has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/driver/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ui::InputDecoder decoder;
    std::int64_t now = 0;
    std::size_t pos = 0;
    // The first byte of each chunk says how long it is and how much time
    // passed before it.
    while (pos < size) {
        const std::size_t len = data[pos] % 9 + 1;
        now += std::int64_t{data[pos] / 16} * 10;
        ++pos;
        const std::size_t n = len < size - pos ? len : size - pos;
        decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + pos), n), now);
        pos += n;
        decoder.CheckTimeout(now);
        while (auto e = decoder.Take()) {
            const std::uint16_t kinds = ui::evKeyDown | ui::evMouse;
            if ((e->what & kinds) == 0 || (e->what & ~kinds) != 0) std::abort();
            if ((e->what & ui::evMouse) && (e->mouse.where.x < 0 || e->mouse.where.y < 0))
                std::abort();
        }
    }
    decoder.CheckTimeout(now + 10'000);
    while (decoder.Take()) {
    }
    if (decoder.Deadline()) std::abort();
    return 0;
}
