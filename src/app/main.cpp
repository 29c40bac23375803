/*
 * Chooses the kind of Qt application from the raw arguments, parses the command line, then starts
 * the program and runs its event loop. The choice comes before parsing because the parser needs an
 * application object.
 */
#include "app/application.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>
#include <memory>

namespace {

// --help and --version print and exit without a window, so they must not
// need a display either.
bool AsksForTextOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"-h", "--help", "--help-all", "-v", "--version", "-?"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (AsksForTextOnly(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName("Brenholt");
    QCoreApplication::setApplicationName("Quarnel");
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARNEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription("Quarnel: authoring tool for the data files of the game client.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("project", "A project file (.qnl) to open.", "[project]");
    // For help and version options process() prints and exits here, before any window is made.
    parser.process(*app);

    const QStringList files = parser.positionalArguments();
    // Declared after app and so destroyed before it, as widgets must not outlive QApplication.
    quarnel::Application quarnel;
    if (!quarnel.Start(files.isEmpty() ? QString() : files.front())) return 1;
    return QCoreApplication::exec();
}
