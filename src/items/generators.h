#pragma once
// The four generators a project holds beside its items. The hue generator
// keeps an editable copy of a hue table; the art-animation generator a copy of
// AnimData.mul; the static and multi generators hold no data.

#include "base/file_io.h"
#include "base/result.h"
#include "model/flash_obj.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace quarnel {

class CBlockHue;
class CBlockArtAnim;

// The static and multi generators: a page of their own and nothing stored
// but a schema number.
class DatalessGenerator : public CFlashObj {
public:
    struct Look {
        const char *treeLabel;
        const char *viewClass;
        int icon;
        const char *windowTitle;
    };
    explicit DatalessGenerator(const Look &look) : look_(look) {}

    void Serialize(Archive &ar) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return look_.viewClass; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return look_.icon; }
    std::string GetWindowTitle() const override { return look_.windowTitle; }

private:
    const Look &look_;
};

class CGeneratorStatic : public DatalessGenerator {
    QUARNEL_DECLARE_CLASS(CGeneratorStatic)
public:
    CGeneratorStatic();
};

class CGeneratorMulti : public DatalessGenerator {
    QUARNEL_DECLARE_CLASS(CGeneratorMulti)
public:
    CGeneratorMulti();
};

class CGeneratorHue : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CGeneratorHue)
public:
    CGeneratorHue();
    ~CGeneratorHue() override;

    void Serialize(Archive &ar) override;
    // Hues at the same position keep their address, so that the page's list
    // stays valid when an edit is undone.
    void CopyFrom(const CFlashObj &other) override;
    void FillListView(ReportList &list) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return "CFormViewGeneratorHue"; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::ColourBars; }
    std::string GetWindowTitle() const override { return "Hues"; }

    // Appends every group of the file (a short last group is read as 8 hues,
    // missing bytes taken as 0).
    Status ReadFile(const std::filesystem::path &path);
    void ReadFromBytes(std::span<const std::uint8_t> data);
    // Each group header, then its 8 hues; a missing folder is created.
    Status WriteFile(const std::filesystem::path &path, FileReplace replace = FileReplace::Allow);
    Bytes WriteToBytes();

    std::vector<std::uint32_t> groupHeaders;
    std::vector<std::unique_ptr<CBlockHue>> hues;
};

class CGeneratorArtAnim : public CFlashObj {
    QUARNEL_DECLARE_CLASS(CGeneratorArtAnim)
public:
    CGeneratorArtAnim();
    ~CGeneratorArtAnim() override;

    void Serialize(Archive &ar) override;
    // Entries at the same position keep their address.
    void CopyFrom(const CFlashObj &other) override;
    void InsertTreeItem(TreeControl &tree, TreeItem parent) override;
    const char *GetViewClass() const override { return "CFormViewGeneratorArtAnim"; }
    const char *GetDialogClass() const override { return nullptr; }
    int GetImageIndex() const override { return Icon::ColourBars; }
    std::string GetWindowTitle() const override { return "ArtAnims"; }

    Status ReadFile(const std::filesystem::path &path);
    void ReadFromBytes(std::span<const std::uint8_t> data);
    // The page's list: one info line per entry.
    void FillInfoList(ReportList &list) const;

    std::vector<std::uint32_t> groupHeaders;
    std::vector<std::unique_ptr<CBlockArtAnim>> anims;
};

} // namespace quarnel
