// doc_screenshots FOLDER: renders, without a display, the pictures of the
// README: every page of the option sheet (the favourites of the demo in a
// small folder tree) as FOLDER/option-*.png, and the headline drop-down list
// over the demo's headlines above the strip picture FOLDER/ticker-strip.png
// as FOLDER/ticker-list.png.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <cstdio>

#include <QPainter>
#include <QTreeWidget>

#include "feeds/FeedParser.h"
#include "settings/CFeedDispPage.h"
#include "settings/COptionSheet.h"
#include "settings/CSubscriptionPage.h"
#include "settings/SiteTreeCtrl.h"
#include "storage/TextFile.h"
#include "ticker/CFeedListWnd.h"
#include "ticker/CScrollStaticRev2.h"

namespace {

// The demo's favourites, with two more folders and a keyword subscription.
SiteList DemoFavourites() {
    SiteList favourites;
    const auto lines = TextFile::ReadLines(RSSSCRODA_DEMO_FOLDER "/subscription.rsssite");
    if (lines) favourites.ReadLines(*lines);
    const char* extra[] = {
        "1\t天気と暮らし\t\t天気と暮らし\\\t\t\t808080\t3\t10\t0",
        "0\t海辺の天気\thttp://umibe-tenki.example/rss\t天気と暮らし\\海辺の天気.rssitem\t\t\t"
        "28a050\t-1\t8\t0",
        "25346\t花火大会\t花火大会 その他\t花火大会.keyword\t\t\tb76868\t-1\t11\t1",
    };
    std::vector<std::string> more(std::begin(extra), std::end(extra));
    favourites.ReadLines(more);
    return favourites;
}

// The headlines of the demo's feeds, read from their files.
ItemList DemoHeadlines(const SiteList& favourites) {
    ItemList headlines;
    FeedParser parser;
    for (const RssSite& site : favourites.entries()) {
        if (!site.IsFeedSite()) continue;
        const std::string file = site.address.substr(site.address.rfind('/') + 1);
        RssSite copy = site;
        parser.FetchFeed(RSSSCRODA_DEMO_FOLDER "/" + file, copy, headlines, false, DateTime());
    }
    headlines.SortNewestFirst();
    return headlines;
}

}  // namespace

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
    SiteList favourites = DemoFavourites();
    SiteList sites;
    COptionSheet sheet(&favourites, &sites, &options);
    sheet.show();
    sheet.SubscriptionPage()->Tree()->expandAll();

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

    // The feed list open above the strip, as a click on the lower arrow shows it.
    const ItemList headlines = DemoHeadlines(favourites);
    const QImage strip(folder.filePath(QStringLiteral("ticker-strip.png")));
    CFeedListWnd list(headlines, QStringLiteral("feed_list"));
    list.resize(317, 212);
    list.show();
    QApplication::processEvents();
    const QPixmap shown = list.grab();
    if (!strip.isNull()) {
        // In the strip picture the scroller starts at x = 10 + 99, y = 3 + 10.
        const QPoint scroller(10 + 99, 3 + 10);
        QImage picture(strip.width(), shown.height() + strip.height() - scroller.y() - 1,
                       QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, shown.height() - scroller.y() - 1, strip);
        painter.drawPixmap(scroller.x() + 1, 0, shown);
        painter.end();
        const QString path = folder.filePath(QStringLiteral("ticker-list.png"));
        if (!picture.save(path, "PNG")) return 1;
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
