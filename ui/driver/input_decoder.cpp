#include "ui/driver/input_decoder.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "ui/core/keys.h"

namespace ui {
namespace {

using MouseReport = InputDecoder::MouseReport;

constexpr unsigned char kEsc = 0x1B;
// Longer than any sequence a terminal sends; beyond it the bytes are noise.
constexpr std::size_t kMaxSequenceLength = 48;
// Large enough for any screen; keeps a run of digits from overflowing.
constexpr int kMaxParameter = 100000;

// What one sequence at the start of the input stands for.
struct Step {
    bool complete = true;   // false: the input ends inside the sequence
    std::size_t length = 0; // bytes it takes
    std::optional<TEvent> key;
    std::optional<MouseReport> mouse;
};

Step Incomplete() {
    Step step;
    step.complete = false;
    return step;
}

// Bytes that stand for nothing and are dropped.
Step Swallow(std::size_t length) {
    Step step;
    step.length = length;
    return step;
}

Step KeyStep(std::size_t length, std::uint16_t code, std::uint8_t shift = 0) {
    Step step;
    step.length = length;
    step.key = TEvent::Key(code, 0, shift);
    return step;
}

Step CharStep(std::size_t length, std::uint8_t ch, std::uint8_t shift = 0) {
    Step step;
    step.length = length;
    step.key = TEvent::Key(kbNoKey, ch, shift);
    return step;
}

Step MouseStep(std::size_t length, std::optional<MouseReport> report) {
    Step step;
    step.length = length;
    step.mouse = report;
    return step;
}

std::uint8_t Byte(std::string_view in, std::size_t i) {
    return static_cast<unsigned char>(in[i]);
}

// xterm's modifier parameter: 1 plus shift 1, alt 2, ctrl 4, meta 8.
std::uint8_t ShiftFromModifier(int modifier) {
    if (modifier < 2) return 0;
    const int bits = modifier - 1;
    std::uint8_t shift = 0;
    if (bits & 1) shift |= kbShiftMask;
    if (bits & (2 | 8)) shift |= kbAltMask;
    if (bits & 4) shift |= kbCtrlMask;
    return shift;
}

// Ctrl with some keys has a key code of its own; the modifiers stay in shift.
Step ModifiedKeyStep(std::size_t length, std::uint16_t code, std::uint8_t shift) {
    if (shift & kbCtrlMask) {
        switch (code) {
        case kbLeft:
            code = kbCtrlLeft;
            break;
        case kbRight:
            code = kbCtrlRight;
            break;
        case kbHome:
            code = kbCtrlHome;
            break;
        case kbEnd:
            code = kbCtrlEnd;
            break;
        case kbPgUp:
            code = kbCtrlPgUp;
            break;
        case kbPgDn:
            code = kbCtrlPgDn;
            break;
        default:
            break;
        }
    }
    if (code == kbTab && (shift & kbShiftMask)) code = kbShiftTab;
    return KeyStep(length, code, shift);
}

// Alt pressed with a key: ESC came before it.
TEvent WithAlt(TEvent event) {
    KeyDownEvent& key = event.keyDown;
    key.shift |= kbAltMask;
    if (key.keyCode == kbNoKey) {
        const char ch = static_cast<char>(key.charCode);
        const std::uint16_t altCode = AltLetterCode(ch);
        if (altCode != kbNoKey) {
            key.keyCode = altCode;
            key.charCode = 0;
            if (ch >= 'A' && ch <= 'Z') key.shift |= kbShiftMask;
        }
    }
    return event;
}

// Keys named by the final letter of ESC [ or ESC O sequences.
std::uint16_t LetterKey(char final) {
    switch (final) {
    case 'A':
        return kbUp;
    case 'B':
        return kbDown;
    case 'C':
        return kbRight;
    case 'D':
        return kbLeft;
    case 'H':
        return kbHome;
    case 'F':
        return kbEnd;
    case 'P':
        return kbF1;
    case 'Q':
        return kbF1 + 1;
    case 'R':
        return kbF1 + 2;
    case 'S':
        return kbF1 + 3;
    case 'Z':
        return kbShiftTab;
    default:
        return kbNoKey;
    }
}

// Keys of ESC [ n ~ (VT220, xterm, Linux console, rxvt).
std::uint16_t TildeKey(int n) {
    switch (n) {
    case 1:
    case 7:
        return kbHome;
    case 2:
        return kbIns;
    case 3:
        return kbDel;
    case 4:
    case 8:
        return kbEnd;
    case 5:
        return kbPgUp;
    case 6:
        return kbPgDn;
    default:
        break;
    }
    if (n >= 11 && n <= 15) return static_cast<std::uint16_t>(kbF1 + (n - 11));
    if (n >= 17 && n <= 21) return static_cast<std::uint16_t>(kbF1 + 5 + (n - 17));
    if (n == 23 || n == 24) return static_cast<std::uint16_t>(kbF1 + 10 + (n - 23));
    return kbNoKey;
}

// rxvt's Shift with the arrows: ESC [ a .. d; ESC O a .. d is Ctrl.
std::uint16_t RxvtArrow(char final) {
    switch (final) {
    case 'a':
        return kbUp;
    case 'b':
        return kbDown;
    case 'c':
        return kbRight;
    case 'd':
        return kbLeft;
    default:
        return kbNoKey;
    }
}

// A sequence's parameters, as many as its longest form holds: read without
// taking memory, as every key is.
class CsiParameters {
  public:
    void Add(int value) {
        if (count_ < values_.size()) values_[count_++] = value;
    }
    std::size_t Size() const { return count_; }
    int operator[](std::size_t index) const { return values_[index]; }

