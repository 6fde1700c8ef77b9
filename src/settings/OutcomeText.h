#pragma once

#include <string>

#include "feeds/SiteOutcome.h"

// What the favourites tell the user about a site's last update, in Japanese:
// "取得済み：新着3件", "HTTPエラー 404", "ネットワークエラー：…" and so on.
std::string OutcomeText(const SiteOutcome& outcome);
