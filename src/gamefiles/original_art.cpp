#include "gamefiles/original_art.h"

#include "base/temporary_files.h"
#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "imaging/image_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalArt, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(COriginalGumpArt, CFlashObj, 0);

void COriginalPictures::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, NodeLabel(), Icon::Sword, Icon::Sword, this);
}

ExtractCounts COriginalPictures::ExtractEntry(int pos, const std::filesystem::path &folder) const
{
    // A cached block may be open in a viewer: decode from its bytes without
    // locking it. Other entries get a block of their own that dies here.
    std::unique_ptr<CBlock> own;
    const CBlock *block = blocks[static_cast<std::size_t>(pos)].get();
    if (!block) {
        auto read = ReadBlock(pos);
        if (!read) return {0, 1};
        own = std::move(*read);
        block = own.get();
    }
    auto picture = DecodeBlock(*block);
    own.reset();
    if (!picture) return {0, 1};
    if (auto saved = SavePicture(*picture, folder / Format("%06d.png", pos), ImageFormat::Png, FileSync::Deferred);
        !saved)
        return {0, 0, saved.error()};
    return {1, 0};
}

Result<ExtractReport> COriginalPictures::Extract(const std::filesystem::path &chosenFolder,
                                                 const ExtractProgress &progress, unsigned threads) const
{
    ExtractReport report;
    report.folder = chosenFolder / SubFolder();
    std::error_code ec;
    std::filesystem::create_directories(report.folder, ec);
    if (ec || !std::filesystem::is_directory(report.folder))
        return Fail(FileErrorMessage(report.folder, ec ? ec.value() : ENOTDIR));
    CleanStaleTemporaries(report.folder);

    const ExtractCounts counts =
        RunExtraction(entryCount(), threads, progress, [&](int pos) { return ExtractEntry(pos, report.folder); });
    if (!counts.error.empty()) return Fail(counts.error);
    report.written = counts.written;
    report.skipped = counts.skipped;
    return report;
}

Result<Picture> COriginalArt::DecodeBlock(const CBlock &block) const { return DecodeArt(block.bytes()); }

std::unique_ptr<CBlock> COriginalArt::CreateBlock(const CIndexAnim &) const { return std::make_unique<CBlockArt>(); }

Result<Picture> COriginalGumpArt::DecodeBlock(const CBlock &block) const
{
    return DecodeGump(block.bytes(), block.extra);
}

std::unique_ptr<CBlock> COriginalGumpArt::CreateBlock(const CIndexAnim &entry) const
{
    auto block = std::make_unique<CBlockGumpArt>();
    block->extra = entry.extra;
    return block;
}

} // namespace quarnel
