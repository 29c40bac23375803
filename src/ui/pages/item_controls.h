#pragma once
// The controls the item pages are built of: labelled edits, script edits,
// buttons and picture views, each named by its control id.

#include <QString>

#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace quarnel {
class Picture;
}

namespace quarnel::ui {

class CColorButton;
class CxImageCtrl;

QLineEdit *NewEdit(QWidget *parent, const char *id, bool readOnly = false);
// lines: how many lines the edit asks room for (0: a small edit).
QPlainTextEdit *NewScriptEdit(QWidget *parent, const char *id, int lines = 0);
QPushButton *NewButton(QWidget *parent, const QString &text, const char *id);
QLabel *NewLabel(QWidget *parent, const QString &text);
// A label tied to its field, which takes the label's text as its accessible
// name (as a screen reader reads it).
QLabel *NewLabel(QWidget *parent, const QString &text, QWidget *buddy);
// A row of widgets side by side, for the caller to place.
QHBoxLayout *NewRow(std::initializer_list<QWidget *> widgets);
// The colour button "1116" with text as its text and tool tip.
CColorButton *NewColourButton(QWidget *parent, const QString &text);
QGroupBox *NewGroup(QWidget *parent, const QString &title);
// A picture view drawn see-through on a checkered background, as the block
// pages show pictures.
CxImageCtrl *NewPictureView(QWidget *parent, const char *id);
// A picture view for a gump: see-through over the paper-doll body.
CxImageCtrl *NewGumpView(QWidget *parent, const char *id, bool female);
void ShowPicture(CxImageCtrl *view, const Picture *picture);

// Sets the text only when it differs, so the cursor of a field the user is
// typing in does not jump.
void SetText(QLineEdit *edit, const QString &text);

} // namespace quarnel::ui
