#pragma once
// Little-endian readers and writers over byte buffers. Every read is
// bounds-checked: a read past the end sets a sticky failure and yields 0.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace quarnel {

using Bytes = std::vector<std::uint8_t>;

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return offset_ <= data_.size() ? data_.size() - offset_ : 0; }
    bool Has(std::size_t count) const { return !failed_ && count <= Remaining(); }
    bool Failed() const { return failed_; }
    bool AtEnd() const { return Remaining() == 0; }

    // Moves to an absolute offset; an offset past the end fails.
    bool Seek(std::size_t offset)
    {
        if (offset > data_.size()) {
            failed_ = true;
            return false;
        }
        offset_ = offset;
        return true;
    }
    bool Skip(std::size_t count) { return Has(count) ? Seek(offset_ + count) : (failed_ = true, false); }

    std::uint8_t U8()
    {
        if (!Has(1)) return Fail<std::uint8_t>();
        return data_[offset_++];
    }
    std::uint16_t U16()
    {
        if (!Has(2)) return Fail<std::uint16_t>();
        std::uint16_t v = static_cast<std::uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return v;
    }
    std::uint32_t U32()
    {
        if (!Has(4)) return Fail<std::uint32_t>();
        std::uint32_t v = static_cast<std::uint32_t>(data_[offset_]) |
                          (static_cast<std::uint32_t>(data_[offset_ + 1]) << 8) |
                          (static_cast<std::uint32_t>(data_[offset_ + 2]) << 16) |
                          (static_cast<std::uint32_t>(data_[offset_ + 3]) << 24);
        offset_ += 4;
        return v;
    }
    std::uint64_t U64()
    {
        std::uint64_t lo = U32();
        std::uint64_t hi = U32();
        return lo | (hi << 32);
    }
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // Copies count bytes; fails (and returns nothing) when fewer remain, so a
    // count taken from a file never allocates more than the file holds.
    Bytes Copy(std::size_t count)
    {
        if (!Has(count)) return Fail<Bytes>();
        Bytes out(data_.begin() + static_cast<std::ptrdiff_t>(offset_),
                  data_.begin() + static_cast<std::ptrdiff_t>(offset_ + count));
        offset_ += count;
        return out;
    }
    std::span<const std::uint8_t> View(std::size_t count)
    {
        if (!Has(count)) return Fail<std::span<const std::uint8_t>>();
        auto out = data_.subspan(offset_, count);
        offset_ += count;
        return out;
    }
    // A fixed-size text field: count bytes, cut at the first zero byte.
    std::string FixedString(std::size_t count)
    {
        auto raw = View(count);
        std::size_t len = 0;
        while (len < raw.size() && raw[len] != 0) ++len;
        return std::string(reinterpret_cast<const char *>(raw.data()), len);
    }

private:
    template <class T> T Fail()
    {
        failed_ = true;
        offset_ = data_.size();
        return T{};
    }

    std::span<const std::uint8_t> data_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(Bytes &out) : out_(&out) {}
    ByteWriter(const ByteWriter &) = delete;
    ByteWriter &operator=(const ByteWriter &) = delete;

    Bytes &Buffer() { return *out_; }
    std::size_t size() const { return out_->size(); }

    void U8(std::uint8_t v) { out_->push_back(v); }
    void U16(std::uint16_t v)
    {
        out_->push_back(static_cast<std::uint8_t>(v));
        out_->push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) out_->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Append(std::span<const std::uint8_t> data) { out_->insert(out_->end(), data.begin(), data.end()); }
    void Zeros(std::size_t count) { out_->insert(out_->end(), count, 0); }
    // A fixed-size text field: the text cut to count bytes, padded with zeros.
    void FixedString(const std::string &text, std::size_t count)
    {
        std::size_t n = text.size() < count ? text.size() : count;
        out_->insert(out_->end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
        Zeros(count - n);
    }
    // Overwrites bytes already written (for sizes known only afterwards).
    void PatchU32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) (*out_)[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    Bytes own_;
    Bytes *out_ = &own_;
};

// The text of a fixed-size field as read: cut at the first zero byte.
inline std::string FixedFieldText(std::span<const std::uint8_t> field)
{
    ByteReader reader(field);
    return reader.FixedString(field.size());
}

// Writes text into a fixed-size field that held field when read: the bytes
// as read while the text is unchanged (so what follows the first zero byte
// survives), else the text padded with zeros.
inline void WriteFixedField(ByteWriter &writer, const std::string &text, std::span<const std::uint8_t> field)
{
    if (text == FixedFieldText(field))
        writer.Append(field);
    else
        writer.FixedString(text, field.size());
}

} // namespace quarnel
