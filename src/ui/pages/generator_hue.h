#pragma once
// CFormViewGeneratorHue, the "Hues" page of a project's hue generator: the
// hues in a hue list, the gradient that reshapes the selected one, its name
// and numbers, and loading a client hue file into the generator. The rules
// are the core's HuePage.

#include <QWidget>

#include <string>

class QLineEdit;
class QPushButton;

namespace quarnel {
class CGeneratorHue;
class ContentBefore;
class ProjectDocument;
struct LastFolders;
} // namespace quarnel

namespace quarnel::ui {

class CColorButton;
class CHueListCtrl;
class MFCGradientCtrl;

class CFormViewGeneratorHue : public QWidget {
    Q_OBJECT
public:
    // project may be null (nothing is told of changes then); folders are the
    // last-used folders the file dialog starts in.
    CFormViewGeneratorHue(CGeneratorHue &generator, ProjectDocument *project, LastFolders &folders,
                          QWidget *parent = nullptr);

    CHueListCtrl *hueList() const { return hues_; }
    MFCGradientCtrl *gradient() const { return gradient_; }

    // "Load original Hues.mul" with a file already chosen.
    void LoadFile(const QString &path);

    QSize sizeHint() const override { return {560, 440}; }

private:
    QPushButton *Button(const QString &text, const char *id);
    void Refill();
    void HueSelected();
    void UpdateButtons();
    void Load();
    void Reset();
    void Save();
    void ColourPicked(const QColor &colour);
    // Hands what changed since before to the project as one edit named name.
    void TellProject(ContentBefore &before, const std::string &name);

    CGeneratorHue &generator_;
    ProjectDocument *project_;
    LastFolders &folders_;
    CHueListCtrl *hues_;
    MFCGradientCtrl *gradient_;
    QLineEdit *name_;
    QLineEdit *start_;
    QLineEdit *end_;
    CColorButton *colour_;
    QPushButton *delete_;
};

} // namespace quarnel::ui
