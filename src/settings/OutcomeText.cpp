/*
 * Maps each outcome kind to its Japanese status line, appending the new-item count, the HTTP
 * status or the network error text for the kinds that carry one.
 */
#include "settings/OutcomeText.h"

std::string OutcomeText(const SiteOutcome& outcome) {
    using Kind = SiteOutcome::Kind;
    switch (outcome.kind) {
        case Kind::Unchanged:
            return "変更なし";
        case Kind::Fetched:
            return "取得済み：新着" + std::to_string(outcome.newItems) + "件";
        case Kind::HttpError:
            return "HTTPエラー " + std::to_string(outcome.httpStatus);
        case Kind::NetworkError:
            return outcome.error.empty() ? "ネットワークエラー"
                                         : "ネットワークエラー：" + outcome.error;
        case Kind::NotAFeed:
            return "フィードではありません";
        case Kind::TooLarge:
            return "大きすぎます";
        case Kind::Stopped:
            return "中断";
    }
    // Reached only for a kind value outside the listed enumerators, which gets an empty line.
    return {};
}
