#pragma once
// CBlockArtAnim: one 68-byte entry of AnimData.mul, the frame sequence by
// which an animated item cycles through its art.

#include "blocks/block.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quarnel {

class CBlockArtAnim : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockArtAnim)
public:
    static constexpr std::size_t kFrameSlots = 64;
    static constexpr std::size_t kEntrySize = 68;

    CBlockArtAnim() = default;

    const char *TreeLabel() const override { return "ArtAnim"; }
    const char *TitleName() const override { return "Art animation"; }
    const char *TabLabel() const override { return "ArtAnim"; }
    int GetImageIndex() const override { return Icon::Diamond; }
    const char *GetDialogClass() const override { return "CDialogBlockArtAnim"; }

    // Reads the entry; bytes missing at the end of the data read as 0.
    Status Lock() override;
    // Rebuilds the 68-byte entry; always succeeds.
    Status Commit() override;

    // The viewer's line: number, count, interval, start, the unknown byte and
    // the first six frame offsets.
    std::string InfoLine() const;

    std::array<std::int8_t, kFrameSlots> frames{};
    std::uint8_t unknown = 0;
    std::uint8_t frameCount = 0;
    std::uint8_t interval = 0;
    std::uint8_t start = 0;
    // The entry number given by the reader; not part of the raw data.
    std::int32_t number = 0;
};

// The list of a loaded AnimData file or of the project's copy of one: an
// "Info" column and the info line of every entry that can be read, the entry
// as item data.
void FillArtAnimInfoList(ReportList &list, std::span<const std::unique_ptr<CBlockArtAnim>> anims);

} // namespace quarnel
