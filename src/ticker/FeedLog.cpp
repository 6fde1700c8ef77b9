/*
 * Writes each update pass's per-site results and sponsor-list failures as debug lines to the feeds
 * category, which shows only warnings unless logging rules enable debug.
 */
#include "ticker/FeedLog.h"

#include <QString>

Q_LOGGING_CATEGORY(lcFeeds, "rssscroda.feeds", QtWarningMsg)

void LogSiteOutcomes(const std::vector<SiteOutcome>& outcomes) {
    // Checked once up front, so no site's line is built while debug output is off.
    if (!lcFeeds().isDebugEnabled()) return;
    for (const SiteOutcome& outcome : outcomes) {
        qCDebug(lcFeeds).noquote() << QString::fromStdString(outcome.address) +
                                          QStringLiteral(": ") +
                                          QString::fromStdString(outcome.Describe()) +
                                          QStringLiteral(" (%1 ms)").arg(outcome.took.count());
    }
}

// No early check is needed here: qCDebug skips the whole streamed expression when debug is off.
void LogSponsorListFailure(const std::string& address, const std::string& why) {
    qCDebug(lcFeeds).noquote() << QString::fromStdString(address) +
                                      QStringLiteral(": sponsor list not fetched: ") +
                                      QString::fromStdString(why);
}
