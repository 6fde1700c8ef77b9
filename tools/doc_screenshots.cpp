// doc_screenshots FOLDER: renders every page of the option sheet, with the
// default options, without a display and saves them as FOLDER/option-*.png
// for the README.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>

#include "settings/CFeedDispPage.h"
#include "settings/COptionSheet.h"
#include "ticker/CScrollStaticRev2.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: doc_screenshots FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "doc_screenshots: cannot make %s\n", argv[1]);
        return 1;
    }

    TickerOption options;
    SiteList favourites;
    SiteList sites;
    COptionSheet sheet(&favourites, &sites, &options);
    sheet.show();

    const char* names[COptionSheet::kTabCount] = {"favourites", "keyword", "update-check",
                                                  "display", "general"};
    for (int tab = 0; tab < COptionSheet::kTabCount; ++tab) {
        sheet.Tabs()->setCurrentIndex(tab);
        if (tab == COptionSheet::kFeedDispTab) {
            // Let the sample's lines fade in completely before the picture is taken.
            CScrollStaticRev2* sample = sheet.FeedDispPage()->Sample();
            for (int frame = 0; frame < 100; ++frame) sample->AnimationTick();
        }
        QApplication::processEvents();
        const QString path = folder.filePath(QStringLiteral("option-%1.png").arg(names[tab]));
        if (!sheet.grab().save(path, "PNG")) {
            std::fprintf(stderr, "doc_screenshots: cannot save %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    sheet.reject();
    return 0;
}