  private:
    std::array<int, kMaxSequenceLength> values_{};
    std::size_t count_ = 0;
};

int Parameter(const CsiParameters& params, std::size_t index, int absent) {
    return index < params.Size() && params[index] >= 0 ? params[index] : absent;
}

// A mouse report's button code (xterm's bits: 0-1 button, 32 motion, 64
// wheel, 128 extra buttons) at a 1-based cell.
std::optional<MouseReport> MouseFromCode(int code, int column, int row, bool released) {
    MouseReport report;
    report.where = {std::max(column - 1, 0), std::max(row - 1, 0)};
    const int low = code & 3;
    if (code & 128) return std::nullopt;
    if (code & 64) {
        if (released || low > 1) return std::nullopt; // horizontal wheel
        report.kind = low == 0 ? MouseReport::WheelUp : MouseReport::WheelDown;
        return report;
    }
    constexpr std::uint8_t kButtons[] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    report.button = kButtons[low];
    if (code & 32)
        report.kind = MouseReport::Motion;
    else if (released || low == 3)
        report.kind = MouseReport::Release; // the legacy encoding names no button
    else
        report.kind = MouseReport::Press;
    return report;
}

Step InterpretCsi(std::size_t length, char prefix, bool intermediates, const CsiParameters& params,
                  char final) {
    if (prefix == '<' && (final == 'M' || final == 'm') && params.Size() >= 3 && !intermediates)
        return MouseStep(length, MouseFromCode(Parameter(params, 0, 0), Parameter(params, 1, 1),
                                               Parameter(params, 2, 1), final == 'm'));
    if (prefix != 0 || intermediates) return Swallow(length);
    if (final == 'M' && params.Size() >= 3) // rxvt: ESC [ b ; x ; y M
        return MouseStep(length,
                         MouseFromCode(Parameter(params, 0, 32) - 32, Parameter(params, 1, 1),
                                       Parameter(params, 2, 1), false));
    if (final == '~' || final == '^' || final == '@') {
        const std::uint16_t code = TildeKey(Parameter(params, 0, 0));
        if (code == kbNoKey) return Swallow(length);
        std::uint8_t shift = ShiftFromModifier(Parameter(params, 1, 1));
        if (final != '~') // rxvt: ^ is Ctrl, @ is Ctrl+Shift
            shift = static_cast<std::uint8_t>(kbCtrlMask | (final == '@' ? kbShiftMask : 0));
        return ModifiedKeyStep(length, code, shift);
    }
    const bool noParameters = params.Size() == 1 && params[0] < 0;
    if (noParameters && RxvtArrow(final) != kbNoKey)
        return KeyStep(length, RxvtArrow(final), kbShiftMask);
    const std::uint16_t code = LetterKey(final);
    if (code == kbNoKey) return Swallow(length);
    // ESC [ 1 ; 5 D as xterm sends it, or ESC [ 5 D as some older terminals do.
    const int modifier = params.Size() >= 2 ? Parameter(params, 1, 1) : Parameter(params, 0, 1);
    std::uint8_t shift = ShiftFromModifier(modifier);
    if (code == kbShiftTab) shift |= kbShiftMask;
    return ModifiedKeyStep(length, code, shift);
}

// The legacy mouse report ESC [ M b x y: three bytes, each offset by 32.
Step ParseLegacyMouse(std::string_view in, bool inputEnded) {
    constexpr std::size_t kLength = 6;
    if (in.size() < kLength) return inputEnded ? Swallow(in.size()) : Incomplete();
    return MouseStep(kLength,
                     MouseFromCode(Byte(in, 3) - 32, Byte(in, 4) - 32, Byte(in, 5) - 32, false));
}

// ESC [ ... : parameters, intermediates and a final byte.
Step ParseCsi(std::string_view in, bool inputEnded) {
    std::size_t i = 2;
    if (i >= in.size()) return inputEnded ? CharStep(2, '[', kbAltMask) : Incomplete();
    if (in[i] == '[') { // Linux console: ESC [ [ A .. E are F1 .. F5
        if (i + 1 >= in.size()) return inputEnded ? Swallow(in.size()) : Incomplete();
        const char c = in[i + 1];
        if (c >= 'A' && c <= 'E')
            return KeyStep(i + 2, static_cast<std::uint16_t>(kbF1 + (c - 'A')));
        return Swallow(i + 2);
    }
    if (in[i] == 'M') return ParseLegacyMouse(in, inputEnded);

    char prefix = 0;
    if (in[i] >= '<' && in[i] <= '?') prefix = in[i++];
    CsiParameters params;
    int current = -1; // no digits yet
    bool intermediates = false;
    bool odd = false; // a parameter byte out of place: nothing known
    for (; i < in.size() && i < kMaxSequenceLength; ++i) {
        const unsigned char c = Byte(in, i);
        if (c >= '0' && c <= '9' && !intermediates) {
            current = std::min((current < 0 ? 0 : current * 10) + (c - '0'), kMaxParameter);
        } else if ((c == ';' || c == ':') && !intermediates) {
            params.Add(current);
            current = -1;
        } else if (c >= '<' && c <= '?') {
            odd = true;
        } else if (c >= 0x20 && c <= 0x2F) {
            // rxvt ends Shift with a key in '$' (ESC [ 7 $ is Shift+Home).
            if (c == '$' && prefix == 0 && !intermediates && !odd) {
                params.Add(current);
                const std::uint16_t code = TildeKey(Parameter(params, 0, 0));
                if (code == kbNoKey) return Swallow(i + 1);
                return KeyStep(i + 1, code, kbShiftMask);
            }
            intermediates = true;
        } else if (c >= 0x40 && c <= 0x7E) {
            params.Add(current);
            if (odd) return Swallow(i + 1);
            return InterpretCsi(i + 1, prefix, intermediates, params, static_cast<char>(c));
        } else if (i == 2) {
            return CharStep(2, '[', kbAltMask); // Alt+[ and then a key of its own
        } else {
            return Swallow(i); // a byte that belongs to no sequence ends this one
        }
    }
    if (i >= kMaxSequenceLength || inputEnded) return Swallow(i);
    return Incomplete();
}

// ESC O ...: cursor and function keys in application mode, the keypad.
Step ParseSs3(std::string_view in, bool inputEnded) {
    constexpr std::uint16_t kAltShiftO = AltLetterCode('O');
    std::size_t i = 2;
    int last = -1; // the last number, which is the modifier (ESC O 1 ; 5 P or ESC O 5 P)
    for (; i < in.size() && i < kMaxSequenceLength; ++i) {
        const unsigned char c = Byte(in, i);
        if (c >= '0' && c <= '9') {
            last = std::min((last < 0 ? 0 : last * 10) + (c - '0'), kMaxParameter);
        } else if (c == ';') {
            last = -1;
        } else if (c >= 0x40 && c <= 0x7E) {
            const char final = static_cast<char>(c);
            const std::size_t length = i + 1;
            if (final == 'M') return KeyStep(length, kbEnter);
            if (final >= 'j' && final <= 'y')
                return CharStep(length, static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
            if (final == 'X') return CharStep(length, '=');
            if (RxvtArrow(final) != kbNoKey)
                return ModifiedKeyStep(length, RxvtArrow(final), kbCtrlMask);
            const std::uint16_t code = LetterKey(final);
            if (code == kbNoKey || code == kbShiftTab) return Swallow(length);
            return ModifiedKeyStep(length, code, ShiftFromModifier(last < 0 ? 1 : last));
        } else if (i == 2) {
            return KeyStep(2, kAltShiftO, kbAltMask | kbShiftMask); // Alt+Shift+O, then more
        } else {
            return Swallow(i);
        }
    }
    if (i == 2) return inputEnded ? KeyStep(2, kAltShiftO, kbAltMask | kbShiftMask) : Incomplete();
    if (i >= kMaxSequenceLength || inputEnded) return Swallow(i);
    return Incomplete();
}

Step ParseControl(unsigned char b) {
    switch (b) {
    case 0x08:
    case 0x7F:
        return KeyStep(1, kbBack);
    case 0x09:
        return KeyStep(1, kbTab);
    case 0x0D:
        return KeyStep(1, kbEnter);
    default:
        break;
    }
    if (b >= 0x01 && b <= 0x1A)
        return KeyStep(1, static_cast<std::uint16_t>(kbCtrlA + (b - 1)), kbCtrlMask);
    if (b >= 0x1C && b <= 0x1F) // Ctrl with \ ] ^ _: no key codes, the PC's characters
        return CharStep(1, b, kbCtrlMask);
    return Swallow(1);
}

// One UTF-8 character, as its code page 437 byte if it has one.
Step ParseUtf8(std::string_view in, bool inputEnded) {
    const unsigned char lead = Byte(in, 0);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return Swallow(1);
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= in.size()) return inputEnded ? Swallow(in.size()) : Incomplete();
        const unsigned char c = Byte(in, k);
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (k == 1) { // no overlong forms, no surrogates, nothing past U+10FFFF
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
            else if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        if (c < low || c > high) return Swallow(k);
        codePoint = (codePoint << 6) | (c & 0x3F);
    }
    const std::optional<std::uint8_t> byte = base::cp437::FromUnicode(codePoint);
    if (!byte) return Swallow(length);
    return CharStep(length, *byte);
}

Step ParseItem(std::string_view in, bool inputEnded, bool altAllowed);

Step ParseEscape(std::string_view in, bool inputEnded, bool altAllowed) {
    if (in.size() == 1) return inputEnded ? KeyStep(1, kbEsc) : Incomplete();
    if (in[1] == '[') return ParseCsi(in, inputEnded);
    if (in[1] == 'O') return ParseSs3(in, inputEnded);
    if (!altAllowed) // ESC ESC ESC: the first one is a key of its own
        return KeyStep(1, kbEsc);
    Step inner = ParseItem(in.substr(1), inputEnded, false);
    if (!inner.complete) return inner;
    inner.length += 1;
    if (inner.key) inner.key = WithAlt(*inner.key);
    return inner;
}

// The sequence at the start of `in`. When the input has ended, whatever is
// cut short is decided as it stands.
Step ParseItem(std::string_view in, bool inputEnded, bool altAllowed) {
    const unsigned char b = Byte(in, 0);
    if (b == kEsc) return ParseEscape(in, inputEnded, altAllowed);
    if (b < 0x20 || b == 0x7F) return ParseControl(b);
    if (b < 0x80) return CharStep(1, b);
    return ParseUtf8(in, inputEnded);
}

} // namespace

void InputDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
    CheckTimeout(nowMs); // what was overdue is decided before the new bytes
    pending_.append(bytes);
    Decode(false, nowMs);
    if (!pending_.empty()) {
        const bool justIntroduced = pending_[0] == static_cast<char>(kEsc) && pending_.size() <= 2;
        pendingDeadline_ = nowMs + (justIntroduced ? kEscapeTimeoutMs : kSequenceTimeoutMs);
    }
}

