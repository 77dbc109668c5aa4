// Length-prefixed strings: one length byte, then up to Capacity characters of
// code page 437. Assigning longer text keeps its first Capacity characters.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace base {

// A length byte counts at most this many characters: the longest string the
// program keeps, a full path included.
inline constexpr std::size_t kMaxStringLength = 255;

template <std::size_t Capacity> class PString {
    static_assert(Capacity >= 1 && Capacity <= kMaxStringLength,
                  "a length byte counts at most 255");

  public:
    static constexpr std::size_t kCapacity = Capacity;
    static constexpr std::size_t kByteSize = Capacity + 1;

    PString() = default;
    PString(std::string_view text) { Assign(text); } // NOLINT: strings convert freely

    void Assign(std::string_view text) {
        const std::size_t n = std::min(text.size(), Capacity);
        std::copy_n(text.data(), n, chars_.begin());
        std::fill(chars_.begin() + static_cast<std::ptrdiff_t>(n), chars_.end(), '\0');
        length_ = static_cast<std::uint8_t>(n);
    }
    PString& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    std::string_view View() const { return {chars_.data(), length_}; }
    std::string Str() const { return std::string(View()); }
    std::size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }

    // The byte image: length byte, then Capacity bytes. Bytes behind the
    // length are written as zero.
    void WriteTo(std::span<std::uint8_t, kByteSize> out) const {
        out[0] = length_;
        for (std::size_t i = 0; i < Capacity; ++i)
            out[i + 1] = i < length_ ? static_cast<std::uint8_t>(chars_[i]) : 0;
    }
    // Reads an image; a length byte above Capacity is cut to Capacity.
    void ReadFrom(std::span<const std::uint8_t, kByteSize> in) {
        length_ = static_cast<std::uint8_t>(std::min<std::size_t>(in[0], Capacity));
        for (std::size_t i = 0; i < Capacity; ++i)
            chars_[i] = i < length_ ? static_cast<char>(in[i + 1]) : '\0';
    }

    friend bool operator==(const PString& a, const PString& b) { return a.View() == b.View(); }
    friend bool operator==(const PString& a, std::string_view b) { return a.View() == b; }

  private:
    std::uint8_t length_ = 0;
    std::array<char, Capacity> chars_{};
};

// Joining cuts at 255 characters.
inline std::string JoinCut255(std::string_view a, std::string_view b) {
    std::string out(a.substr(0, kMaxStringLength));
    out.append(b.substr(0, kMaxStringLength - out.size()));
    return out;
}

} // namespace base
