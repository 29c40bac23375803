#pragma once
// The picture file dialogs of the edit pages ("Load Image", "Save Image" and
// the item pages' "Load"/"Save"): the picture filter and default name, and
// the last-used image folder, which the chosen file's folder replaces.

#include <QString>

class QWidget;

namespace quarnel::ui {

// A filter in the form "Text (*.a)|*.a|Text (*.b)|*.b|" as Qt's file dialogs
// take it ("Text (*.a);;Text (*.b)").
QString QtFileFilter(const char *pipeFilter);

// An open or save dialog over picture files; empty for Cancel.
QString AskPictureFileToOpen(QWidget *parent);
QString AskPictureFileToSave(QWidget *parent);

} // namespace quarnel::ui
