#include "gamefiles/original_art.h"

#include "base/temporary_files.h"
#include "base/text.h"
#include "blocks/block_art.h"
#include "blocks/block_gump_art.h"
#include "imaging/image_file.h"
#include "imaging/png_file.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>
#include <tuple>
#include <vector>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(COriginalArt, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(COriginalGumpArt, CFlashObj, 0);

void COriginalPictures::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, NodeLabel(), Icon::Sword, Icon::Sword, this);
}

ExtractCounts COriginalPictures::ExtractEntries(std::span<const int> positions, const std::filesystem::path &folder,
                                                const ExtractOptions &options) const
{
    // A cached block may be open in a viewer: decode from its bytes without
    // locking it. Other entries get a block of their own that dies here.
    const int pos = positions.front();
    std::unique_ptr<CBlock> own;
    const CBlock *block = blocks[static_cast<std::size_t>(pos)].get();
    if (!block) {
        auto read = ReadBlock(pos);
        if (!read) return {0, static_cast<int>(positions.size())};
        own = std::move(*read);
        block = own.get();
    }
    auto picture = DecodeBlock(*block);
    own.reset();
    if (!picture) return {0, static_cast<int>(positions.size())};
    auto encoded = EncodePngCheapest(*picture, options.pngLevel);
    if (!encoded) return {0, static_cast<int>(positions.size())};
    ExtractCounts counts;
    for (const int each : positions) {
        if (auto saved = WriteFileAtomic(folder / Format("%06d.png", each), *encoded, FileSync::Deferred); !saved)
            return {counts.written, counts.skipped, saved.error()};
        ++counts.written;
    }
    return counts;
}

std::vector<std::vector<int>> COriginalPictures::SameEntryGroups() const
{
    std::vector<std::vector<int>> groups;
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::size_t> seen;
    for (int pos = 0; pos < EntryCount(); ++pos) {
        const CIndexAnim &entry = *entries[static_cast<std::size_t>(pos)];
        const auto [it, added] = seen.try_emplace({entry.position, entry.size, entry.extra}, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(pos);
    }
    return groups;
}

Result<ExtractReport> COriginalPictures::Extract(const std::filesystem::path &chosenFolder,
                                                 const ExtractProgress &progress, unsigned threads,
                                                 const ExtractOptions &options) const
{
    ExtractReport report;
    report.folder = chosenFolder / SubFolder();
    std::error_code ec;
    std::filesystem::create_directories(report.folder, ec);
    if (ec || !std::filesystem::is_directory(report.folder))
        return Fail(FileErrorMessage(report.folder, ec ? ec.value() : ENOTDIR));
    CleanStaleTemporaries(report.folder);

    // Records that point at the same bytes give the same file, decoded and
    // encoded once: an index of many records for one entry costs one entry.
    const auto groups = SameEntryGroups();
    const ExtractCounts counts = RunExtraction(static_cast<int>(groups.size()), threads, progress, [&](int i) {
        return ExtractEntries(groups[static_cast<std::size_t>(i)], report.folder, options);
    });
    return WithCounts(std::move(report), counts);
}

Result<RunPicture> COriginalArt::DecodeBlock(const CBlock &block) const { return DecodeArtRuns(block.Data()); }

std::unique_ptr<CBlock> COriginalArt::CreateBlock(const CIndexAnim &) const { return std::make_unique<CBlockArt>(); }

Result<RunPicture> COriginalGumpArt::DecodeBlock(const CBlock &block) const
{
    return DecodeGumpRuns(block.Data(), block.extra);
}

std::unique_ptr<CBlock> COriginalGumpArt::CreateBlock(const CIndexAnim &entry) const
{
    auto block = std::make_unique<CBlockGumpArt>();
    block->extra = entry.extra;
    return block;
}

} // namespace quarnel
