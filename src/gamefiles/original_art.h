#pragma once
// The client's item art (Art.mul / ArtIdx.mul) and gumps (GumpArt.mul /
// GumpIdx.mul) as loaded originals, with their extraction to PNG files.

#include "blocks/block_art.h"
#include "gamefiles/extraction.h"
#include "gamefiles/index_file.h"
#include "imaging/picture.h"
#include "imaging/run_picture.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace quarnel {

// What art and gump originals share: a node in the originals tree and the
// extraction of every entry as a picture.
class COriginalPictures : public COriginalIndexed {
public:
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    std::string FileLabel() const override { return SourceLabel(NodeLabel()); }

    // Writes each entry as a PNG file named as options.naming says (by its
    // position by default) into the folder named SubFolder() under
    // chosenFolder, creating it when
    // missing. Entries that cannot be decoded are skipped; a file that cannot
    // be written ends the run with its error (files already written stay,
    // none is left half written). Cached
    // blocks are decoded from their raw data and left untouched; every other
    // entry is read, decoded and dropped. The files do not depend on the
    // number of threads.
    Result<ExtractReport> Extract(const std::filesystem::path &chosenFolder, const ExtractProgress &progress = {},
                                  unsigned threads = DefaultExtractThreads(), const ExtractOptions &options = {}) const;

    // The picture of a block of this original, decoded from its raw data as
    // runs: a small entry that declares a huge picture stays cheap.
    virtual Result<RunPicture> DecodeBlock(const CBlock &block) const = 0;
    // The width and height the entry at position pos declares, read from its
    // header or its record without decoding it; null when they cannot be
    // told (an entry outside its file, one too short for a header).
    virtual std::optional<DeclaredSize> EntrySize(int pos) const = 0;
    // EntrySize of count entries from position first.
    virtual std::vector<std::optional<DeclaredSize>> EntrySizes(int first, int count) const;
    virtual const char *NodeLabel() const = 0;
    virtual const char *SubFolder() const = 0;

private:
    class ExtractPlan;
    // Decodes the entry at positions.front() and writes its file under every
    // position given (records with the same bytes).
    ExtractCounts ExtractEntries(std::span<const int> positions, const std::filesystem::path &folder,
                                 const ExtractOptions &options) const;
};

class COriginalArt : public COriginalPictures {
    QUARNEL_DECLARE_CLASS(COriginalArt)
public:
    static constexpr std::uint32_t kFirstItemRecord = 16384;
    // Record N of ArtIdx.mul is the entry of number N (land tiles, then
    // items from 0x4000); clients look up 0x14000 of them.
    static const ContainerLayout kContainer;

    const ContainerLayout *Layout() const override { return &kContainer; }
    const char *GetViewClass() const override { return "CFormViewOriginalArt"; }
    Result<RunPicture> DecodeBlock(const CBlock &block) const override;
    std::optional<DeclaredSize> EntrySize(int pos) const override;
    // The headers read together, in the order they lie in the file.
    std::vector<std::optional<DeclaredSize>> EntrySizes(int first, int count) const override;
    const char *NodeLabel() const override { return "Art.mul"; }
    const char *SubFolder() const override { return "Art"; }
    // Item numbers are written in hexadecimal, as tiledata's are.
    std::string EntryLabel(int pos) const override;

protected:
    // Records below are land tiles, which this original does not read.
    std::uint32_t FirstRecord() const override { return kFirstItemRecord; }
    std::unique_ptr<CBlock> CreateBlock(const IndexRecord &record) const override;
};

class COriginalGumpArt : public COriginalPictures {
    QUARNEL_DECLARE_CLASS(COriginalGumpArt)
public:
    // An entry holds u32 width and u32 height, then the classic gump data;
    // some containers spell a number with 7 digits.
    static const ContainerLayout kContainer;

    const ContainerLayout *Layout() const override { return &kContainer; }
    const char *GetViewClass() const override { return "CFormViewOriginalGumpArt"; }
    Result<RunPicture> DecodeBlock(const CBlock &block) const override;
    std::optional<DeclaredSize> EntrySize(int pos) const override;
    const char *NodeLabel() const override { return "GumpArt.mul"; }
    const char *SubFolder() const override { return "GumpArt"; }

protected:
    // The gump's size travels in the record's extra.
    std::unique_ptr<CBlock> CreateBlock(const IndexRecord &record) const override;
    // From a container, the extra is the entry's leading width and height,
    // and the block holds the bytes after them. An entry whose start is not
    // at hand when listed (the second compression) has its extra in its
    // block only.
    IndexRecord ContainerRecord(std::int32_t number, std::uint32_t size,
                                std::span<const std::uint8_t> start) const override;
    std::size_t ContainerHeaderSize() const override;
    Status FillFromContainer(CBlock &block, Bytes entry) const override;
};

} // namespace quarnel
