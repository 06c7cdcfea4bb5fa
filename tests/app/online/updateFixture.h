#pragma once
// A content update check on the scripted transport: the update folder of the current language,
// a manifest builder, and a recorder of the "finished" results.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/online/checkUpdate.h"
#include "onlineFixture.h"

namespace onlinetest {

struct ManifestFile {
    std::string filename;
    std::string size; // as written in the manifest ("" = no size element)
};

inline std::string manifestXml(const std::string& version, const std::vector<ManifestFile>& files) {
    std::string x = "<update>\n  <files" + (version.empty() ? std::string() : " version=\"" + version + "\"") + ">\n";
    for (const auto& f : files) {
        x += "    <file><filename>" + f.filename + "</filename>";
        if (!f.size.empty()) x += "<size>" + f.size + "</size>";
        x += "</file>\n";
    }
    return x + "  </files>\n</update>\n";
}

struct UpdateWorld : OnlineWorld {
    std::string folder() const { return quorbit::contentFolder(); }
    void manifest(plat::FakeReply reply) { http.route(folder() + "assets.xml", std::move(reply)); }
    void serve(const std::string& filename, plat::FakeReply reply) {
        http.route(folder() + filename, std::move(reply));
    }

    std::unique_ptr<quorbit::checkUpdate> start() {
        auto c = std::make_unique<quorbit::checkUpdate>(services, folder(), "assets.xml");
        c->addEventListener("finished", [this](const quorbit::CustomEvent& e) {
            EXPECT_EQ(e.type(), "finished");
            results.push_back(e.param());
        });
        return c;
    }

    std::vector<int> results;
};

} // namespace onlinetest
