#pragma once
// The information-pages loader: decides which text of the information-pages file is in force
// (the accepted text, kept in the static playTipsText that the settings record persists), fetches
// the server copy of the current language in the background, applies the terms-version rule and
// tells the shell when it may go on (b_loaded, s_previousXML).
//
// Local copy: the packaged "assets/webupdates/info_google.xml", or the installed copy in storage
// when the language is not "us" and it exists; a kept playTipsText wins over both. A local copy
// that cannot be read or does not parse as XML counts as a failed read: the kept text is
// cleared and the packaged copy is read once more (a second failure ends loading with b_loaded
// still false; the shell's start-up deadline then applies).
//
// Server copy (download id "100", always fetched anew into storage "adImages/"): accepted when
// its root xmlFormatVersion is 3 for "us" and 2 for every other language and its root version is
// above playTipsUpdated; otherwise the previous text is accepted again. Accepting sets
// playTipsUpdated and s_previousXML and saves. With the version-info mode on, a newer accepted
// copy also sets b_firstTimeStarted and b_resetStartupVariable.
//
// The deadline (runOutOftimetoLoadedXml) stops a download under way: nothing of it is applied.
//
// Terms-version rule (loadContent): tab 3 of the accepted text with an empty name or content ->
// AcceptLicence 1; else a tab 3 version above licenceVersion -> licenceVersion = it and
// AcceptLicence 0. Nothing is saved; then the owner's continuation runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/online/updateCallBack.h"
#include "platform/runtime/Lifetime.h"

namespace pugi {
class xml_node;
}

namespace quorbit {

struct onlineServices;
class downloader;
class updateManager;

class playtipsloader final : public updateCallBack, public downloadOwner {
public:
    static constexpr const char* kLocalCopy = "assets/webupdates/info_google.xml";

    static std::string playTipsText;
    static bool b_loaded;
    static bool b_resetStartupVariable;

    explicit playtipsloader(onlineServices& services, bool reloadIfVersionOne = false);
    ~playtipsloader() override;
    playtipsloader(const playtipsloader&) = delete;
    playtipsloader& operator=(const playtipsloader&) = delete;

    // A tab's `name` or `content` that is present but holds nothing but white space: the one rule
    // by which the terms rule and the information pages both take a tab as empty (a missing
    // element is not empty).
    static bool blankEntry(const pugi::xml_node& tab, const char* element);

    void runOutOftimetoLoadedXml(const std::string& message);
    // Applies the terms-version rule, then calls the owner's continuation.
    void loadContent(const std::function<void()>& ownerMethod);
    void downloadXML();
    void clearLoadedImages();
    // The prepared page file of a tab id: there are none, so always "".
    std::string getAssets(const std::string& id) const;
    void destroy();

    std::string s_previousXML;

    // updateCallBack (the registry's reports) and the downloader's reports.
    void updateDone(std::shared_ptr<plat::timeline::DisplayObject> picture, const std::string& id) override;
    void downloadingDone(const std::string& location, const std::string& id, bool internal = false,
                         bool save = true) override;
    void imageDownloaded(const std::string& location, const std::string& id) override;
    void problemError(const std::string& message, const std::string& id) override;

private:
    void readLocal(bool installed);
    void readStep(const std::string& text);
    void readFailure(const std::string& why);
    void accept(double version);
    void problemStep(const std::string& message);
    void save();

    onlineServices& services_;
    std::unique_ptr<downloader> downloader_;
    std::unique_ptr<updateManager> registry_;
    bool retriedPackaged_ = false;
    std::uint64_t readGeneration_ = 0;
    plat::Lifetime life_;
};

} // namespace quorbit