std::optional<std::int64_t> InputDecoder::Deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pendingDeadline_;
}

void InputDecoder::CheckTimeout(std::int64_t nowMs) {
    if (!pending_.empty() && nowMs >= pendingDeadline_) Decode(true, nowMs);
}

std::optional<TEvent> InputDecoder::Take() {
    if (events_.empty()) return std::nullopt;
    const TEvent event = events_.front();
    events_.pop_front();
    return event;
}

void InputDecoder::Decode(bool inputEnded, std::int64_t nowMs) {
    const std::string_view in = pending_;
    std::size_t pos = 0;
    while (pos < in.size()) {
        const Step step = ParseItem(in.substr(pos), inputEnded, true);
        if (!step.complete) break;
        pos += std::max<std::size_t>(step.length, 1);
        if (step.key) events_.push_back(*step.key);
        if (step.mouse) ApplyMouse(*step.mouse, nowMs);
    }
    pending_.erase(0, pos);
}

void InputDecoder::ApplyMouse(const MouseReport& report, std::int64_t nowMs) {
    TEvent event;
    event.mouse.where = report.where;
    switch (report.kind) {
    case MouseReport::Press: {
        if (report.button == 0) return;
        buttonsHeld_ |= report.button;
        const bool isDouble = lastPress_ && lastPress_->button == report.button &&
                              lastPress_->where == report.where &&
                              nowMs - lastPress_->timeMs <= kDoubleClickMs;
        // A third click starts over rather than making a second double click.
        if (isDouble)
            lastPress_.reset();
        else
            lastPress_ = Press{report.button, report.where, nowMs};
        event.what = evMouseDown;
        event.mouse.buttons = buttonsHeld_;
        event.mouse.doubleClick = isDouble;
        break;
    }
    case MouseReport::Release: {
        const std::uint8_t released = report.button != 0 ? report.button : buttonsHeld_;
        if (released == 0) return;
        buttonsHeld_ = static_cast<std::uint8_t>(buttonsHeld_ & ~released);
        event.what = evMouseUp;
        event.mouse.buttons = released;
        break;
    }
    case MouseReport::Motion:
        event.what = evMouseMove;
        event.mouse.buttons = buttonsHeld_ != 0 ? buttonsHeld_ : report.button;
        break;
    case MouseReport::WheelUp:
    case MouseReport::WheelDown:
        event.what = evMouseWheel;
        event.mouse.buttons = buttonsHeld_;
        event.mouse.wheel = report.kind == MouseReport::WheelUp ? -1 : 1;
        break;
    }
    events_.push_back(event);
}

} // namespace ui
