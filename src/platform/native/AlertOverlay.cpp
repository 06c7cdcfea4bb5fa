/*
 * Draws a modal alert on its own stage layer and hands the pressed button's index to a callback.
 * Showing an alert clears whatever was up, stores the callback and builds a veil, board and
 * buttons sized from the current stage. A pointer release on a button only queues the answer; the
 * queued step, like a direct press, ends in the same routine, which takes the board down before
 * calling back. A counter bumped at each clearing tells queued answers whether their alert is
 * still the current one. After destruction, showing does nothing.
 */
#include "platform/native/AlertOverlay.h"

#include <algorithm>
#include <string>

#include "platform/render/DisplayLayer.h"
#include "platform/render/FontLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/Shape.h"
#include "platform/timeline/TextField.h"

namespace plat {

namespace {

using timeline::Container;
using timeline::DisplayEvent;
using timeline::PointerType;
using timeline::Shape;
using timeline::ShapeItem;
using timeline::TextAlign;
using timeline::TextField;
using timeline::TextFormat;

// The menus' palette.
const Color kInk = Color::rgb(0x2b3a2e);
const Color kWood = Color::rgb(0xb07a47);
const Color kCream = Color::rgb(0xfffdf3);
const Color kHeading = Color::rgb(0x5d4037);
const Color kFirstButton = Color::rgb(0x66bb6a);
const Color kSecondButton = Color::rgb(0xe0e0e0);
const Color kWhite = Color::rgb(0xffffff);
const Color kBlack = Color::rgb(0x000000);

// Sizes in design units of the 480 x 320 screen.
constexpr double kDesignWidth = 480, kDesignHeight = 320;
constexpr double kBoardWidth = 320;
constexpr double kBorder = 7; // the wooden rim around the cream face
constexpr double kPad = 18; // inside the face
// 320 - 2 * (7 + 18) leaves 270 units for text and for the button row.
constexpr double kTextWidth = kBoardWidth - 2 * (kBorder + kPad);
constexpr double kTitleSize = 18, kMessageSize = 14, kCaptionSize = 14;
constexpr double kGap = 8;
constexpr double kButtonHeight = 30, kButtonGap = 14, kButtonMinWidth = 96;
constexpr double kPressedScale = 0.93;
constexpr float kVeilAlpha = 0.45f;
constexpr double kFitHeight = 0.92; // of the stage, at most

ShapeItem roundRect(const Rect& box, double radius, std::optional<Color> fill, std::optional<Color> stroke = {},
                    double strokeWidth = 1, double alpha = 1) {
    ShapeItem item;
    item.kind = ShapeItem::Kind::RoundRect;
    item.box = box;
    item.radius = radius;
    item.fill = fill;
    item.stroke = stroke;
    item.strokeWidth = strokeWidth;
    item.alpha = alpha;
    return item;
}

ShapeItem ellipse(const Rect& box, Color fill, double alpha) {
    ShapeItem item;
    item.kind = ShapeItem::Kind::Ellipse;
    item.box = box;
    item.fill = fill;
    item.alpha = alpha;
    return item;
}

// A centred, wrapped text of the given width; its box follows the text's height.
std::shared_ptr<TextField> textBlock(timeline::DisplayEnv& env, const std::string& text, double size, Color color,
                                     bool bold, double width) {
    auto field = std::make_shared<TextField>(env);
    TextFormat f;
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.align = TextAlign::Center;
    field->setDefaultFormat(f);
    field->setMultiline(true);
    field->setWordWrap(true);
    // The width must be set before the text is measured, since wrapping depends on it. This height
    // is provisional and is replaced once the wrapped text height is known.
    field->setBoxSize(width, size * 1.5);
    field->setText(text);
    field->setBoxSize(width, field->textHeight() + 4);
    field->setMouseEnabled(false);
    return field;
}

} // namespace

AlertOverlay::AlertOverlay(Runtime& runtime, LayerStack& layers, FontLibrary* fonts)
    : runtime_(runtime), layers_(layers), env_(runtime.trace(), fonts), stage_(runtime, env_, layer_z::kSystemAlert) {
    stage_.setName("systemAlert");
    layers_.add(&stage_, layer_z::kSystemAlert);
}

AlertOverlay::~AlertOverlay() { destroy(); }

// Safe to call repeatedly: the flag makes later calls return at once. The lifetime ends first so
// that queued button answers do nothing, and the layer leaves the frame before its stage is
// destroyed.
void AlertOverlay::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    life_.end();
    answer_ = nullptr;
    buttons_ = 0;
    layers_.remove(&stage_);
    stage_.destroy();
}

