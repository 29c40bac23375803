#include "app/application.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brenholt");
    QApplication::setApplicationName("Quarnel");
    QApplication::setApplicationVersion(QStringLiteral(QUARNEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription("Quarnel: authoring tool for the data files of the game client.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("project", "A project file (.qnl) to open.", "[project]");
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    quarnel::Application quarnel;
    if (!quarnel.Start(files.isEmpty() ? QString() : files.front())) return 1;
    return QApplication::exec();
}
