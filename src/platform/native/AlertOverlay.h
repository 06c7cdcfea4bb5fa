#pragma once
// The system alert drawn inside the program's own frame: a dimmed veil over the whole stage and,
// centred on the 480 x 320 design area at the stage's design scale, a wooden board with a cream
// face holding the title (when there is one), the message and one or two buttons, in the look of
// the menus' dialogs.
//
// It is a display layer of its own above every other (layer_z::kSystemAlert): while an alert
// shows, the veil takes every press, so nothing below it can be touched; the program's loop,
// frames, timers and sounds go on underneath. A button answers when a press on it is released
// over it; pressAccept() (Enter) answers the first button and pressCancel() (Escape) the last.
// press(i) answers button i (the automation's answer-alert). An answer takes the alert away first
// and then runs the answer callback once.
//
// A new alert replaces the one showing (whose answer then never comes); hide() takes the alert
// away without an answer. While no alert shows, the layer has nothing on it and every pointer
// event passes through.
//
// Buttons are named "alertButton0" and "alertButton1", the veil "alertVeil", the board "alertBoard",
// so the automation's tap-name and dump-tree see them. destroy() (also run by the destructor)
// takes the layer off the frame; nothing is answered afterwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/DesktopExtensions.h"
#include "platform/runtime/Lifetime.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"

namespace plat {

class FontLibrary;
class LayerStack;
class Runtime;

class AlertOverlay final : public AlertPresenter {
public:
    AlertOverlay(Runtime& runtime, LayerStack& layers, FontLibrary* fonts);
    ~AlertOverlay() override;
    AlertOverlay(const AlertOverlay&) = delete;
    AlertOverlay& operator=(const AlertOverlay&) = delete;

    void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              Answer answered) override;
    void hide() override;

    bool showing() const { return buttons_ > 0; }
    int buttonCount() const { return buttons_; }
    // Answers button `index` of the alert showing; false when none shows or it has no such button.
    bool press(int index);
    bool pressAccept() { return press(0); }
    bool pressCancel() { return press(buttons_ - 1); }

    // The layer (tests look into its display tree).
    const timeline::Stage& layer() const { return stage_; }

    void destroy();

private:
    void build(const std::string& title, const std::string& message, const std::vector<std::string>& buttons);
    std::shared_ptr<timeline::DisplayObject> makeButton(int index, const std::string& caption, double width,
                                                        bool primary);
    void clear();

    Runtime& runtime_;
    LayerStack& layers_;
    timeline::DisplayEnv env_;
    timeline::Stage stage_;
    Answer answer_;
    int buttons_ = 0;
    int pressed_ = -1; // the button a press went down on
    std::uint64_t alert_ = 0; // counts the alerts shown and taken away
    bool destroyed_ = false;
    Lifetime life_;
};

} // namespace plat
