#pragma once

#include <QLoggingCategory>
#include <string>
#include <vector>

#include "feeds/SiteOutcome.h"

// What each update pass did with each site, for a user who wonders why a feed
// shows nothing. Off by default; on with
//   QT_LOGGING_RULES="rssscroda.*.debug=true"
Q_DECLARE_LOGGING_CATEGORY(lcFeeds)

// One debug line per site: its address, the outcome and the time it took.
void LogSiteOutcomes(const std::vector<SiteOutcome>& outcomes);
// One debug line for a sponsor list that could not be fetched.
void LogSponsorListFailure(const std::string& address, const std::string& why);
