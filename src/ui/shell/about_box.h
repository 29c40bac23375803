#pragma once
// The About box of "&About Quarnel...".

#include <QDialog>

namespace quarnel {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // webSite is the maker's address as configured.
    explicit CAboutDlg(const QString &webSite, QWidget *parent = nullptr);
};

} // namespace quarnel
