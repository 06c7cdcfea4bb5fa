/*
 * Runs one query as a chain of two asynchronous steps: start() reads the build file, and its
 * callback picks the endpoint and calls send(), whose handlers pass on a usable answer or write a
 * trace. readJob_ and request_ name the step in flight, and each callback clears its own id first,
 * so destroy() cancels only what is still pending.
 */
#include "app/shell/partnerQuery.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Trace.h"

namespace quorbit {

partnerQuery::partnerQuery(plat::FileSystem& files, plat::HttpClient& http, plat::Trace& trace,
                           partnerEndpoints endpoints, std::function<void(const std::string&)> onVariable)
    : files_(files), http_(http), trace_(trace), endpoints_(std::move(endpoints)), onVariable_(std::move(onVariable)) {}

partnerQuery::~partnerQuery() { destroy(); }

void partnerQuery::start() {
    // The flag is never cleared, not even by a failure or by destroy(), so a failed query is not
    // repeated by this object.
    if (bLoadingJson_) return;
    bLoadingJson_ = true;
    readJob_ = files_.readText(plat::FolderRoot::App, "assets/build.txt", [this](plat::TextReadResult r) {
        readJob_ = 0;
        const bool staging = r.ok && isStagingBuild(r.text);
        jsonFilePath_ = staging ? endpoints_.staging : endpoints_.production;
        send();
    });
}

void partnerQuery::send() {
    request_ =
        http_.postJson(jsonFilePath_, requestBody(),
                       plat::HttpHandlers{{},
                                          [this](plat::HttpResponse&& response) {
                                              request_ = plat::kRefused;
                                              if (auto v = variableFromAnswer(response.body)) {
                                                  if (onVariable_) onVariable_(*v);
                                              } else {
                                                  trace_("partner query: answer without a variant; nothing changes");
                                              }
                                          },
                                          [this](const std::string& error) {
                                              request_ = plat::kRefused;
                                              trace_("partner query failed: " + error);
                                          }},
                       endpoints_.answerCap);
    // kRefused serves both as the answer for a request that could not be started and as the mark
    // for "no request", so nothing needs resetting here.
    if (request_ == plat::kRefused) trace_("partner query not started: " + http_.refusalText());
}

// Can be called repeatedly, as the destructor does after an explicit call: the ids are reset, and
// a second pass finds nothing to cancel.
void partnerQuery::destroy() {
    if (readJob_) files_.cancel(readJob_);
    readJob_ = 0;
    if (request_ != plat::kRefused) http_.cancel(request_);
    request_ = plat::kRefused;
}

std::string partnerQuery::requestBody() {
    nlohmann::ordered_json body;
    body["operationName"] = "myQuery";
    body["query"] = "query myQuery($assetSize: String) {pennowickzranddeprecation(assetSize: $assetSize)}";
    body["variables"]["assetSize"] = "x2";
    return body.dump();
}

std::optional<std::string> partnerQuery::variableFromAnswer(std::string_view body) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // leaves by the next line.
    const auto json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return std::nullopt;
    const auto data = json.find("data");
    if (data == json.end() || !data->is_object()) return std::nullopt;
    const auto query = data->find("pennowickzranddeprecation");
    if (query == data->end() || !query->is_object()) return std::nullopt;
    const auto response = query->find("response");
    if (response == query->end() || !response->is_string()) return std::nullopt;
    // "variantB" becomes "varia" and "abc" stays whole. An empty text is still an answer: the
    // optional then holds "", and the callback is called with it.
    return response->get<std::string>().substr(0, 5);
}

} // namespace quorbit
