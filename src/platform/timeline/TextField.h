#pragma once
// A text field: plain or HTML text (see TextLayout for the subset) in a box, with multiline,
// word wrap, autosize (the left edge stays, the box follows the text), alignment, measured text
// size, link events from <a href>, and editable input fields.
//
// Box: width()/height() read the box (times the scale); setWidth()/setHeight() resize the box
// itself, not the scale. The text sits 2 pixels inside the box on every side.
// Input: a field with `input` set takes the stage's keyboard focus when pressed; typed text is
// inserted at the end (the caret stays at the end), backspace removes the last character; each
// edit emits `changed`. `maxChars` limits the length in characters.
// Drawing: the laid-out text is rasterised once per change and cached as one texture.
// Sharing: fields made from one definition share its content, and fields that show a content
// alike share its layout and raster (TextContent); a field's own text change gives it its own.
#include <memory>
#include <string>

#include "platform/display/RasterScale.h"
#include "platform/runtime/Signal.h"
#include "platform/timeline/ArtDefs.h"
#include "platform/timeline/DisplayObject.h"
#include "platform/timeline/TextContent.h"
#include "platform/timeline/TextLayout.h"

namespace plat::timeline {

class DisplayEnv;

class TextField : public DisplayObject {
public:
    explicit TextField(DisplayEnv& env);
    TextField(DisplayEnv& env, const TextDef& def);
    ~TextField() override;

    // Plain text (setting it drops any HTML formatting; reading gives the text without markup).
    const std::string& text() const { return content_->plain; }
    void setText(std::string text);
    void appendText(std::string_view text);
    const std::string& htmlText() const { return content_->html; }
    void setHtmlText(std::string html);
    bool isHtml() const { return content_->isHtml; }
    const std::shared_ptr<const TextContent>& content() const { return content_; }

    const TextFormat& defaultFormat() const { return format_; }
    void setDefaultFormat(const TextFormat& f);

    bool multiline() const { return multiline_; }
    void setMultiline(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool input() const { return input_; }
    void setInput(bool on) { input_ = on; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }

    // The box, in the field's own coordinates.
    double boxWidth() const;
    double boxHeight() const;
    void setBoxSize(double w, double h);
    void setWidth(double w) override;
    void setHeight(double h) override;

    // Size of the laid-out text, without the 2-pixel gutters.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    const TextLayout& layout() const;

    // The href of the link under a point in own coordinates ("" when none).
    std::string linkAt(Point local) const;

    // Editing (input fields; code may call them on any field).
    void insertText(std::string_view utf8);
    void deleteBackward();

    Signal<const std::string&> link; // a press and release on a link, with its href
    Signal<> changed; // the text was edited

    Rect contentBounds() const override;
    bool hitsContent(Point local) const override;
    void draw(DrawContext& ctx, const Affine& toTarget, float alpha) const override;
    void ownPointer(DisplayEvent& e) override;
    void destroy() override;

private:
    void relayout() const;
    void textChanged();
    std::shared_ptr<const Pixmap> raster(const Renderer& renderer, long long allowance, double drawnScale) const;

    DisplayEnv* env_;
    TextFormat format_;
    std::shared_ptr<const TextContent> content_;
    double boxW_ = 100, boxH_ = 20;
    bool multiline_ = false, wordWrap_ = false, autoSize_ = false, input_ = false, selectable_ = false;
    int maxChars_ = 0;
    std::string pressedLink_;

    mutable bool dirty_ = true;
    mutable std::shared_ptr<const TextLayout> layout_;
    mutable std::shared_ptr<const Pixmap> raster_;
    mutable RasterScaleWatch rasterWatch_;
    mutable double rasterScale_ = 0;
};

} // namespace plat::timeline
