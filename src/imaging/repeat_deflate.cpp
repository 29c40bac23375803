#include "imaging/repeat_deflate.h"

#include <algorithm>
#include <cstddef>

namespace quarnel {

namespace {

constexpr std::uint32_t kAdlerModulus = 65521;
constexpr int kLongestCopy = 258;
constexpr int kShortestCopy = 3;

// The code lengths of the block. Copies of 258 bytes (symbol 285) and at
// distance 1 dominate such data and take 1 bit each; the other symbols take
// 9 or 10 bits, which fills the code space exactly, as a decoder requires.
// Copies go back at most 4 bytes (one pattern), so there are 4 distances.
constexpr int kLiteralLengthSymbols = 286;
constexpr int kEndOfBlock = 256;
constexpr int kDistanceSymbols = 4;

constexpr int LiteralLengthBits(int symbol) { return symbol == 285 ? 1 : symbol < 227 ? 9 : 10; }
constexpr int DistanceBits(int symbol) { return symbol == 0 ? 1 : symbol == 1 ? 2 : 3; }

// The code-length alphabet's own code: the lengths above use 1, 2, 3, 9 and
// 10, written in the format's order of code-length symbols.
constexpr int CodeLengthBits(int length)
{
    return length == 1 || length == 9 || length == 10 ? 2 : length == 2 || length == 3 ? 3 : 0;
}
constexpr int kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// Up to symbol 1, the last one used in that order.
constexpr int kCodeLengthsSent = 18;

struct Code {
    std::uint16_t bits = 0; // reversed: the format sends a code's first bit first
    std::uint8_t length = 0;
};

// The canonical codes of an alphabet from its code lengths.
template <std::size_t N> std::array<Code, N> CanonicalCodes(int (*lengthOf)(int))
{
    constexpr int kMaxBits = 15;
    std::array<int, kMaxBits + 1> count{};
    for (std::size_t s = 0; s < N; ++s) ++count[static_cast<std::size_t>(lengthOf(static_cast<int>(s)))];
    count[0] = 0;
    std::array<int, kMaxBits + 1> next{};
    int code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
        code = (code + count[static_cast<std::size_t>(bits - 1)]) << 1;
        next[static_cast<std::size_t>(bits)] = code;
    }
    std::array<Code, N> codes{};
    for (std::size_t s = 0; s < N; ++s) {
        const int length = lengthOf(static_cast<int>(s));
        if (length == 0) continue;
        const int value = next[static_cast<std::size_t>(length)]++;
        int reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1) << (length - 1 - i);
        codes[s] = {static_cast<std::uint16_t>(reversed), static_cast<std::uint8_t>(length)};
    }
    return codes;
}

const std::array<Code, kLiteralLengthSymbols> &LiteralLengthCodes()
{
    static const auto codes = CanonicalCodes<kLiteralLengthSymbols>(LiteralLengthBits);
    return codes;
}
const std::array<Code, kDistanceSymbols> &DistanceCodes()
{
    static const auto codes = CanonicalCodes<kDistanceSymbols>(DistanceBits);
    return codes;
}
const std::array<Code, 19> &CodeLengthCodes()
{
    static const auto codes = CanonicalCodes<19>(CodeLengthBits);
    return codes;
}

// The first copy length of each length symbol from 257 on, and its extra bits.
constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// x y mod 65521, for factors whose product may not fit in 64 bits.
std::uint64_t MulMod(std::uint64_t x, std::uint64_t y)
{
    return (x % kAdlerModulus) * (y % kAdlerModulus) % kAdlerModulus;
}

} // namespace

RepeatDeflate::RepeatDeflate()
{
    // The zlib header (deflate, 32 KB window, no dictionary), then one final
    // block with its own code lengths.
    out_ = {0x78, 0x01};
    PutBits(1, 1);
    PutBits(2, 2);
    PutBits(kLiteralLengthSymbols - 257, 5);
    PutBits(kDistanceSymbols - 1, 5);
    PutBits(kCodeLengthsSent - 4, 4);
    for (int i = 0; i < kCodeLengthsSent; ++i)
        PutBits(static_cast<std::uint32_t>(CodeLengthBits(kCodeLengthOrder[i])), 3);
    const auto &lengthCodes = CodeLengthCodes();
    auto putLength = [&](int length) {
        const Code &code = lengthCodes[static_cast<std::size_t>(length)];
        PutBits(code.bits, code.length);
    };
    for (int s = 0; s < kLiteralLengthSymbols; ++s) putLength(LiteralLengthBits(s));
    for (int s = 0; s < kDistanceSymbols; ++s) putLength(DistanceBits(s));
}

