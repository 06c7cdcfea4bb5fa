#include "app/online/alertManager.h"

#include <pugixml.hpp>

#include "app/online/xmlText.h"
#include "app/common/globalSettings.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"

using namespace std::chrono_literals;

namespace quorbit {

namespace {
constexpr auto kLoadDeadline = 2s;

// The ids applied from the file, in the order they are applied; "ok" also sets the connection
// alert's button right after the connection texts.
const char* const kApplyOrder[] = {"camera",
                                   "ok",
                                   "cancel",
                                   "internetunreachabletitle",
                                   "internetunreachablemessage",
                                   "gestures",
                                   "close",
                                   "moreinfo",
                                   "number0",
                                   "number1",
                                   "number2",
                                   "number3",
                                   "number4",
                                   "number5",
                                   "number6",
                                   "number7",
                                   "number8",
                                   "number9",
                                   "incompleteerror",
                                   "accesserror",
                                   "notenoughspace",
                                   "internettimedout"};

// The trimmed text of an id in a language from a parsed alerts file; "" when there is none.
std::string messageIn(const pugi::xml_document& doc, const std::string& id, const std::string& lang) {
    // An empty document has a null root whose child range is empty, so the loop is skipped and the
    // result is "".
    for (pugi::xml_node strings : doc.document_element().children("strings")) {
        // Blocks may share an id: when one lacks the language the search goes on to the next, and
        // the first match in document order wins.
        if (id != strings.attribute("id").value()) continue;
        for (pugi::xml_node s : strings.children("string"))
            if (lang == s.attribute("lang").value()) return trimmed(s.text().get());
    }
    return "";
}

// The digit words are not here: their defaults sit in number0 to number9, so text("number3") is
// empty while numberWord(3) is "THREE".
std::map<std::string, std::string> builtInTexts() {
    return {
        {"camera", "The camera has been disabled for this app. Tap OK to go to Settings to enable it."},
        {"ok", "OK"},
        {"cancel", "Cancel"},
        {"internetunreachabletitle", "Internet Unreachable"},
        {"internetunreachablemessage", "An internet connection is required to view this content."},
        {"gestures", "To prevent your child from \naccidently exiting this app while \nswiping, go to Settings and "
                     "turn OFF \n\"Multitasking Gestures\""},
        {"close", "Close"},
        {"moreinfo", "More Info"},
        {"incompleteerror", "Download incomplete"},
        {"accesserror", "Error accessing updates"},
        {"notenoughspace", "Not Enough Storage for updates."},
        {"internettimedout", "Internet timed out"},
    };
}
} // namespace

alertManager::alertManager(onlineServices& services) : services_(services) {
    // The keys are the app's own language codes, not ISO ones: "cs" stands for es_ES here.
    locales_ = {{"us", "en_US"}, {"qe", "en_GB"}, {"epo", "pt_PT"}, {"bpo", "pt_BR"},
                {"fr", "fr_FR"}, {"de", "de_DE"}, {"cs", "es_ES"},  {"laam", "es_US"}};
    // Must precede loadFromXML(), because applyStrings() overwrites just the ids the file has a
    // text for and relies on the rest being filled.
    texts_ = builtInTexts();
    adURL = getLangURL("us");
    b_loading = false;
    rawText_.clear();
    loadFromXML();
}

// Needed for the deadline timer, which captures a bare this and has to be cancelled before the
// members go.
alertManager::~alertManager() { destroy(true); }

// For "fr" the result is makerSite followed by "/fr_FR/GamesandActivities/AppsPage/index.html".
// The slash after makerSite is added here, and services_.settings must be set.
std::string alertManager::getLangURL(const std::string& languageCode) const {
    auto it = locales_.find(languageCode);
    const std::string locale = it != locales_.end() ? it->second : "en_US";
    return services_.settings->makerSite + "/" + locale + "/GamesandActivities/AppsPage/index.html";
}

void alertManager::loadFromXML() {
    b_loading = true;
    plat::Runtime* rt = services_.runtime;
    if (!rt) {
        b_loading = false;
        return;
    }
    loadTimer_ = rt->loop().setTimeout(kLoadDeadline, life_.guard([this] {
        loadTimer_ = plat::kNoTimer;
        endLoad();
        rawText_.clear();
    }));
    plat::FileSystem* fs = services_.files;
    const plat::FolderRoot root =
        fs && fs->isFile(plat::FolderRoot::Storage, kAlertsFile) ? plat::FolderRoot::Storage : plat::FolderRoot::App;
    reading_ = true;
    onlineReadText(
        services_, root, kAlertsFile,
        [this, alive = life_.token()](plat::TextReadResult r) {
            if (!alive || !reading_) return; // abandoned
            reading_ = false;
            b_loading = false;
            if (!r.ok) {
                rawText_.clear();
                onlineTrace(services_, "alertManager: alerts file not read: " + r.error);
                return;
            }
            pugi::xml_document doc;
            if (!doc.load_buffer(r.text.data(), r.text.size())) {
                rawText_.clear(); // not well-formed: counts as no file
                onlineTrace(services_, "alertManager: alerts file is not well-formed XML; built-in texts stay");
                return;
            }
            rawText_ = std::move(r.text);
            applyStrings(doc);
        },
        services_.caps.alertsFile);
}

void alertManager::endLoad() {
    reading_ = false; // a read still under way is abandoned: its completion is ignored
    b_loading = false;
}

// Parses the raw text again at each call and bypasses texts_, so a built-in default is not
// returned from here.
std::string alertManager::getAlertMessage(const std::string& id, const std::string& languageCode) const {
    if (rawText_.empty()) return "";
    pugi::xml_document doc;
    if (!doc.load_buffer(rawText_.data(), rawText_.size())) return "";
    return messageIn(doc, id, languageCode.empty() ? globalSettings::Language : languageCode);
}

std::string* alertManager::numberSlot(int digit) {
    std::string* slots[] = {&number0, &number1, &number2, &number3, &number4,
                            &number5, &number6, &number7, &number8, &number9};
    return digit >= 0 && digit <= 9 ? slots[digit] : nullptr;
}

const std::string& alertManager::numberWord(int digit) const {
    static const std::string none;
    if (digit < 0 || digit > 9) return none;
    // The range test above rules out a null slot. The cast just lets this const function share
    // numberSlot(); nothing is written through it.
    return *const_cast<alertManager*>(this)->numberSlot(digit);
}

// Uses find() because operator[] would insert unknown ids and cannot be used in a const function.
const std::string& alertManager::text(const std::string& id) const {
    static const std::string none;
    auto it = texts_.find(id);
    return it != texts_.end() ? it->second : none;
}

void alertManager::setAlertStrings() {
    // Without file text (or with text that does not parse) every lookup is empty.
    pugi::xml_document doc;
    // A failed parse can leave a partial tree behind; reset() empties it so that no half-read text
    // is applied.
    if (!rawText_.empty() && !doc.load_buffer(rawText_.data(), rawText_.size())) doc.reset();
    applyStrings(doc);
}

void alertManager::applyStrings(const pugi::xml_document& doc) {
    // The file is parsed once for all the texts, not once per text.
    for (const char* id : kApplyOrder) {
        // An empty result leaves the present text in place, whether that is the default or one
        // applied earlier.
        const std::string t = messageIn(doc, id, globalSettings::Language);
        const std::string key = id;
        if (!t.empty()) {
            // rfind(..., 0) is a starts-with test. For "number7" the last character gives '7' -
            // '0' = 7, hence number7. Ids with this prefix must end in a single digit, or
            // numberSlot() would return null here.
            if (key.rfind("number", 0) == 0) *numberSlot(key.back() - '0') = t;
            else texts_[key] = t;
        }
        // "ok" comes earlier in kApplyOrder, so texts_["ok"] already holds the file's word. This
        // runs even if the file has no text for the message itself.
        if (key == "internetunreachablemessage") okConnection_ = texts_["ok"];
    }
    // Not in kApplyOrder, because its fallback is computed from the language instead of being a
    // stored default.
    const std::string link = messageIn(doc, "adurl", globalSettings::Language);
    adURL = !link.empty() ? link : getLangURL(globalSettings::Language);
}

// Just tests the flag; raising it is left to the caller, which must return without showing
// anything when this is true.
bool alertManager::blocked(const std::function<void()>& callback) {
    if (!b_isAlertOn) return false;
    onlineTrace(services_, "alertManager: an alert is showing; the request is answered at once");
    if (callback) callback();
    return true;
}

void alertManager::show(systemAlert a) {
    if (services_.showAlert) services_.showAlert(std::move(a));
}

void alertManager::showProblemConnecting(const std::optional<std::string>& id, std::function<void()> callback) {
    if (blocked(callback)) return;
    std::string title, message;
    // No id becomes "", which matches none of the names below and so ends in the general
    // connection alert.
    const std::string which = id.value_or("");
    // These four ids are also keys of texts_. With the defaults, "accesserror" gives an empty
    // title and the message "Error accessing updates".
    if (which == "notenoughspace" || which == "incompleteerror" || which == "accesserror" ||
        which == "internettimedout")
        message = texts_[which];
    else if (which == "internetunreachable") message = texts_["internetunreachabletitle"];
    else {
        title = texts_["internetunreachabletitle"];
        message = texts_["internetunreachablemessage"];
    }
    // The callback runs even if the manager has gone by the time of the press; the web view is a
    // member and needs the token.
    showOneButton(title, message, okConnection_, [this, alive = life_.token(), cb = std::move(callback)] {
        if (cb) cb();
        else if (alive && webView_) webView_->cancelAlert();
    });
}

void alertManager::showCustomMessage(const std::string& title, const std::string& message, const std::string& okText,
                                     std::function<void(int)> callback) {
    // An empty callback is passed on as an empty function: wrapped in the lambda it would look
    // callable, and calling it would throw std::bad_function_call.
    if (blocked(callback ? std::function<void()>([callback] { callback(0); }) : std::function<void()>())) return;
    showOneButton(title, message, okText, [cb = std::move(callback)] {
        if (cb) cb(0);
    });
}

void alertManager::showOneButton(const std::string& title, const std::string& message, const std::string& okText,
                                 std::function<void()> afterOk) {
    b_isAlertOn = true;
    systemAlert a;
    a.title = title;
    a.message = message;
    a.first = okText;
    // The flag is lowered before afterOk runs, so that the callback can raise the next alert.
    // afterOk runs whether or not the manager is alive and must guard its own use of it.
    a.onFirst = [this, alive = life_.token(), afterOk = std::move(afterOk)] {
        if (alive) b_isAlertOn = false;
        afterOk();
    };
    show(std::move(a));
}

void alertManager::showTwoButtons(const std::string& message, const std::string& first, bool firstShowsPage,
                                  const std::string& second, bool secondShowsPage) {
    if (blocked({})) return;
    b_isAlertOn = true;
    // Both buttons share this action and differ in the flag they pass. webView_ is read at the
    // press, so a view forgotten while the alert is up is not called.
    auto action = [this, alive = life_.token()](bool showsPage) {
        if (!alive) return;
        b_isAlertOn = false;
        if (!webView_) return;
        if (showsPage) webView_->OkAlert(true);
        else webView_->cancelAlert();
    };
    systemAlert a;
    a.message = message;
    a.first = first;
    a.onFirst = [action, firstShowsPage] { action(firstShowsPage); };
    a.second = second;
    a.onSecond = [action, secondShowsPage] { action(secondShowsPage); };
    show(std::move(a));
}

void alertManager::showAlertWhenCameraDisabled() {
    if (b_isAlertOn) return;
    showTwoButtons(texts_["camera"], texts_["ok"], true, texts_["cancel"], false);
}

// The roles are swapped against the camera alert: here the first button cancels and the second
// shows the page.
void alertManager::showGoToGestures() {
    showTwoButtons(texts_["gestures"], texts_["close"], false, texts_["moreinfo"], true);
}

void alertManager::showDeleteRecording() { showTwoButtons("Delete Recording?", "OK", true, "Cancel", false); }

void alertManager::init(alertWebView* webView, bool, bool) { webView_ = webView; }

void alertManager::forgetWebView(alertWebView* webView) {
    // The comparison keeps a view that a later init() replaced from unregistering its successor.
    if (webView_ == webView) webView_ = nullptr;
}

void alertManager::showProgress(bool) {}

// Lowers the flag itself, because an alert taken down this way need not have had a button pressed.
// No callback is called from here.
void alertManager::hideAlert() {
    b_isAlertOn = false;
    if (services_.hideAlert) services_.hideAlert();
}

void alertManager::destroy(bool all) {
    b_isAlertOn = false;
    webView_ = nullptr;
    // Without all, the load and the tokens stay in force, so the manager can go on raising alerts.
    if (all) {
        if (services_.runtime) services_.runtime->loop().cancel(loadTimer_);
        loadTimer_ = plat::kNoTimer;
        endLoad();
        rawText_.clear();
        // From now on an abandoned read and the buttons of an alert still showing leave the
        // manager alone.
        life_.end();
    }
}

} // namespace quorbit
