/*
 * Converts a list row's item to its tagged line of text and back, and picks the date column's
 * text, leaving the tag format and registry dates to the storage helpers.
 */
#include "FeedListRow.h"

#include "storage/ItemKeys.h"
#include "storage/RegistryDate.h"
#include "storage/TaggedValue.h"

namespace FeedListRow {

std::string LineFor(const RssItem& item) {
    return FormatItemLine(item);
}

RssItem ItemFrom(std::string_view line) {
    RssItem item;
    item.siteName = ExtractTaggedValue("site", line);
    item.date = ParseRegistryDate(ExtractTaggedValue("date", line));
    item.genre = ExtractTaggedValue("genre", line);
    item.title = ExtractTaggedValue("title", line);
    item.link = ExtractTaggedValue("link", line);
    item.description = ExtractTaggedValue("description", line);
    return item;
}

std::string DateColumn(const DateTime& date) {
    DateTime::Fields fields;
    // A date whose fields cannot be read also shows nothing, and so does the year 2000 itself.
    if (!date.IsValid() || !date.ToFields(fields) || fields.year <= 2000) return {};
    return date.Format(kMinuteFormat);
}

}  // namespace FeedListRow
