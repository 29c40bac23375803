/*
 * Makes the widgets the item pages share, so that they look and behave alike from page to page.
 * Each builder hands its widget to the parent passed in, which then owns it; NewRow alone makes
 * something without a parent. Control ids become Qt object names, so a page can also reach a
 * control through findChild instead of keeping a pointer. Pages build with these functions and
 * later refresh the controls through helpers such as ShowPicture and SetText.
 */
#include "ui/pages/item_controls.h"

#include "imaging/picture.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/control_drawing.h"
#include "ui/controls/image_view.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace quarnel::ui {

QLineEdit *NewEdit(QWidget *parent, const char *id, bool readOnly)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setReadOnly(readOnly);
    // Room for a negative number of eight digits.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-8888888")) + 10);
    return edit;
}

namespace {

// Script edits grow with their page; they ask for room for the lines their
// script usually has, and shrink below it when the page must.
class ScriptEdit : public QPlainTextEdit {
public:
    ScriptEdit(QWidget *parent, int lines) : QPlainTextEdit(parent), lines_(lines) {}
    QSize sizeHint() const override
    {
        if (lines_ <= 0) return {200, 90};
        // Frame and document margin count twice, for top and bottom, plus two spare pixels. With a
        // frame of 1 and a margin of 4 that is 2 + 8 + 2 = 12, so 14 lines of 15 pixels ask for a
        // height of 222.
        const int margins = 2 * frameWidth() + static_cast<int>(2 * document()->documentMargin()) + 2;
        return {200, lines_ * fontMetrics().lineSpacing() + margins};
    }

private:
    int lines_;
};

} // namespace

QPlainTextEdit *NewScriptEdit(QWidget *parent, const char *id, int lines)
{
    auto *edit = new ScriptEdit(parent, lines);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return edit;
}

QPushButton *NewButton(QWidget *parent, const QString &text, const char *id)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in a text field
    // could then press it.
    button->setAutoDefault(false);
    return button;
}

QLabel *NewLabel(QWidget *parent, const QString &text) { return new QLabel(text, parent); }

QLabel *NewLabel(QWidget *parent, const QString &text, QWidget *buddy)
{
    QLabel *label = NewLabel(parent, text);
    label->setBuddy(buddy);
    return label;
}

QHBoxLayout *NewRow(std::initializer_list<QWidget *> widgets)
{
    // Has no parent until the caller adds it to another layout or sets it on a widget.
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets) row->addWidget(widget);
    return row;
}

CColorButton *NewColourButton(QWidget *parent, const QString &text)
{
    auto *button = new CColorButton(parent);
    button->setObjectName(QStringLiteral("1116"));
    button->setText(text);
    button->setToolTip(text);
    button->setMinimumHeight(28);
    return button;
}

QGroupBox *NewGroup(QWidget *parent, const QString &title) { return new QGroupBox(title, parent); }

CxImageCtrl *NewPictureView(QWidget *parent, const char *id)
{
    auto *view = new CxImageCtrl(parent);
    view->setObjectName(QString::fromLatin1(id));
    view->SetDrawMode(CxImageCtrl::Transparent);
    view->SetBackgroundMode(static_cast<int>(BackgroundMode::Checkered));
    view->setMinimumSize(96, 96);
    return view;
}

CxImageCtrl *NewGumpView(QWidget *parent, const char *id, bool female)
{
    CxImageCtrl *view = NewPictureView(parent, id);
    view->SetBackgroundImage(PaperDollBody(female));
    // Replaces the checkered mode NewPictureView has just set, so it must come after that call.
    view->SetBackgroundMode(static_cast<int>(BackgroundMode::Picture));
    return view;
}

void ShowPicture(CxImageCtrl *view, const Picture *picture) { view->SetPicture(picture); }

void SetText(QLineEdit *edit, const QString &text)
{
    // setText would also drop the selection and the undo history, so an equal text is left alone.
    if (edit->text() != text) edit->setText(text);
}

} // namespace quarnel::ui
