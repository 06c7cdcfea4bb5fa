// The content update's manifest from the update server: the whole check runs on the scripted
// transport (every listed file served, a few bytes each) and ends with exactly one result, with
// nothing written outside the storage folder's own tree, no folder where a file is read and nothing
// among the shared objects.
#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "app/online/checkUpdate.h"
#include "app/common/onlineSettings.h"
#include "app/online/onlineFixture.h"
#include "app/online/storageFiles.h"
#include "app/online/xmlText.h"
#include "platform/storage/SharedObjectStore.h"

using namespace std::chrono_literals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string manifest(fuzzsupport::text(data, size));
    onlinetest::OnlineServicesWorld w;
    const std::string folder = quorbit::contentFolder();
    w.http.route(folder + "assets.xml", plat::FakeReply::body(manifest, 5ms));
    // Serve what the manifest lists, so that the check gets as far as installing.
    pugi::xml_document doc;
    if (doc.load_buffer(manifest.data(), manifest.size())) {
        int served = 0;
        for (pugi::xml_node f : doc.document_element().child("files").children("file")) {
            if (++served > 64) break;
            const std::string name = quorbit::trimmed(f.child("filename").text().get());
            // No longer than the manifest announces (a longer body is a failed transfer).
            const std::string body = ("bytes of " + name).substr(0, quorbit::sizeOf(f.child("size").text().get()));
            w.http.route(folder + plat::encodePath(name), plat::FakeReply::body(body, 5ms));
        }
    }
    std::vector<int> results;
    {
        quorbit::checkUpdate check(w.services, folder, "assets.xml");
        check.addEventListener("finished", [&](const quorbit::CustomEvent& e) { results.push_back(e.param()); });
        w.rt.advance(60000);
    }
    FUZZ_CHECK(results.size() == 1);
    FUZZ_CHECK(w.http.active() == 0);
    // An install never puts a folder where a file is read, nor anything among the shared objects.
    std::error_code ec;
    FUZZ_CHECK(!std::filesystem::is_directory(w.storage.path() / quorbit::kStorageAudioList, ec));
    FUZZ_CHECK(!std::filesystem::exists(w.storage.path() / plat::kSharedObjectFolder, ec));
    return 0;
}
