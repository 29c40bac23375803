/*
 * Keeps one verdata entry: the five words of its header, a name, and a content block whose class
 * follows from the file number. ReadFromFile takes the words from the header, builds the block
 * from them and hands it the source of its bytes; Serialize stores and loads the same state in a
 * project archive. The list, tree, thumbnail and tab methods show the entry's own words and pass
 * the rest of the work to the block. The block holds copies of some words, so it is created after
 * they are set.
 */
#include "gamefiles/verdata.h"

#include "base/text.h"
#include "blocks/block_anim.h"
#include "blocks/block_art.h"
#include "blocks/block_artanim.h"
#include "blocks/block_gump_art.h"
#include "blocks/block_multi.h"
#include "blocks/block_sound.h"
#include "blocks/block_static_item.h"
#include "blocks/block_tiledata.h"
#include "gamefiles/verdata_file.h"
#include "model/archive.h"

#include <algorithm>
#include <array>

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CVerdata, CFlashObj, 0);

namespace {
// Schema 2 ends with the CFlashObj part, which schema 1 lacks; Serialize and SkipStored both test
// for it.
constexpr std::int32_t kVerdataSchema = 2;
constexpr int kTitleHeight = 16;
// A thumbnail of exactly this width still gets the title strip, one of 99 does not.
constexpr int kNarrowThumbnail = 100;

// The %X conversion takes an unsigned value; a negative word shows as its two's complement, -1 as
// FFFFFFFF.
unsigned Hex(std::int32_t v) { return static_cast<unsigned>(v); }
} // namespace

// A file number that is not in the table keeps the plain CBlock class, so entries of other files
// get a block too.
std::unique_ptr<CBlock> NewVerdataContent(std::int32_t fileId)
{
    struct Content {
        std::int32_t fileId;
        const RuntimeClass *blockClass;
    };
    static constexpr Content kContents[] = {
        {VerdataFile::StaticItem, &CBlockStaticItem::kClass},
        {VerdataFile::Art, &CBlockArt::kClass},
        {VerdataFile::Anim, &CBlockAnim::kClass},
        {VerdataFile::Sound, &CBlockSound::kClass},
        {VerdataFile::GumpArt, &CBlockGumpArt::kClass},
        {VerdataFile::Multi, &CBlockMulti::kClass},
        {VerdataFile::TileDataSection, &CBlockTileDataSection::kClass},
        {VerdataFile::ArtAnim, &CBlockArtAnim::kClass},
        {VerdataFile::TileData, &CBlockTileData::kClass},
    };
    const RuntimeClass *blockClass = &CBlock::kClass;
    for (const Content &content : kContents)
        if (content.fileId == fileId) blockClass = content.blockClass;
    // The cast is unchecked: a class added to the table has to derive from CBlock.
    return std::unique_ptr<CBlock>(static_cast<CBlock *>(blockClass->Create().release()));
}

CVerdata::CVerdata(std::int32_t fileIdIn) : fileId(fileIdIn) { CreateContent(); }

// Replaces whatever block was there. The words are copied, not linked, so a later change to size,
// extra, position or blockId does not reach the block by itself.
void CVerdata::CreateContent()
{
    content = NewVerdataContent(fileId);
    content->size = size;
    content->extra = extra;
    content->position = position;
    content->PlaceAtBlock(blockId);
}

// The order of the fields is the stored format: the writing branch, the reading branch and
// SkipStored have to change together, with a new schema number where old projects must stay
// readable.
void CVerdata::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(kVerdataSchema);
        ar.WriteString(name);
        ar.WriteInt(fileId);
        ar.WriteInt(blockId);
        ar.WriteInt(position);
        ar.WriteInt(size);
        ar.WriteInt(extra);
        ar.WriteObject(content.get());
        CFlashObj::Serialize(ar);
    } else {
        std::int32_t schema = ar.ReadInt();
        name = ar.ReadString();
        fileId = ar.ReadInt();
        blockId = ar.ReadInt();
        position = ar.ReadInt();
        size = ar.ReadInt();
        extra = ar.ReadInt();
        // The stored block takes the place of the one the entry was constructed with, whatever
        // class that had.
        content = ar.ReadObjectOf<CBlock>();
        // A schema 1 entry ends before this point; reading on would take bytes that belong to
        // whatever follows it in the archive.
        if (schema >= 2) CFlashObj::Serialize(ar);
    }
}

void CVerdata::SkipStored(Archive &ar)
{
    const std::int32_t schema = ar.ReadInt();
    ar.SkipString();
    for (int k = 0; k < 5; ++k) ar.ReadInt(); // fileId, blockId, position, size, extra
    ar.SkipObject(&CBlock::kClass);
    if (schema >= 2) CFlashObj::SkipStored(ar);
}

void CVerdata::FillListView(ReportList &list)
{
    int icon = content ? content->GetImageIndex() : GetImageIndex();
    // Padding with zeros makes the order of the text that of the numbers: block 42 becomes
    // 000000042 and sorts before 000000100.
    int row = list.InsertRow(Format("%09d", blockId), icon, this);
    list.SetCellText(row, 1, name);
    list.SetCellText(row, 2, Format("%5d/%4X", blockId, Hex(blockId)));
    list.SetCellText(row, 3, Format("%8X", Hex(fileId)));
    list.SetCellText(row, 4, Format("%8X", Hex(position)));
    list.SetCellText(row, 5, Format("%8X", Hex(size)));
    list.SetCellText(row, 6, Format("%8X", Hex(extra)));
    // The entry's row is in the list before the block is given it.
    if (content) content->FillListView(list);
}

