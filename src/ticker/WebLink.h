#pragma once

#include <QUrl>
#include <string>

// The link of a headline or a banner as something to open in the browser.
// Feeds write links loosely (blanks, "|", braces, a lone "%"), so the text is
// read tolerantly; only http and https links are ever opened, never local
// files or other programs' schemes. An invalid QUrl when there is nothing to open.
QUrl WebLinkToOpen(const std::string& link);
