/*
 * Loads, stores, copies and writes back tables made of groups, each group a 4-byte header followed
 * by eight entries of fixed size. ReadTable takes them from client bytes, SerializeTable moves
 * them to and from the project archive, and CopyTable overwrites one generator's entries with
 * another's; the hue and art-animation classes mostly choose the sizes and entry type. Headers and
 * entries lie in two separate lists, entry i belonging to header i / 8. Entries are held locked
 * for editing, so they are committed before their raw bytes are stored, copied or written.
 */
#include "items/generators.h"

#include "base/text.h"
#include "blocks/block_artanim.h"
#include "blocks/block_hue.h"
#include "gamefiles/original_hue.h"
#include "model/archive.h"

namespace quarnel {

QUARNEL_IMPLEMENT_CLASS(CGeneratorStatic, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CGeneratorMulti, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CGeneratorHue, CFlashObj, 0);
QUARNEL_IMPLEMENT_CLASS(CGeneratorArtAnim, CFlashObj, 0);

namespace {

// With its header a hue group takes 4 + 8 * 88 = 708 bytes, an animation group 4 + 8 * 68 = 548.
constexpr std::size_t kHuesPerGroup = 8;
constexpr std::size_t kHueSize = 88;
constexpr std::size_t kArtAnimsPerGroup = 8;
constexpr std::size_t kArtAnimSize = 68;

// A group's entry, the bytes missing at the end of a short file taken as 0.
Bytes EntryBytes(ByteReader &reader, std::size_t size)
{
    // Past the end n is 0, and the whole entry comes out as zeros.
    std::size_t n = std::min(size, reader.Remaining());
    Bytes out = reader.Copy(n);
    out.resize(size, 0);
    return out;
}

std::uint32_t PaddedU32(ByteReader &reader)
{
    Bytes b = EntryBytes(reader, 4);
    // Low byte first: a file ending after the bytes 12 34 (hex) gives 0x00003412. The top byte is
    // made unsigned before its shift, because in an int it could reach the sign bit.
    return static_cast<std::uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16)) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void WriteHeaders(Archive &ar, const std::vector<std::uint32_t> &headers)
{
    ar.WriteInt(static_cast<std::int32_t>(headers.size()));
    for (auto h : headers) ar.WriteUInt(h);
}

void ReadHeaders(Archive &ar, std::vector<std::uint32_t> &headers)
{
    std::int32_t n = ar.ReadInt();
    if (n < 0) ar.Fail("a negative count");
    // Each header takes 4 bytes, so 100 remaining bytes allow at most 25. Dividing the remainder,
    // instead of multiplying the count, cannot overflow.
    if (static_cast<std::size_t>(n) > ar.Remaining() / 4) ar.Fail("a count runs past the end of the file");
    for (std::int32_t i = 0; i < n; ++i) headers.push_back(ar.ReadUInt());
}

// A generator's table as the project stores it: the schema, the group
// headers, then each entry (entries stay locked while the generator holds
// them).
template <class Entry>
void SerializeTable(Archive &ar, std::vector<std::uint32_t> &headers, std::vector<std::unique_ptr<Entry>> &entries,
                    const char *missing)
{
    if (ar.IsStoring()) {
        ar.WriteInt(1);
        WriteHeaders(ar, headers);
        ar.WriteInt(static_cast<std::int32_t>(entries.size()));
        for (auto &entry : entries) {
            // Commit brings the raw bytes up to date with the edited form before the entry is
            // stored.
            if (auto status = entry->Commit(); !status) ar.Fail(status.error());
            ar.WriteObject(entry.get());
        }
    } else {
        // The schema number is read only to step past it; its value selects nothing.
        ar.ReadInt();
        ReadHeaders(ar, headers);
        std::int32_t m = ar.ReadInt();
        for (std::int32_t i = 0; i < m; ++i) {
            auto entry = ar.ReadObjectOf<Entry>();
            // Fail must not return here, since the next step uses the entry. Loading appends, so
            // the generator has to be empty beforehand.
            if (!entry) ar.Fail(missing);
            if (auto status = entry->Lock(); !status) ar.Fail(status.error());
            entries.push_back(std::move(entry));
        }
    }
}

// Gives entries the content of source's, keeping the entries that stay (a
// page points at them); each copy is locked as the generator keeps them.
template <class Entry>
void CopyTable(std::vector<std::unique_ptr<Entry>> &entries, const std::vector<std::unique_ptr<Entry>> &source)
{
    // Shrinking destroys the entries at the end and leaves the others at their addresses; growing
    // adds null pointers, which the loop fills.
    entries.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!entries[i]) entries[i] = std::make_unique<Entry>();
        // The source's working form is what it holds; its raw bytes may be older.
        (void)source[i]->Commit();
        // The target drops its old working form first, so that the Lock after the copy decodes the
        // new bytes.
        entries[i]->Unlock();
        entries[i]->CopyFrom(*source[i]);
        entries[i]->version = source[i]->version;
        (void)entries[i]->Lock();
    }
}

// A client table of groups: a header, then perGroup entries of entrySize
// bytes (a short last group is read as a whole one, missing bytes taken as
// 0). Each entry is given to prepare before it is locked.
template <class Entry, class Prepare>
void ReadTable(std::span<const std::uint8_t> data, std::size_t perGroup, std::size_t entrySize,
               std::vector<std::uint32_t> &headers, std::vector<std::unique_ptr<Entry>> &entries, Prepare prepare)
{
    ByteReader reader(data);
    // The loop ends because a header consumes at least one byte. A hue file of 1000 bytes gives
    // two groups: the second starts at 708, has three whole hues, a fourth with 24 bytes of its
    // own, and four hues of zeros.
    while (!reader.AtEnd()) {
        headers.push_back(PaddedU32(reader));
        for (std::size_t k = 0; k < perGroup; ++k) {
            auto entry = std::make_unique<Entry>();
            // The offset is taken before the entry's bytes are read, so it is the entry's start in
            // the data; entries wholly past the end get the data's length.
            entry->position = static_cast<std::int32_t>(reader.Offset());
            entry->SetData(EntryBytes(reader, entrySize));
            prepare(*entry);
            // An entry holds its own bytes, so it always decodes.
            if (!entry->Lock()) entry->Unlock();
            entries.push_back(std::move(entry));
        }
    }
}

