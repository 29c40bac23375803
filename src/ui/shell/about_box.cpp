/*
 * Builds a fixed-size modal box from an icon, a text and an OK button, all in the constructor. The
 * version comes from the QApplication, so it must be set there before the box is created; the web
 * address comes from the caller.
 */
#include "ui/shell/about_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quarnel {

CAboutDlg::CAboutDlg(const QString &webSite, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Quarnel"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    const QString version = QApplication::applicationVersion();
    // Both arguments go into one arg() call, so a "%1" inside the address would not be replaced.
    // Version "1.2" gives "Quarnel Version 1.2"; an empty one gives "Quarnel" alone.
    auto *text = new QLabel(QStringLiteral("Quarnel%1\n\nAuthoring tool for the data files of the game client:\n"
                                           "items, gear, creatures and houses compiled into a patch.\n\nBrenholt\n%2")
                                .arg(version.isEmpty() ? QString() : QStringLiteral(" Version ") + version, webSite),
                            this);
    text->setObjectName(QStringLiteral("aboutText"));
    // Lets the user select and copy the address.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Ties the dialog to its size hint, so it fits the text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace quarnel
