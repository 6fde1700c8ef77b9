#pragma once

#include <optional>
#include <string>

#include "HttpClient.h"
#include "HttpOptions.h"
#include "SiteOutcome.h"
#include "storage/ItemList.h"
#include "storage/RssSite.h"

// Runs the search of one keyword subscription (agent "RssScroda Keyword") and
// adds the items of the service's RSS answer to `list`, each with the
// subscription's address as its site name. The answer is parsed in memory,
// lines joined as they came (a carriage return kept, line feeds dropped).
// False for an empty keyword, an unknown engine or a status other than 200;
// true when the service could not be reached (nothing found) or answered.
// `outcome`, when given, says what happened (its address is not touched).
bool KeywordSearch(const HttpOptions& http, ItemList* list, const RssSite& subscription,
                   SiteOutcome* outcome = nullptr);

// KeywordSearch in two steps, for an update pass that runs the search beside
// other transfers: the address to ask (nothing for an empty keyword or an
// unknown engine), then the answer of ReadUrlLines with agent kKeyword taken
// into `list`, with KeywordSearch's result and outcome.
std::optional<std::string> KeywordSearchUrl(const RssSite& subscription);
bool TakeKeywordAnswer(const std::optional<UrlLines>& answer, const TransferError& error,
                       ItemList* list, const RssSite& subscription, SiteOutcome* outcome = nullptr);
