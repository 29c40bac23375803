#pragma once
// CBlockHue: one 88-byte hue of hues.mul, the 32 colours by which the client
// recolours items and creatures, with its start and end numbers and name.

#include "blocks/block.h"
#include "imaging/color16.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

class CBlockHue : public CBlock {
    QUARNEL_DECLARE_CLASS(CBlockHue)
public:
    static constexpr std::size_t kColourCount = 32;
    static constexpr std::size_t kNameSize = 20;
    static constexpr std::size_t kNameOffset = 68;
    static constexpr std::size_t kEntrySize = 88; // 32 colours, start, end, name

    // A new hue: all colours black, size 88, no data yet.
    CBlockHue() { size = static_cast<std::int32_t>(kEntrySize); }

    void Serialize(Archive &ar) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    void UpdateTreeItem(TreeControl &tree, TreeItem item) override;
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::Diamond; }
    Status Lock() override;
    Status Commit() override;
    const char *TreeLabel() const override { return name.c_str(); }
    const char *TitleName() const override { return "Hue"; }

    // Reads the members from one entry at the reader's place; bytes missing
    // at the end of the data are taken as 0.
    void DecodeEntry(ByteReader &reader);
    // The 88-byte entry built from the members.
    Bytes EncodeEntry() const;
    // A new name, cut to 20 characters, written with zero bytes after it (the
    // old bytes of the field are dropped even when the text is the same).
    void SetName(std::string_view text);

    std::array<Color16, kColourCount> colours{};
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    std::string name;

private:
    // The name field as read. Names in the client's files often carry old
    // bytes after the terminator; an unchanged name is written back with them
    // so that an untouched hue keeps its exact bytes.
    std::array<std::uint8_t, kNameSize> nameField_{};
};

} // namespace quarnel
