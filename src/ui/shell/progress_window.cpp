/*
 * Displays a worker's progress as a text and a bar that counts either compile steps or entries.
 * Cancelling only emits a signal; the window stays open until its owner ends it.
 */
#include "ui/shell/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel {

CThreadProgressDlg::CThreadProgressDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("167"));
    setModal(true);
    text_ = new QLabel(QStringLiteral("Creating files...."), this);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("1123"));
    bar_->setRange(0, kLastCompileStep);
    bar_->setValue(0);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Disabling the button first means a second click cannot emit the request again.
        cancel_->setEnabled(false);
        text_->setText(QStringLiteral("Cancelling..."));
        emit cancelRequested();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    setMinimumWidth(320);
}

void CThreadProgressDlg::SetText(const QString &text) { text_->setText(text); }

void CThreadProgressDlg::EnableCancel() { cancel_->show(); }

void CThreadProgressDlg::SetStep(int step)
{
    // SetProgress may have changed the range, so it is set again before the value.
    bar_->setRange(0, kLastCompileStep);
    bar_->setValue(step);
}

void CThreadProgressDlg::SetProgress(int done, int total)
{
    // Qt shows a range of 0 to 0 as a busy indicator, so a total of 0 becomes 0 to 1.
    bar_->setRange(0, total > 0 ? total : 1);
    bar_->setValue(done);
}

// close() on the visible dialog ends up here too, so the owner must use something like accept() or
// hide().
void CThreadProgressDlg::reject() {}

} // namespace quarnel
