// The pieces every list window and viewer finds its entries with: the
// filter field, Ctrl+G for "Go to number", and the count for the status bar.
#pragma once

#include "base/entry_filter.h"

#include <QString>

#include <cstdint>
#include <functional>

class QLineEdit;
class QWidget;

namespace quarnel::ui {

// A filter field: each text that reads as a filter is handed to apply; other
// text is marked on the field and changes nothing.
QLineEdit *NewFilterField(QWidget *parent, std::function<void(const EntryFilter &)> apply);
// Ctrl+G within window opens its "Go to number" dialog (one per window);
// go selects the entry of a number, false when there is none.
void InstallGoToNumber(QWidget *window, std::function<bool(std::int64_t)> go);
// Opens that dialog at once.
void ShowGoToNumber(QWidget *window, std::function<bool(std::int64_t)> go);
// The row find gives; when it gives none while the field holds a filter,
// the filter is cleared and find asked again (the entry may be one it hid),
// and put back when that finds none either.
int FindUnfiltered(QLineEdit *filter, const std::function<int()> &find);
// The status bar's name of an entry: "Entry 7939 (0x1F03)", then what
// follows when there is more ("Entry 12 (0xC), Deep red").
QString EntryNumberText(std::int64_t number, const QString &more = {});
// "58,800 entries", or "1,204 of 58,800 entries" when fewer are shown.
QString EntryCountText(int shown, int total);

} // namespace quarnel::ui
