#pragma once
// "Go to number": asks for an entry's number (decimal or "0x" hexadecimal)
// and hands it to the window, which selects the entry; the dialog stays open
// saying so when there is none.

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarnel::ui {

class GoToNumberDialog : public QDialog {
    Q_OBJECT
public:
    // go: selects the entry of a number; false when there is none.
    GoToNumberDialog(QWidget *parent, std::function<bool(std::int64_t)> go);

    QLineEdit *field() const { return field_; }
    QLabel *answer() const { return answer_; }

    void accept() override;

protected:
    // Shown again: the last number is selected, to be typed over.
    void showEvent(QShowEvent *event) override;

private:
    void Check();

    std::function<bool(std::int64_t)> go_;
    QLineEdit *field_;
    QLabel *answer_;
    QPushButton *ok_;
};

// The look of a field whose text is not what it takes: a red tint and the
// reason as its tool tip (empty problem: the normal look).
void ShowFieldProblem(QLineEdit *field, const QString &problem);

} // namespace quarnel::ui
