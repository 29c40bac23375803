#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brenholt");
    QApplication::setApplicationName("Quarnel");
    QMainWindow window;
    window.setWindowTitle("Quarnel");
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
