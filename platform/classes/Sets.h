// Sets of enumeration values with ordinals 0..63.
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of enumeration values with ordinals 0..63, the counterpart of a Pascal
// "set of" type. The bit of ordinal n is 1 << n, so a set converts losslessly to
// and from the 64-bit mask that property tables and streaming use.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }

    static constexpr TSet FromBits(std::uint64_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E v)
    {
        FBits |= Bit(v);
        return *this;
    }
    constexpr TSet& Exclude(E v)
    {
        FBits &= ~Bit(v);
        return *this;
    }

    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint64_t Bit(E v)
    {
        const auto n = static_cast<unsigned>(v);
        return n < 64 ? std::uint64_t(1) << n : 0;
    }

    std::uint64_t FBits = 0;
};
