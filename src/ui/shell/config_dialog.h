#pragma once
// CConfigGlobalDialog: "Quarnel global configuration", the four folders and
// the three display switches. "OK" hands the edited values to save (which
// makes them the configuration, writes them and resets the last-used
// folders); "Cancel" changes nothing.

#include "model/config.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace quarnel {

class CConfigGlobalDialog : public QDialog {
    Q_OBJECT
public:
    using Save = std::function<void(const Config &)>;
    CConfigGlobalDialog(const Config &config, Save save, QWidget *parent = nullptr);

    // The values shown, as they would be saved.
    Config Edited() const;

public slots:
    void accept() override;

private:
    QLineEdit *AddFolderRow(QGridLayout *grid, int row, const QString &label, const char *fieldId, const char *buttonId,
                            const std::string &value);

    Save save_;
    QLineEdit *projectFolder_ = nullptr;
    QLineEdit *compileFolder_ = nullptr;
    QLineEdit *originalFolder_ = nullptr;
    QLineEdit *imageFolder_ = nullptr;
    QCheckBox *docFullTree_ = nullptr;
    QCheckBox *listText_ = nullptr;
    QCheckBox *listImage_ = nullptr;
};

} // namespace quarnel
