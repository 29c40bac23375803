#pragma once
// The open-file dialog for a client file: it starts at the last-used
// originals folder joined with the file's usual name, and the chosen file's
// folder becomes the last-used originals folder.

#include "model/config.h"

#include <QString>

class QWidget;

namespace quarnel {

// filter is in Qt's form. remember: false keeps the last-used folder as it
// was. An empty result means Cancel.
QString AskOriginalFile(LastFolders &folders, QWidget *parent, const char *defaultName, const char *filter,
                        bool remember = true);

} // namespace quarnel
