#include "UiTestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

QString PrepareUiTestEnvironment() {
    static QTemporaryDir home;  // removed when the test ends
    const QString root = home.path();
    for (const char* sub : {"config", "data", "runtime"}) QDir(root).mkpath(sub);
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    // Nothing a widget test fetches may leave the machine: every request goes
    // to a closed local port unless a test points the proxy elsewhere.
    for (const char* name :
         {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy", "NO_PROXY", "no_proxy"})
        qunsetenv(name);
    qputenv("http_proxy", "http://127.0.0.1:9");
    qputenv("https_proxy", "http://127.0.0.1:9");
    return root;
}
