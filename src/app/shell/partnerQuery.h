#pragma once
// The partner-service query: once per run the shell asks the partner service which variant of its
// promotion dialog to show. The build-kind file "assets/build.txt" of the application folder
// chooses the endpoint: exactly "staging" picks the staging endpoint, any other text (a trailing
// line break included) and a read error pick the production one.
//
// The answer may come at any later moment; only a JSON answer with a text at
// data.pennowickzranddeprecation.response changes anything: its first 5 characters are handed to
// the answer callback (which stores them as pondleVariable and saves). Anything else is traced and
// changes nothing. Start-up never waits for the query.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/BodyCaps.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/FileSystem.h"

namespace plat {
class Trace;
}

namespace quorbit {

// The partner service's endpoints (settings of this build; the automation mode can point them
// at a local server).
struct partnerEndpoints {
    std::string production = "https://partner.quorbit.example/graphql";
    std::string staging = "https://partner-staging.quorbit.example/graphql";
    // The most bytes taken of the answer.
    std::uint64_t answerCap = plat::BodyCaps{}.partnerAnswer;
};

class partnerQuery {
public:
    partnerQuery(plat::FileSystem& files, plat::HttpClient& http, plat::Trace& trace, partnerEndpoints endpoints,
                 std::function<void(const std::string&)> onVariable);
    ~partnerQuery();
    partnerQuery(const partnerQuery&) = delete;
    partnerQuery& operator=(const partnerQuery&) = delete;

    // Reads the build-kind file and sends the query; only the first call of the run does anything.
    void start();
    bool bLoadingJson() const { return bLoadingJson_; }
    // The endpoint chosen (empty until the build-kind file has been read).
    const std::string& jsonFilePath() const { return jsonFilePath_; }
    // Drops a pending read or request; nothing is reported afterwards.
    void destroy();

    // The rules, without any I/O.
    static bool isStagingBuild(std::string_view buildText) { return buildText == "staging"; }
    static std::string requestBody();
    static std::optional<std::string> variableFromAnswer(std::string_view body);

private:
    void send();

    plat::FileSystem& files_;
    plat::HttpClient& http_;
    plat::Trace& trace_;
    partnerEndpoints endpoints_;
    std::function<void(const std::string&)> onVariable_;
    bool bLoadingJson_ = false;
    std::string jsonFilePath_;
    plat::FileJobId readJob_ = 0;
    plat::RequestId request_ = plat::kRefused;
};

} // namespace quorbit
