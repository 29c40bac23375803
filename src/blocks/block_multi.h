#pragma once
// CBlockMulti: the component list of a multi (a house, a boat): items placed
// at offsets from the multi's centre. The raw data is a run of 12-byte
// component records; Lock decodes them into components.

#include "blocks/block.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace quarnel {

struct MultiComponent {
    // This program's rows; newer clients' (7.0.9.0 and later) add a cliloc
    // word.
    static constexpr std::size_t kSize = 12;
    static constexpr std::size_t kWideSize = 16;
    std::uint16_t id = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
    std::uint32_t flags = 0;
    friend bool operator==(const MultiComponent &, const MultiComponent &) = default;
};

// Decodes records of recordSize bytes whose first 12 bytes are the component
// layout (12 for this program's files, 16 for newer clients that append a
// word); a trailing partial record is ignored.
std::vector<MultiComponent> DecodeMultiComponents(std::span<const std::uint8_t> raw,
                                                  std::size_t recordSize = MultiComponent::kSize);
// Rows of recordSize bytes: 12, or 16 with a cliloc word of 0 after each.
Bytes EncodeMultiComponents(const std::vector<MultiComponent> &components,
                            std::size_t recordSize = MultiComponent::kSize);

// The component text of a multi extract: three lines that are skipped, a line
// with the count N, then up to N lines "id x y z n" (the fifth number is not
// used). Reading stops at the end of the text; a line with fewer than four
// numbers adds nothing. Numbers keep their low 16 bits; flags are 1.
std::vector<MultiComponent> ParseMultiComponentText(std::string_view text);
// Whether text is a component text that gives at least one component, every
// one of the lines its count announces holding at least four numbers; the
// message says which line is wrong and what was expected there.
Status CheckMultiComponentText(std::string_view text);
// The format in short, for messages and help.
inline constexpr const char *kComponentTextFormat =
    "three header lines, the number of components N on line 4, then N lines \"number x y z n\"";

class CBlockMulti : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockMulti)
public:
    CBlockMulti() = default;

    const char *TreeLabel() const override { return "Multi"; }
    const char *TitleName() const override { return "Multi"; }
    const char *TabLabel() const override { return "Multi"; }
    int GetImageIndex() const override { return Icon::House; }
    const char *GetDialogClass() const override { return "CDialogBlockMulti"; }

    Status Lock() override;
    // Rebuilds the raw data from components; always succeeds.
    Status Commit() override;
    void Unlock() override;

    // Replaces components with those of a component text file and commits. A
    // file that cannot be read changes nothing.
    Status ImportText(const std::filesystem::path &path);
    // The same from text already in memory.
    void ImportTextFromString(std::string_view text);

    std::vector<MultiComponent> components;
};

// The whole of a component text file; a file too large to be one (over
// 64 MiB) is refused before it is read.
Result<std::string> ReadComponentText(const std::filesystem::path &path);

} // namespace quarnel