void RepeatDeflate::Add(std::span<const std::uint8_t> pattern, std::uint64_t count)
{
    if (pattern.empty() || pattern.size() > pattern_.size() || count == 0) return;
    // A pattern that repeats a shorter one is that one, more often: a row of
    // zero bytes joins a row of zero pixels.
    std::size_t length = pattern.size();
    for (std::size_t period = 1; period < length; ++period) {
        if (length % period != 0) continue;
        bool repeats = true;
        for (std::size_t i = period; repeats && i < length; ++i) repeats = pattern[i] == pattern[i - period];
        if (repeats) {
            count *= length / period;
            length = period;
            break;
        }
    }
    if (count_ > 0 && static_cast<std::size_t>(patternLength_) == length &&
        std::equal(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(length), pattern_.begin())) {
        count_ += count;
        return;
    }
    Flush();
    std::copy_n(pattern.begin(), length, pattern_.begin());
    patternLength_ = static_cast<int>(length);
    count_ = count;
}

void RepeatDeflate::Flush()
{
    if (count_ == 0) return;
    const auto p = static_cast<std::uint64_t>(patternLength_);
    const std::uint64_t n = p * count_;

    // Adler-32 of count_ copies of the pattern: a grows by the sum of the
    // bytes, b by n times the old a plus each byte weighted by how many
    // bytes from it on are added (itself included).
    std::uint64_t sum = 0, weighted = 0;
    const std::uint64_t pairs =
        count_ % 2 == 0 ? MulMod(count_ / 2, count_ - 1) : MulMod(count_, (count_ - 1) / 2); // count_ (count_ - 1) / 2
    for (std::uint64_t i = 0; i < p; ++i) {
        const std::uint64_t byte = pattern_[i];
        sum += byte;
        const std::uint64_t weight =
            (MulMod(count_, n - i) + kAdlerModulus - MulMod(p, pairs)) % kAdlerModulus; // count (n - i) - p pairs
        weighted = (weighted + byte * weight) % kAdlerModulus;
    }
    b_ = static_cast<std::uint32_t>((b_ + MulMod(n, a_) + weighted) % kAdlerModulus);
    a_ = static_cast<std::uint32_t>((a_ + MulMod(count_, sum)) % kAdlerModulus);

    // The bytes: copies of what lies one pattern back, once that is the
    // pattern (it may already be, from the piece before).
    std::uint64_t done = 0;
    const bool follows =
        written_ >= p && std::equal(pattern_.begin(), pattern_.begin() + patternLength_, last_.end() - patternLength_);
    if (!follows) {
        for (std::uint64_t i = 0; i < p; ++i) PutLiteral(pattern_[i]);
        done = p;
    }
    while (n - done >= kShortestCopy) {
        const std::uint64_t left = n - done;
        std::uint64_t length = std::min<std::uint64_t>(left, kLongestCopy);
        // Leave no tail too short to copy.
        if (left > kLongestCopy && left - kLongestCopy < kShortestCopy) length = left - kShortestCopy;
        PutCopy(static_cast<int>(length), patternLength_);
        done += length;
    }
    for (; done < n; ++done) PutLiteral(pattern_[done % p]);

    // The piece's last bytes become the newest.
    for (std::uint64_t i = n > 4 ? n - 4 : 0; i < n; ++i) {
        std::rotate(last_.begin(), last_.begin() + 1, last_.end());
        last_.back() = pattern_[i % p];
    }
    written_ += n;
    count_ = 0;
}

void RepeatDeflate::PutBits(std::uint32_t value, int count)
{
    bits_ |= static_cast<std::uint64_t>(value) << bitCount_;
    bitCount_ += count;
    while (bitCount_ >= 8) {
        out_.push_back(static_cast<std::uint8_t>(bits_));
        bits_ >>= 8;
        bitCount_ -= 8;
    }
}

void RepeatDeflate::PutLiteral(std::uint8_t byte)
{
    const Code &code = LiteralLengthCodes()[byte];
    PutBits(code.bits, code.length);
}

void RepeatDeflate::PutCopy(int length, int distance)
{
    int symbol = 28;
    while (kLengthBase[symbol] > length) --symbol;
    const Code &code = LiteralLengthCodes()[static_cast<std::size_t>(257 + symbol)];
    PutBits(code.bits, code.length);
    PutBits(static_cast<std::uint32_t>(length - kLengthBase[symbol]), kLengthExtra[symbol]);
    // Distances 1 to 4 are symbols 0 to 3, without extra bits.
    const Code &far = DistanceCodes()[static_cast<std::size_t>(distance - 1)];
    PutBits(far.bits, far.length);
}

Bytes RepeatDeflate::Finish()
{
    Flush();
    const Code &end = LiteralLengthCodes()[kEndOfBlock];
    PutBits(end.bits, end.length);
    if (bitCount_ > 0) PutBits(0, 8 - bitCount_);
    const std::uint32_t adler = b_ << 16 | a_;
    for (int shift : {24, 16, 8, 0}) out_.push_back(static_cast<std::uint8_t>(adler >> shift));
    return std::move(out_);
}

} // namespace quarnel
