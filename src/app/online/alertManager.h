#pragma once
// The localised texts of the app's system alerts and the gate's digit words, the apps-page link
// for the current language, and the one way the app raises a system alert (one at a time).
//
// Loading: at construction the alerts file "assets/alerts.xml" is read (the storage copy when it
// exists, else the packaged one) with a 2000 ms deadline. While it loads `b_loading` is true; the
// deadline fires in every case, drops the file's raw text and ends a read still under way (a
// file that has not arrived by then is not used; texts already applied stay). A file that does
// not parse counts as no file: every text keeps its built-in default and `adURL` the en_US page.
//
// One alert at a time: while `b_isAlertOn` is set a new request shows nothing; its callback is
// called at once (inside the request), so no caller waits for an answer that cannot come. A
// request without a callback then does nothing.
//
// The registered web view (init) is a plain pointer: a view that goes away must call
// forgetWebView() first (destroy() also forgets it).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/online/onlineServices.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace pugi {
class xml_document;
}

namespace quorbit {

// What an alert without a callback talks to: the in-app web view.
class alertWebView {
public:
    virtual ~alertWebView() = default;
    virtual void OkAlert(bool showPage) = 0;
    virtual void cancelAlert() = 0;
};

class alertManager {
public:
    // The alerts file (the storage copy when one exists, else the packaged one).
    static constexpr const char* kAlertsFile = "assets/alerts.xml";

    explicit alertManager(onlineServices& services);
    ~alertManager();
    alertManager(const alertManager&) = delete;
    alertManager& operator=(const alertManager&) = delete;

    // The apps page of the maker's site for a language code (en_US for codes not in the table).
    std::string getLangURL(const std::string& languageCode) const;
    // Registers the web view; the two flags are accepted and change nothing.
    void init(alertWebView* webView, bool gestures = false, bool deleteRecording = false);
    void forgetWebView(alertWebView* webView);
    // The file's text for an id in a language ("" = the current `Language`), trimmed; "" when
    // there is none or no file text is held.
    std::string getAlertMessage(const std::string& id, const std::string& languageCode = "") const;
    void setAlertStrings();

    // One-button problem alert for a problem id ("internetunreachable", "accesserror",
    // "incompleteerror", "notenoughspace", "internettimedout"; none or any other: the connection
    // alert). OK clears `b_isAlertOn`, then calls the callback, or without one the registered web
    // view's cancelAlert().
    void showProblemConnecting(const std::optional<std::string>& id = std::nullopt,
                               std::function<void()> callback = {});
    // One-button alert with given texts; OK clears the flag and calls callback(0).
    void showCustomMessage(const std::string& title, const std::string& message, const std::string& okText,
                           std::function<void(int)> callback);
    void showProgress(bool on); // busy-indicator hook: shows nothing
    void hideAlert();
    // Clears `b_isAlertOn` and forgets the web view; with all also ends a load under way.
    void destroy(bool all = false);

    // Two-button alerts that no screen raises, with the same one-at-a-time rule.
    void showAlertWhenCameraDisabled();
    void showGoToGestures();
    void showDeleteRecording();

    // The word of a digit 0..9 (number0 .. number9); "" outside.
    const std::string& numberWord(int digit) const;

    std::string adURL;
    std::string number0 = "ZERO", number1 = "ONE", number2 = "TWO", number3 = "THREE", number4 = "FOUR",
                number5 = "FIVE", number6 = "SIX", number7 = "SEVEN", number8 = "EIGHT", number9 = "NINE";
    bool b_loading = false;
    bool b_isAlertOn = false;

    // The texts in force (read by tests and the alerts).
    const std::string& text(const std::string& id) const;
    const std::string& connectionOk() const { return okConnection_; }
    bool hasRawText() const { return !rawText_.empty(); }

private:
    void loadFromXML();
    void applyStrings(const pugi::xml_document& doc);
    void endLoad();
    std::string* numberSlot(int digit);
    bool blocked(const std::function<void()>& callback);
    void show(systemAlert a);
    // Sets b_isAlertOn and shows one button; its press clears the flag, then runs afterOk.
    void showOneButton(const std::string& title, const std::string& message, const std::string& okText,
                       std::function<void()> afterOk);
    void showTwoButtons(const std::string& message, const std::string& first, bool firstShowsPage,
                        const std::string& second, bool secondShowsPage);

    onlineServices& services_;
    std::map<std::string, std::string> locales_;
    std::map<std::string, std::string> texts_;
    std::string okConnection_ = "OK";
    std::string rawText_;
    alertWebView* webView_ = nullptr;
    plat::TimerId loadTimer_ = plat::kNoTimer;
    bool reading_ = false;
    plat::Lifetime life_;
};

} // namespace quorbit
