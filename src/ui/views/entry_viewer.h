#pragma once
// The read-only viewers of the client's art, gumps and animations: every
// entry of the original as a row and as a thumbnail. Both lists are views
// over the original's index; thumbnails are read and drawn only for the
// cells on screen (EntryThumbnails).

#include "model/flash_obj.h"
#include "ui/views/entry_list_model.h"
#include "ui/views/entry_thumbnails.h"
#include "ui/views/list_form.h"

#include <functional>
#include <string>
#include <vector>

namespace quarnel {
class COriginalIndexed;
}

namespace quarnel::ui {

class CFormViewOriginalEntries : public ListFormBase {
    Q_OBJECT
public:
    static constexpr int kFirstEntry = 0;
    static constexpr int kLastEntry = 999999;
    static constexpr const char *kNotice =
        "This version of Quarnel was not created to be a Viewer. \n\nThis dialog was created for test and is not "
        "optimised for memory economy.\n\nTo view files, we recommand you to use InsideUO.";

    // showText, showImage: the "ListText" and "ListImage" settings.
    CFormViewOriginalEntries(COriginalIndexed &original, bool showText, bool showImage, QWidget *parent = nullptr);

    // Removes every row and thumbnail and lists the entries again.
    void Refill();
    // Where a text filter finds the entries' names (indexed by entry
    // number), asked each time one is typed: art takes its items' names
    // from the loaded tiledata table.
    void SetNameSource(std::function<std::vector<std::string>()> names) { names_ = std::move(names); }

    COriginalIndexed &original() const { return original_; }
    EntryThumbnails &thumbnailSource() { return thumbnailSource_; }
    EntryListModel &entryModel() { return entries_; }

    // The information box shown when a viewer opens.
    static void ShowNotice(QWidget *parent);

signals:
    // An entry's block to open in an object window; withProject: in the
    // window's project, when it has one.
    void openObject(quarnel::CFlashObj *object, bool withProject);

protected:
    void DefaultCellSize() override;
    void ReportDoubleClicked() override;
    void ThumbnailDoubleClicked() override;
    void ApplyFilter(const EntryFilter &filter) override;
    int RowOfNumber(std::int64_t number) const override;
    int ShownCount() const override { return entries_.positions().size(); }
    int TotalCount() const override { return all_.size(); }
    QString EntryStatus(int row) const override;

private:
    COriginalIndexed &original_;
    // Every entry listed; the rows show those the filter keeps.
    EntryPositionList all_;
    std::function<std::vector<std::string>()> names_;
    EntryListModel entries_;
    EntryThumbnails thumbnailSource_;
};

class CFormViewOriginalArt : public CFormViewOriginalEntries {
    Q_OBJECT
public:
    CFormViewOriginalArt(COriginalIndexed &original, bool showText, bool showImage, QWidget *parent = nullptr);
};

class CFormViewOriginalGumpArt : public CFormViewOriginalEntries {
    Q_OBJECT
public:
    CFormViewOriginalGumpArt(COriginalIndexed &original, bool showText, bool showImage, QWidget *parent = nullptr);
};

class CFormViewOriginalAnim : public CFormViewOriginalEntries {
    Q_OBJECT
public:
    CFormViewOriginalAnim(COriginalIndexed &original, bool showText, bool showImage, QWidget *parent = nullptr);
};

} // namespace quarnel::ui