// The base class keeps a reference to its Look, so these live at namespace scope and outlast the
// constructors that pass them.
const DatalessGenerator::Look kStaticLook{"Static", "CFormViewGeneratorStatic", Icon::MulFile, "Static Generator"};
const DatalessGenerator::Look kMultiLook{"Multi", "CFormViewGeneratorMulti", Icon::House, "Multi Generator"};
} // namespace

CGeneratorStatic::CGeneratorStatic() : DatalessGenerator(kStaticLook) {}
CGeneratorMulti::CGeneratorMulti() : DatalessGenerator(kMultiLook) {}

void DatalessGenerator::Serialize(Archive &ar) { ar.SerializeSchemaOnly(1); }

void DatalessGenerator::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, look_.treeLabel, GetImageIndex(), GetImageIndex(), this);
}

// Constructor and destructor are defined here because the header only forward-declares the hue
// block, and deleting through unique_ptr needs the full type.
CGeneratorHue::CGeneratorHue() = default;
CGeneratorHue::~CGeneratorHue() = default;

void CGeneratorHue::Serialize(Archive &ar) { SerializeTable(ar, groupHeaders, hues, "a hue is missing"); }

void CGeneratorHue::CopyFrom(const CFlashObj &other)
{
    const auto &source = static_cast<const CGeneratorHue &>(other);
    // Copying onto itself would unlock the very entries it reads from.
    if (&source == this) return;
    groupHeaders = source.groupHeaders;
    CopyTable(hues, source.hues);
}

void CGeneratorHue::FillListView(ReportList &list) { FillHueList(list, hues); }

void CGeneratorHue::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "Hue", Icon::ColourBars, Icon::ColourBars, this);
}

Status CGeneratorHue::ReadFile(const std::filesystem::path &path)
{
    return ReadWholeFileInto(path, [this](std::span<const std::uint8_t> bytes) { ReadFromBytes(bytes); });
}

void CGeneratorHue::ReadFromBytes(std::span<const std::uint8_t> data)
{
    ReadTable(data, kHuesPerGroup, kHueSize, groupHeaders, hues, [](CBlockHue &) {});
}

Bytes CGeneratorHue::WriteToBytes()
{
    Bytes out;
    ByteWriter writer(out);
    // The headers decide how many groups are written. Hues missing from a group become zeros, so
    // the result is 708 bytes per header: the 1000-byte file above comes back as 1416.
    for (std::size_t g = 0; g < groupHeaders.size(); ++g) {
        writer.U32(groupHeaders[g]);
        for (std::size_t k = 0; k < kHuesPerGroup; ++k) {
            std::size_t i = g * kHuesPerGroup + k;
            if (i < hues.size()) {
                // A hue always encodes; were it not to, its stored bytes stand.
                if (!hues[i]->Commit()) hues[i]->Unlock();
                Bytes raw = hues[i]->Data();
                // Fixes the length at 88 bytes either way, so that the following hues keep their
                // offsets.
                raw.resize(kHueSize, 0);
                writer.Append(raw);
            } else {
                writer.Zeros(kHueSize);
            }
        }
    }
    return out;
}

Status CGeneratorHue::WriteFile(const std::filesystem::path &path, FileReplace replace)
{
    // A bare file name has no parent path, and then there is no folder to create.
    if (!path.parent_path().empty())
        if (auto made = CreateFolders(path.parent_path()); !made) return made;
    return WriteFileAtomic(path, WriteToBytes(), FileSync::Durable, replace);
}

CGeneratorArtAnim::CGeneratorArtAnim() = default;
CGeneratorArtAnim::~CGeneratorArtAnim() = default;

void CGeneratorArtAnim::Serialize(Archive &ar)
{
    SerializeTable(ar, groupHeaders, anims, "an animation entry is missing");
}

void CGeneratorArtAnim::CopyFrom(const CFlashObj &other)
{
    const auto &source = static_cast<const CGeneratorArtAnim &>(other);
    if (&source == this) return;
    groupHeaders = source.groupHeaders;
    CopyTable(anims, source.anims);
}

void CGeneratorArtAnim::InsertTreeItem(TreeControl &tree, TreeItem parent)
{
    tree.InsertItem(parent, "ArtAnim", Icon::ColourBars, Icon::ColourBars, this);
}

void CGeneratorArtAnim::FillInfoList(ReportList &list) const { FillArtAnimInfoList(list, anims); }

Status CGeneratorArtAnim::ReadFile(const std::filesystem::path &path)
{
    return ReadWholeFileInto(path, [this](std::span<const std::uint8_t> bytes) { ReadFromBytes(bytes); });
}

void CGeneratorArtAnim::ReadFromBytes(std::span<const std::uint8_t> data)
{
    // The number is set before the entry is locked and counts from 0 in each call: the fourth
    // entry of the third group gets 2 * 8 + 3 = 19.
    std::int32_t number = 0;
    ReadTable(data, kArtAnimsPerGroup, kArtAnimSize, groupHeaders, anims,
              [&number](CBlockArtAnim &anim) { anim.number = number++; });
}

} // namespace quarnel
