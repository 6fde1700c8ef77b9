#include <QApplication>
#include <csignal>
#include <cstdlib>

#include "app/CTickerApp.h"
#include "feeds/HttpClient.h"
#include "feeds/XmlDocument.h"

int main(int argc, char** argv) {
    // The strip places itself on the screen, which Wayland does not allow:
    // use XWayland there unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qgetenv("XDG_SESSION_TYPE") == "wayland" && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // The strip's pictures are small: sending them over the X connection
    // costs less than the round trip that each shared-memory paint needs,
    // which would wake the program four times a frame.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // A server closing its end must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // Both libraries are set up once, before any worker thread runs.
    HttpClient::GlobalInit();
    XmlDocument::InitializeLibrary();

    QApplication qtApp(argc, argv);
    CTickerApp app;
    if (!app.InitInstance()) return EXIT_SUCCESS;
    return qtApp.exec();
}