void AlertOverlay::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                        Answer answered) {
    if (destroyed_) return;
    clear();
    if (buttons.empty()) { // nothing to press: answered as the first button, on a later turn
        if (answered) runtime_.loop().post([answered = std::move(answered)] { answered(0); });
        return;
    }
    // Stored only after clear(), which empties the callback.
    answer_ = std::move(answered);
    build(title, message, buttons);
}

void AlertOverlay::hide() { clear(); }

void AlertOverlay::clear() {
    // A release still waiting in the loop holds the old number and so no longer matches.
    ++alert_;
    pressed_ = -1;
    answer_ = nullptr;
    buttons_ = 0;
    for (const auto& child : stage_.children()) child->destroy();
    stage_.removeChildren();
}

// The range check also covers pressCancel() with no alert up, which passes -1. The callback is
// moved out before clear() would drop it, and runs last so that it can show a new alert without
// that one being cleared here.
bool AlertOverlay::press(int index) {
    if (index < 0 || index >= buttons_) return false;
    Answer answered = std::move(answer_);
    clear();
    if (answered) answered(index);
    return true;
}

void AlertOverlay::build(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons) {
    const double w = stage_.stageWidth(), h = stage_.stageHeight();
    // The smaller ratio keeps the design area inside the stage: 1200 x 640 gives min(2.5, 2) = 2.
    const double scale = std::min(w / kDesignWidth, h / kDesignHeight);

    // The veil: the whole stage, in stage pixels; it takes every press meant for what lies below.
    auto veil = std::make_shared<Shape>();
    veil->setName("alertVeil");
    veil->drawRect(Rect{0, 0, w, h}, Color{kBlack.r, kBlack.g, kBlack.b, kVeilAlpha});
    veil->addListener(PointerType::Press, this, [](DisplayEvent&) {});
    stage_.addChild(veil);

    // The board, laid out in design units, centred on the stage.
    auto board = std::make_shared<Container>();
    board->setName("alertBoard");
    std::vector<std::shared_ptr<TextField>> texts;
    if (!title.empty()) texts.push_back(textBlock(env_, title, kTitleSize, kHeading, true, kTextWidth));
    if (!message.empty()) texts.push_back(textBlock(env_, message, kMessageSize, kInk, false, kTextWidth));
    double textHeight = 0;
    for (const auto& t : texts) textHeight += t->boxHeight();
    if (texts.size() > 1) textHeight += kGap;
    // One text 20 high gives 50 + 20 + 16 + 30 = 116; no text at all gives 50 + 30 = 80.
    const double boardHeight = 2 * (kBorder + kPad) + textHeight + (texts.empty() ? 0 : kGap * 2) + kButtonHeight;

    auto face = std::make_shared<Shape>();
    face->setName("alertFace");
    // Added first so that it lies under the board as a shadow, shifted by 3 and 5.
    face->addItem(roundRect(Rect{3, 5, kBoardWidth, boardHeight}, 14, kBlack, {}, 1, 0.2));
    face->addItem(roundRect(Rect{0, 0, kBoardWidth, boardHeight}, 14, kWood, kInk, 3));
    face->addItem(
        roundRect(Rect{kBorder, kBorder, kBoardWidth - 2 * kBorder, boardHeight - 2 * kBorder}, 8, kCream, kInk, 1.5));
    board->addChild(face);

    double y = kBorder + kPad;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A message without a title is at index 0 too, so the index alone cannot choose the name.
        texts[i]->setName(i == 0 && !title.empty() ? "alertTitle" : "alertMessage");
        texts[i]->setPosition(kBorder + kPad, y);
        y += texts[i]->boxHeight() + kGap;
        board->addChild(texts[i]);
    }
    // The loop already left one gap after the last text; this adds 4, so the buttons start 12
    // below it.
    if (!texts.empty()) y += kGap - kGap / 2;

    // Captions past the second are ignored.
    const int count = static_cast<int>(std::min<std::size_t>(buttons.size(), 2));
    // With two buttons each may take (270 - 14) / 2 = 128.
    const double room = count == 1 ? kTextWidth : (kTextWidth - kButtonGap) / 2;
    double widest = kButtonMinWidth;
    FontLibrary* fonts = env_.fonts();
    for (int i = 0; i < count; ++i) {
        const double text = fonts ? fonts->textWidth(FontStyle{"sans", int(kCaptionSize), true}, buttons[i]) : 0;
        widest = std::max(widest, text + 28);
    }
    // Both buttons share the widest caption's width, at least 96 but never beyond the room: a 150
    // wide caption asks for 178, gets 128 in a pair and wraps inside it.
    const double buttonWidth = std::min(widest, room);
    const double rowWidth = count * buttonWidth + (count - 1) * kButtonGap;
    const double centreY = y + kButtonHeight / 2;
    for (int i = 0; i < count; ++i) {
        auto button = makeButton(i, buttons[i], buttonWidth, i == 0);
        // The first button stands on the right, where the menus keep the button that goes on.
        const int slot = count == 1 ? 0 : 1 - i;
        // Positions are button centres. Two buttons 96 wide make a row of 206 starting at 57, so
        // button 0 is centred at 215 and button 1 at 105.
        button->setPosition((kBoardWidth - rowWidth) / 2 + slot * (buttonWidth + kButtonGap) + buttonWidth / 2,
                            centreY);
        board->addChild(button);
    }

    // A message too long for the screen shrinks the whole board, so its buttons stay in reach.
    const double fit = std::min(scale, kFitHeight * h / boardHeight);
    // On a 960 x 640 stage a board 400 high gets min(2, 0.92 * 640 / 400) = 1.472 and stands 588.8
    // pixels high.
    board->setScale(fit);
    board->setPosition((w - kBoardWidth * fit) / 2, (h - boardHeight * fit) / 2);
    stage_.addChild(board);
    // Set last, as this count makes showing() true and lets press() accept an index.
    buttons_ = count;
}

