#pragma once
// What a window shows in the main window's status bar: the entry under the
// pointer and the count of entries it shows. The main window follows the
// one of the active window.

#include <QObject>
#include <QString>

namespace quarnel::ui {

class StatusInfo : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kObjectName = "StatusInfo";

    explicit StatusInfo(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kObjectName)); }

    const QString &entry() const { return entry_; }
    const QString &count() const { return count_; }
    void SetEntry(const QString &text)
    {
        if (text == entry_) return;
        entry_ = text;
        emit changed();
    }
    void SetCount(const QString &text)
    {
        if (text == count_) return;
        count_ = text;
        emit changed();
    }

signals:
    void changed();

private:
    QString entry_;
    QString count_;
};

} // namespace quarnel::ui
