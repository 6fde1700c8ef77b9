/*
 * Builds the keyword search page and runs its three actions on the interface thread. Search asks
 * PortalSearch for sites and fills the result list. Preview fetches one row's feed into the
 * headline list. AddChecked writes the checked rows into the list the folder chooser names. The
 * busy_ flag keeps these actions from overlapping while the network blocks, and UpdateButtons
 * works out again which buttons are usable after each change of rows, checks or keyword.
 */
#include "settings/CKeywordPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>
#include <vector>

#include "feeds/FeedParser.h"
#include "feeds/PortalSearch.h"
#include "settings/CSearchListCtrl.h"
#include "settings/CSiteArrayDlg.h"
#include "settings/SubscriptionForm.h"
#include "storage/ItemList.h"
#include "storage/SiteList.h"
#include "storage/WebAddress.h"
#include "ticker/CFeedListBox.h"
#include "ticker/WebLink.h"

namespace {

constexpr const char* kInstructions =
    "サイト名をダブるクリックすると詳細が表示されます。\n"
    "お気に入り・サイト一覧に追加する場合はサイト名にレマークを付けてから\n"
    "『追加』ボタンをクリックして下さい。";
constexpr const char* kSearching = "現在キーワード検索中です。\nしばらくお待ちください。。。";
constexpr const char* kNothingFound = "該当サイトなし。。。";
constexpr const char* kChooserTitle = "キーワード検索結果の追加";
constexpr const char* kChooserOk = "追加";

// Headline rows on white, the selected one light grey (COLORREF).
constexpr std::uint32_t kHeadlineBack = 0xFFFFFF;
constexpr std::uint32_t kHeadlineSelected = 0xE8E8E8;

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The length is passed so that the whole byte string is converted, not just the part before a
// first zero byte.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The page's decoration: a magnifying glass over a feed sign, drawn here.
QPixmap DecorationPicture() {
    // Drawn at 48 by 48 on a transparent fill, so the page background shows around the glass.
    constexpr int kSize = 48;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The lens: a pale glass inside a dark blue rim.
    const QRectF lens(4, 4, 28, 28);
    painter.setPen(QPen(QColor(0x2F, 0x4F, 0x8F), 3.5));
    painter.setBrush(QColor(0xE8, 0xF2, 0xFF));
    painter.drawEllipse(lens);
    // The feed sign in the glass: a dot and two arcs, orange.
    const QColor orange(0xF0, 0x80, 0x20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(orange);
    painter.drawEllipse(QRectF(11, 21, 5, 5));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(orange, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(5.5, 15.5, 16, 16), 0, 90 * 16);
    painter.drawArc(QRectF(-0.5, 9.5, 28, 28), 0, 90 * 16);
    // The handle, brown, from the rim to the lower right corner.
    painter.setPen(QPen(QColor(0x7A, 0x4A, 0x20), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(30, 30), QPointF(43, 43));
    return picture;
}

// The default folder chooser. A closed or cancelled dialog gives a ChosenFolder that is not
// accepted, and AddChecked ignores it.
CKeywordPage::ChosenFolder RunSiteArrayDlg(QWidget* parent, SiteList* favourites, SiteList* sites) {
    CSiteArrayDlg dialog(parent);
    dialog.SetMode(CSiteArrayDlg::kDefaultMode);
    dialog.SetTexts(Text(kChooserTitle), Text(kChooserOk), QString());
    dialog.SetLists(favourites, sites);
    if (dialog.exec() != QDialog::Accepted) return {};
    return {true, dialog.ChosenListIndex(), dialog.ChosenPath()};
}

// The page shows a busy pointer while it blocks.
class BusyCursor {
public:
    // Used as a scoped object, so the pointer is restored however the block is left, including by
    // an exception.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

CKeywordPage::CKeywordPage(SiteList* sites, SiteList* favourites, QWidget* parent)
    : COptionPage(QString::fromUtf8("キーワード検索"), parent),
      sites_(sites),
      favourites_(favourites),
      chooser_(RunSiteArrayDlg) {
    // Every control is a child of the page, so Qt deletes it with the page and the raw pointers
    // need no cleanup.
    categoryList_ = new QComboBox(this);
    categoryList_->addItems(Categories());
    keywordField_ = new QLineEdit(this);
    searchButton_ = new QPushButton(Text("検索"), this);
    resultList_ = new CSearchListCtrl(this);
    checkAllButton_ = new QPushButton(Text("すべて選択"), this);
    uncheckAllButton_ = new QPushButton(Text("すべて解除"), this);
    headlineList_ = new CFeedListBox(this);
    addButton_ = new QPushButton(Text("追加"), this);
    instructions_ = new QLabel(Text(kInstructions), this);
    picture_ = new QLabel(this);
    picture_->setPixmap(DecorationPicture());

    auto* categoryLabel = new QLabel(Text("カテゴリ"), this);
    categoryLabel->setBuddy(categoryList_);
    categoryList_->setAccessibleName(categoryLabel->text());
    auto* keywordLabel = new QLabel(Text("キーワード"), this);
    keywordLabel->setBuddy(keywordField_);
    keywordField_->setAccessibleName(keywordLabel->text());
    resultList_->setToolTip(instructions_->text());
    resultList_->setAccessibleDescription(instructions_->text());
    headlineList_->setAccessibleName(Text("ヘッドライン"));
    headlineList_->setFrameShape(QFrame::StyledPanel);

    auto* query = new QGridLayout;
    query->addWidget(categoryLabel, 0, 0);
    query->addWidget(categoryList_, 0, 1, 1, 2);
    query->addWidget(keywordLabel, 1, 0);
    query->addWidget(keywordField_, 1, 1);
    query->addWidget(searchButton_, 1, 2);
    query->setColumnStretch(1, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture_, 0, Qt::AlignTop);
    top->addLayout(query, 1);

    auto* checks = new QHBoxLayout;
    checks->addWidget(checkAllButton_);
    checks->addWidget(uncheckAllButton_);
    checks->addStretch();
    checks->addWidget(addButton_);
    auto* results = new QVBoxLayout;
    results->addWidget(resultList_, 1);
    results->addLayout(checks);
    auto* lists = new QHBoxLayout;
    lists->addLayout(results, 1);
    lists->addWidget(headlineList_, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(lists, 1);
    page->addWidget(instructions_);

    setTabOrder(categoryList_, keywordField_);
    setTabOrder(keywordField_, searchButton_);
    setTabOrder(searchButton_, resultList_);
    setTabOrder(resultList_, checkAllButton_);
    setTabOrder(checkAllButton_, uncheckAllButton_);
    setTabOrder(uncheckAllButton_, addButton_);
    setTabOrder(addButton_, headlineList_);

    categoryList_->setCurrentIndex(0);
    headlineList_->SetColours(kHeadlineBack, kHeadlineSelected);
    // The filter lets Return in the keyword field start a search instead of reaching the sheet's
    // default OK button.
    keywordField_->installEventFilter(this);

    connect(keywordField_, &QLineEdit::textChanged, this, &CKeywordPage::UpdateButtons);
    connect(searchButton_, &QPushButton::clicked, this, &CKeywordPage::Search);
    connect(checkAllButton_, &QPushButton::clicked, this,
            [this] { resultList_->SetAllChecked(true); });
    connect(uncheckAllButton_, &QPushButton::clicked, this,
            [this] { resultList_->SetAllChecked(false); });
    connect(addButton_, &QPushButton::clicked, this, &CKeywordPage::AddChecked);
    connect(resultList_, &CSearchListCtrl::checksChanged, this, &CKeywordPage::UpdateButtons);
    // Activating a row previews it; Preview checks that the row index is in range.
    connect(resultList_, &CSearchListCtrl::rowActivated, this, &CKeywordPage::Preview);
    connect(headlineList_, &CFeedListBox::itemOpened, this, &CKeywordPage::OpenHeadline);
    // Sets the buttons from the starting state before the page is first shown.
    UpdateButtons();
}

CKeywordPage::~CKeywordPage() = default;

void CKeywordPage::SetFolderChooser(FolderChooser chooser) {
    // An empty function falls back to the dialog, so chooser_ is never empty when AddChecked calls
    // it.
    chooser_ = chooser ? std::move(chooser) : FolderChooser(RunSiteArrayDlg);
}

QStringList CKeywordPage::Categories() {
    QStringList names;
    for (const std::string& name : SubscriptionForm::Categories())
        names << QString::fromStdString(name);
    return names;
}

int CKeywordPage::CategoryCode(int index) {
    return SubscriptionForm::StoredCategory(index);
}

void CKeywordPage::OnInitialise() {
    resultList_->FitColumns();
    UpdateButtons();
}

bool CKeywordPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keywordField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return key and the keypad Enter start a search.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Search();
            return true;  // consumed: Return here searches and never closes the sheet
        }
    }
    // Other events, and events for other watched objects, go to COptionPage, which handles any
    // bound number fields.
    return COptionPage::eventFilter(watched, event);
}

void CKeywordPage::UpdateButtons() {
    const bool hasRows = resultList_->RowCount() > 0;
    checkAllButton_->setEnabled(hasRows);
    uncheckAllButton_->setEnabled(hasRows);
    addButton_->setEnabled(resultList_->CheckedCount() > 0);
    // Search is usable for any non-empty text, including text made only of spaces.
    searchButton_->setEnabled(!keywordField_->text().isEmpty());
}

void CKeywordPage::Search() {
    // busy_ stops a search or preview from starting while another is running, for example from an
    // event delivered by processEvents below.
    if (busy_) return;
    QString keyword = keywordField_->text();
    if (keyword.isEmpty()) return;
    // Ideographic spaces (U+3000) become ASCII spaces before the keyword is sent.
    keyword.replace(QChar(0x3000), QLatin1Char(' '));
    busy_ = true;

    // Old rows are removed first, so the check and add buttons are disabled for the time of the
    // search.
    resultList_->clear();
    UpdateButtons();
    // The combo index maps to the portal's category code; for example, the entry for その他 gives 99.
    const int category = CategoryCode(categoryList_->currentIndex());
    // The network blocks this thread: the waiting text, and whatever else
    // changed on the page, is painted first.
    resultList_->SetMessage(Text(kSearching));
    resultList_->viewport()->repaint();
    // User input stays queued, so clicks and keys made while waiting are not handled until the
    // search returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    SiteList found;
    {
        const BusyCursor busy;
        // The cursor is restored as soon as the request returns, before any rows are added. The
        // keyword is sent as UTF-8.
        PortalSearch(http_).Run(keyword.toStdString(), category, found);
    }
    // Each found site becomes one row of name and address, in the order of found's entries.
    for (const RssSite& site : found.entries())
        resultList_->AddRow(FromUtf8(site.name), FromUtf8(site.address));
    // With no sites, the waiting text is replaced by the not-found text, which is painted at once.
    if (found.GetCount() == 0) {
        resultList_->SetMessage(Text(kNothingFound));
        resultList_->viewport()->repaint();
    }
    UpdateButtons();
    // Columns are fitted to the new rows, then busy_ is cleared so the next search or preview may
    // run.
    resultList_->FitColumns();
    busy_ = false;
}

void CKeywordPage::Preview(int row) {
    // Ignored while busy and for a row outside the list, for example -1 or RowCount().
    if (busy_ || row < 0 || row >= resultList_->RowCount()) return;
    busy_ = true;
    headlineList_->clear();
    // The emptied list is painted now, because the fetch below blocks painting.
    headlineList_->repaint();

    RssSite site;
    site.name = resultList_->RowName(row).toStdString();
    site.address = resultList_->RowAddress(row).toStdString();
    ItemList items;
    // Only web addresses are fetched: never a local file named by the portal.
    if (IsWebAddress(site.address)) {
        const BusyCursor busy;
        FeedParser parser(http_);
        // The site is a copy: no Last-Modified request is needed for it.
        parser.FetchFeed(site.address, site, items, false, DateTime::Invalid());
    }
    // For an address that is not a web address, items stays empty, so the headline list ends up
    // empty.
    headlineList_->SetItems(items.items());
    busy_ = false;
}

void CKeywordPage::OpenHeadline(const RssItem& item) {
    // Only a link that WebLinkToOpen turns into a valid URL is opened; any other link is ignored
    // without notice.
    const QUrl url = WebLinkToOpen(item.link);
    if (url.isValid()) QDesktopServices::openUrl(url);
}

SiteList* CKeywordPage::ChosenList(int listIndex) const {
    std::vector<SiteList*> shown;
    if (favourites_) shown.push_back(favourites_);
    if (sites_) shown.push_back(sites_);
    // Indices count only the lists that exist, favourites first, in the same order the chooser was
    // given them. With no favourites, index 0 is the site list; an index past the existing lists
    // gives null.
    return listIndex >= 0 && listIndex < static_cast<int>(shown.size()) ? shown[listIndex]
                                                                        : nullptr;
}

void CKeywordPage::AddChecked() {
    if (busy_ || resultList_->CheckedCount() == 0) return;
    // The chooser is shown even when one of the lists is null. A cancel, or an index that names no
    // list, adds nothing.
    const ChosenFolder chosen = chooser_(this, favourites_, sites_);
    if (!chosen.accepted) return;
    SiteList* target = ChosenList(chosen.listIndex);
    if (!target) return;
    // The chosen path either ends with its separator or is empty, so the site name can be appended
    // directly.
    const std::string folder = chosen.path.toStdString();
    for (int row = 0; row < resultList_->RowCount(); ++row) {
        if (!resultList_->IsRowChecked(row)) continue;
        RssSite site;
        site.name = resultList_->RowName(row).toStdString();
        site.address = resultList_->RowAddress(row).toStdString();
        site.path = folder + site.name + ".rssitem";
        // One Add is made per checked row, in list order. The result list keeps its rows and
        // checks afterwards.
        target->Add(std::move(site));
    }
}
