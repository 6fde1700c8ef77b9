#include "UiTestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

QString PrepareUiTestEnvironment() {
    static QTemporaryDir home;  // removed when the test ends
    const QString root = home.path();
    for (const char* sub : {"config", "data", "runtime"}) QDir(root).mkpath(sub);
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    return root;
}
