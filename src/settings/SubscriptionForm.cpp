/*
 * Converts between stored subscription entries and the values of the subscription form. FieldsOf
 * reads an entry into fields. BuildEntry cleans the fields and writes them onto a copy of a base
 * entry, returning nothing when the mode is unset or a required field cleans to empty. Category
 * and search-site numbers are clamped into their lists in both directions. ButtonStates chooses
 * between add and change from how complete the form is and whether an entry is being edited.
 */
#include "settings/SubscriptionForm.h"

#include "storage/EntryText.h"
#include "storage/SitePaths.h"
#include "storage/WebAddress.h"

namespace SubscriptionForm {

const std::vector<std::string>& Categories() {
    static const std::vector<std::string> categories = {
        "すべてのカテゴリ",
        "ニュース・メディア",
        "コミュニティ",
        "コンピュータ・インターネット",
        "スポーツ",
        "趣味",
        "女性",
        "企業情報",
        "エンターテインメント",
        "ビジネス＆経済",
        "仕事＆就職",
        "有名人",
        "コラム",
        "ショッピング",
        "健康＆医学",
        "住まい・暮らし",
        "個人の日記",
        "その他",
    };
    return categories;
}

const std::vector<std::string>& SearchSites() {
    static const std::vector<std::string> sites = {
        "RSSミトラ", "Goo", "So-net", "ブログ人", "LoveLog", "bulkfeeds", "bulknews",
    };
    return sites;
}

// Maps a list index to the value kept in the entry's kind; only the "その他" index is stored
// differently.
int StoredCategory(int index) {
    return index == kOtherCategoryIndex ? kOtherCategory : index;
}

int CategoryIndex(std::int32_t kind) {
    // BuildEntry stores the category at 256 times its value, which this shift undoes.
    const int category = kind >> 8;
    // 99 and anything the list has no entry for select "その他".
    return category >= 0 && category < kOtherCategoryIndex ? category : kOtherCategoryIndex;
}

// Any engine number outside the list, negative ones included, falls back to the first search site.
int SearchSiteIndex(int engine) {
    return engine >= 0 && engine < static_cast<int>(SearchSites().size()) ? engine : 0;
}

bool IsKeyword(const RssSite& entry) {
    return (entry.kind & RssSite::kKeyword) != 0;
}

Mode ModeOf(const RssSite& entry) {
    return IsKeyword(entry) ? Mode::kKeyword : Mode::kSite;
}

Fields FieldsOf(const RssSite& entry) {
    Fields form;
    form.mode = ModeOf(entry);
    form.name = entry.name;
    form.address = entry.address;
    form.textColor = entry.textColor;
    // Only keyword entries carry a category and engine; a site form keeps the Fields defaults for
    // them.
    if (form.mode == Mode::kKeyword) {
        form.category = CategoryIndex(entry.kind);
        form.engine = SearchSiteIndex(entry.engine);
    }
    return form;
}

std::string CleanName(std::string_view text) {
    std::string cleaned;
    for (const char c : CleanEntryName(text)) {
        // The replacement keeps a separator typed into a name from splitting the entry's path into
        // folders.
        if (c == SitePaths::kSeparator)
            cleaned += "\xEF\xBC\xBC";  // U+FF3C FULLWIDTH REVERSE SOLIDUS
        else
            cleaned += c;
    }
    return cleaned;
}

std::string CleanAddress(std::string_view text) {
    std::string address = CleanEntryAddress(text);
    if (!address.empty() && !IsWebAddress(address)) address.insert(0, "http://");
    return address;
}

std::string FolderOf(std::string_view path) {
    const std::size_t last = path.rfind(SitePaths::kSeparator);
    // Keeps everything through the last separator, e.g. "News\Foo.rssitem" gives "News\"; a path
    // with no separator gives the top level.
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::optional<RssSite> BuildEntry(const Fields& form, std::string_view folder,
                                  const RssSite& base) {
    if (form.mode == Mode::kNone) return std::nullopt;
    const std::string name = CleanName(form.name);
    if (name.empty()) return std::nullopt;
    // Copying base keeps the fields the form does not show.
    RssSite entry = base;
    entry.name = name;
    entry.textColor = form.textColor;
    if (form.mode == Mode::kSite) {
        const std::string address = CleanAddress(form.address);
        if (address.empty()) return std::nullopt;
        entry.kind = RssSite::kFeedSite;
        entry.address = address;
        entry.path = std::string(folder) + name + std::string(SitePaths::kSiteExtension);
    } else {
        const auto& categories = Categories();
        // An out-of-range category falls back to index 0.
        const int index = form.category >= 0 && form.category < static_cast<int>(categories.size())
                              ? form.category
                              : 0;
        entry.kind = RssSite::kKeyword + 256 * StoredCategory(index);
        // The name and the category label are joined by a space, e.g. "foo すべてのカテゴリ" for index 0.
        entry.address = name + " " + categories[static_cast<std::size_t>(index)];
        entry.path = std::string(folder) + name + std::string(SitePaths::kKeywordExtension);
        entry.engine = SearchSiteIndex(form.engine);
    }
    entry.folderColor = -1;
    // The stored date belongs to the feed it was fetched from.
    if (entry.address != base.address) entry.lastModified = RssSite().lastModified;
    return entry;
}

Buttons ButtonStates(Mode mode, bool hasName, bool hasAddress, bool editing, bool hasList) {
    Buttons buttons;
    // Without a list, the default-constructed Buttons are returned.
    if (!hasList) return buttons;
    const bool complete =
        (mode == Mode::kSite && hasName && hasAddress) || (mode == Mode::kKeyword && hasName);
    buttons.add = complete && !editing;
    buttons.change = complete && editing;
    return buttons;
}

}  // namespace SubscriptionForm
