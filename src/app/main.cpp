#include <QApplication>
#include <cstdlib>

#include "app/CTickerApp.h"

int main(int argc, char** argv) {
    // The strip places itself on the screen, which Wayland does not allow:
    // use XWayland there unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qgetenv("XDG_SESSION_TYPE") == "wayland" && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication qtApp(argc, argv);
    CTickerApp app;
    if (!app.InitInstance()) return EXIT_SUCCESS;
    return qtApp.exec();
}
