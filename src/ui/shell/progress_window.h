#pragma once
// CThreadProgressDlg: the small window that shows how far a worker has got.
// The compile shows "Creating files...." over steps 0 to 22 with no way to
// stop; extractions show a count of entries and a working "Cancel".

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quarnel {

class CThreadProgressDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLastCompileStep = 22;

    explicit CThreadProgressDlg(QWidget *parent = nullptr);

    void SetText(const QString &text);
    // Shows the "Cancel" button; pressing it emits cancelRequested once.
    void EnableCancel();
    QProgressBar *bar() const { return bar_; }

public slots:
    // A compile step: range 0 .. 22, position step.
    void SetStep(int step);
    // A count of done entries out of total.
    void SetProgress(int done, int total);

signals:
    void cancelRequested();

protected:
    // Only the worker closes the window; Escape and the close button do not.
    void reject() override;

private:
    QLabel *text_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace quarnel