std::shared_ptr<timeline::DisplayObject> AlertOverlay::makeButton(int index, const std::string& caption, double width,
                                                                  bool primary) {
    auto button = std::make_shared<Container>();
    button->setName("alertButton" + std::to_string(index));
    auto face = std::make_shared<Shape>();
    // The face is centred on the button's origin, so the pressed scale shrinks it about its
    // middle.
    face->addItem(roundRect(Rect{-width / 2, -kButtonHeight / 2, width, kButtonHeight}, 13,
                            primary ? kFirstButton : kSecondButton, kInk, 2));
    face->addItem(ellipse(Rect{-width / 2 + 8, -kButtonHeight / 2 + 3, width * 0.4, 7}, kWhite, 0.35));
    button->addChild(face);
    auto label = textBlock(env_, caption, kCaptionSize, kInk, true, width - 8);
    label->setPosition(-(width - 8) / 2, -label->boxHeight() / 2);
    button->addChild(label);

    // A plain pointer, because a shared one held by the button's own listeners would keep the
    // button alive in a cycle.
    timeline::DisplayObject* raw = button.get();
    button->addListener(PointerType::Press, this, [this, raw, index](DisplayEvent&) {
        pressed_ = index;
        raw->setScale(kPressedScale);
    });
    // Leaving the button before release cancels the press and restores its size.
    button->addListener(PointerType::ReleaseOutside, this, [this, raw](DisplayEvent&) {
        pressed_ = -1;
        raw->setScale(1);
    });
    button->addListener(PointerType::Release, this, [this, index](DisplayEvent&) {
        if (pressed_ != index) return; // released here, but pressed elsewhere
        // Answered on the next loop turn, so the press's own dispatch ends before the board goes.
        runtime_.loop().post(life_.guard([this, index, alert = alert_] {
            // If alert 3 was hidden or replaced before this turn, the counter has moved past 3 and
            // the release is dropped instead of answering the newer alert. A second queued release
            // is dropped likewise, since the first one cleared the alert.
            if (alert == alert_) press(index);
        }));
    });
    return button;
}

} // namespace plat
