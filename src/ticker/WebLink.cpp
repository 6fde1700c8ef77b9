/*
 * Turns a feed's link text into a URL to open, or into an empty QUrl when there is none.
 */
#include "ticker/WebLink.h"

#include "storage/WebAddress.h"

QUrl WebLinkToOpen(const std::string& link) {
    // Only spaces and tabs are trimmed, from both ends.
    const std::string_view trimmed = [&] {
        std::string_view text = link;
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return text;
    }();
    if (!IsWebAddress(trimmed)) return {};
    const QUrl url(QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())),
                   QUrl::TolerantMode);
    // A link without a host, such as a bare path, is refused, as is any scheme but http and https.
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return url;
}