namespace {
// Gives the value in decimal and in hex: Size and 255 become "Size:255(FF)".
std::string DetailLabel(const char *what, std::int32_t value)
{
    return Format("%s:%d(%X)", what, value, static_cast<unsigned>(value));
}

// The lines under an entry's "Verdata" node.
std::array<std::string, 5> DetailLabels(const CVerdata &entry)
{
    // InsertTreeItem and UpdateTreeItem both go through this list, and the update matches labels
    // to nodes by position alone, so one order serves both.
    return {DetailLabel("File", entry.fileId), DetailLabel("Block", entry.blockId),
            DetailLabel("Position", entry.position), DetailLabel("Size", entry.size),
            DetailLabel("Extra", entry.extra)};
}
} // namespace

void CVerdata::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    int icon = content ? content->GetImageIndex() : GetImageIndex();
    TreeItem node = tree.InsertItem(parent, Format("%05d,%s", blockId, name.c_str()), icon, icon, this);
    // The block's node goes in ahead of the "Verdata" node; UpdateTreeItem finds the two by that
    // order.
    if (content) content->InsertTreeItem(tree, node);
    TreeItem detail = tree.InsertItem(node, "Verdata", Icon::Folder, Icon::FolderOpen, nullptr);
    for (const std::string &label : DetailLabels(*this))
        tree.InsertItem(detail, label, Icon::CyanFolder, Icon::CyanFolder, nullptr);
}

void CVerdata::UpdateTreeItem(TreeControl &tree, TreeItem item)
{
    tree.SetItemText(item, Format("%05d,%s", blockId, name.c_str()));
    TreeItem child = tree.FirstChild(item);
    // Without a block the first child is already the "Verdata" node. With one, a single step to
    // the next sibling gets there, which counts on the block having added one node directly under
    // the entry.
    if (content && child != kNoTreeItem) {
        content->UpdateTreeItem(tree, child);
        child = tree.NextSibling(child);
    }
    if (child == kNoTreeItem) return;
    TreeItem line = tree.FirstChild(child);
    for (const std::string &label : DetailLabels(*this)) {
        // Lines missing from the tree end the update; none are added here.
        if (line == kNoTreeItem) break;
        tree.SetItemText(line, label);
        line = tree.NextSibling(line);
    }
}

// The cast is unchecked, so other has to be a CVerdata. Copying an entry onto itself changes
// nothing.
void CVerdata::CopyFrom(const CFlashObj &other)
{
    const auto &o = static_cast<const CVerdata &>(other);
    if (&o == this) return;
    name = o.name;
    fileId = o.fileId;
    blockId = o.blockId;
    position = o.position;
    size = o.size;
    extra = o.extra;
    // The words are copied first, so a block created here is of the class for the new file number.
    if (!content) CreateContent();
    if (!o.content) return;
    // A block copies only from its own class; an entry whose content class
    // differs (a project written with another file number) gets a fresh one.
    if (content->GetRuntimeClass() != o.content->GetRuntimeClass()) {
        auto fresh = o.content->GetRuntimeClass()->Create();
        content.reset(static_cast<CBlock *>(fresh.release()));
    }
    content->CopyFrom(*o.content);
}

void CVerdata::DrawThumbnail(DrawSurface &surface, const Rect &rect)
{
    // A narrow thumbnail leaves its whole area to the block; from 100 pixels on, the top 16 hold
    // the title and the block draws below them.
    if (rect.width() < kNarrowThumbnail) {
        if (content) content->DrawThumbnail(surface, rect);
        return;
    }
    Rect title{rect.left, rect.top, rect.right, rect.top + kTitleHeight};
    surface.FillRect(title, Rgb{0, 0, 0});
    surface.DrawText(title, Format("%d/%X %s", blockId, Hex(blockId), name.c_str()), Rgb{255, 255, 255},
                     Font{"Arial", 8, false});
    if (content) content->DrawThumbnail(surface, Rect{rect.left, rect.top + kTitleHeight, rect.right, rect.bottom});
}

void CVerdata::AddToThumbnailList(ThumbnailList &list) { list.Add(this); }

// Adds the title strip to the block's own height, so a block of 120 by 50 asks for 120 by 66. With
// no block the height is that of the strip alone.
Size CVerdata::GetThumbnailSize() const
{
    if (!content) return {128, 16};
    Size s = content->GetThumbnailSize();
    return {s.width, s.height + kTitleHeight};
}

void CVerdata::UnlockContent()
{
    if (content) content->Unlock();
}

std::string CVerdata::GetWindowTitle() const { return Format("%s (ID:%d FILE:%d)", name.c_str(), blockId, fileId); }

void CVerdata::AddTabs(TabControl &tabs)
{
    // The block's tabs come first, the entry's own last.
    if (content) content->AddTabs(tabs);
    tabs.AddTab("Verdata", Icon::Folder, this);
}

// Reads five 32-bit words, 20 bytes, in the order they lie in the file. The file number has to be
// known before the block id, which is worked out from it and the stored number; the block is
// created last, from the finished words.
void CVerdata::ReadHeaderWords(ByteReader &header)
{
    fileId = header.I32();
    storedBlockNumber = header.I32();
    blockId = BlockIdFromStored(fileId, storedBlockNumber);
    position = header.I32();
    size = header.I32();
    extra = header.I32();
    CreateContent();
}

void CVerdata::ReadFromFile(ByteReader &header, std::shared_ptr<const BlockSource> file)
{
    ReadHeaderWords(header);
    // This has to follow ReadHeaderWords, which replaces the block: a source set earlier would go
    // with the old one.
    content->SetSource(std::move(file));
}

} // namespace quarnel
