#pragma once
// The layout library's view of our platform: fonts and text measuring through the packaged
// fonts, pictures and stylesheets through the page's resources, and drawing recorded into a
// PagePaint. One canvas serves one page (and the documents made anew for it as its stylesheets
// and pictures arrive).
//
// Sizes: the layout works in CSS pixels; one CSS pixel is `pixelRatio` device pixels, and fonts
// are rasterised at their device size so that text stays sharp.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <litehtml.h>

#include "platform/web/PagePaint.h"

namespace plat {
class FontLibrary;
}

namespace plat::web {

// What a page has fetched for itself: stylesheets by address and picture sizes by address.
class PageResources {
public:
    virtual ~PageResources() = default;
    // The text of a stylesheet that has arrived (nullptr while it has not, or when it failed);
    // the first ask for an address starts fetching it.
    virtual const std::string* stylesheet(const std::string& url) = 0;
    // The size of a picture that has arrived, in pixels (0 x 0 while it has not or failed); the
    // first ask for an address starts fetching it.
    virtual void pictureSize(const std::string& url, int& width, int& height) = 0;
};

class PageCanvas final : public litehtml::document_container {
public:
    PageCanvas(FontLibrary* fonts, PageResources& resources, double pixelRatio);

    // The page's address (its links and resources resolve against it; a <base> overrides it).
    void setBaseUrl(const std::string& url) { base_ = url; }
    const std::string& baseUrl() const { return base_; }
    // The width and height the page is laid out for (CSS pixels).
    void setClientSize(int width, int height) {
        clientW_ = width;
        clientH_ = height;
    }
    double pixelRatio() const { return ratio_; }

    // Drawing goes into `paint` while set (null: drawing is dropped).
    void recordInto(PagePaint* paint) { paint_ = paint; }
    const std::vector<PageFont>& fonts() const { return fonts_; }

    // A link the user activated, resolved against the page.
    std::function<void(const std::string& url)> onAnchor;

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans"; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    std::string resolve(const char* src, const char* baseurl) const;
    void add(PaintOp op);
    void fill(const litehtml::position& pos, litehtml::web_color color);

    FontLibrary* fontLib_;
    PageResources& resources_;
    double ratio_;
    std::string base_;
    int clientW_ = 0, clientH_ = 0;
    std::vector<PageFont> fonts_;
    std::map<std::tuple<std::string, int, bool, bool, unsigned>, std::size_t> fontIndex_;
    PagePaint* paint_ = nullptr;
};

} // namespace plat::web
