#pragma once
// Everything one page fetches: the page itself, its stylesheets and its pictures, through the
// program's HTTP transport (http and https only, certificates verified by the transport).
//
// Limits keep a hostile or broken page from taking the program down: the page text is at most
// 4 MiB, a stylesheet 1 MiB, a picture 8 MiB (the transport stops each at its size while the
// bytes arrive) and 4096 x 4096 pixels; at most 16 stylesheets and
// 64 pictures are fetched per page; elements nest at most 256 deep (the layout's cost grows with
// the square of the depth: 15000 nested tags took half a minute), and one layout makes at most so
// many boxes and table cells. Pictures must be PNG or JPEG. What goes beyond a limit, or fails, is
// traced and left out; only the page text itself can fail the load.
//
// Reports come on later loop turns. Destroying the load (or cancel()) abandons every request.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/BodyCaps.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"
#include "platform/web/PageCanvas.h"
#include "platform/web/PageScan.h"

namespace plat {
class EventLoop;
class Trace;
} // namespace plat

namespace plat::web {

inline constexpr std::size_t kElementWork = 7;

struct PageLimits {
    // The transport stops a page, a stylesheet or a picture at these sizes while it arrives.
    std::size_t pageBytes = BodyCaps{}.webPage;
    std::size_t stylesheetBytes = BodyCaps{}.webStyleSheet;
    std::size_t pictureBytes = BodyCaps{}.webPicture;
    int pictureSide = 4096;
    int stylesheets = 16;
    int pictures = 64;
    int elementDepth = 256;
    // What one layout may take, in units of a word's box: an element costs kElementWork (its
    // style is parsed and matched, its box made); and the cells of table grids. Both bound the
    // layout's time and memory (docs/web-view.md has the figures).
    std::size_t layoutWork = 100000;
    std::size_t tableCells = 400000;
    // Floating and positioned boxes (each is placed against the others: the cost is their square).
    std::size_t placedBoxes = 3000;
    // Style rules times elements: each rule of the page's style elements and stylesheets is
    // matched against every element. A stylesheet that would pass it is left out.
    std::size_t styleMatches = 3000000;
    // What all layouts of one page load may take together, in the same units as layoutWork: the
    // page is laid out anew each time one of its stylesheets or pictures arrives. Past it,
    // arrivals no longer lay it out; it is laid out once more when everything has arrived.
    std::size_t loadLayoutWork = 300000;
};

// The work one layout of a scanned page takes (what layoutWork bounds).
inline std::size_t layoutWorkOf(const PageScan& scan) { return scan.elements * kElementWork + scan.textBoxes; }

// Why a page text is refused ("" when it is fine): too long, not text (NUL bytes), its elements
// nested deeper than the limit (as the HTML parser builds them: an unclosed tag opens an element
// that holds everything after it), or more work or table cells than one layout may take. The
// look is one pass over the text (PageScan.h).
std::string pageTextProblem(const std::string& body, const PageLimits& limits);
// The same, and when the page is fine its table spans are held to HTML's limits in `body` (and
// `scan` gets what the look found).
std::string preparePage(std::string& body, const PageLimits& limits, PageScan* scan = nullptr);
// Decodes a picture the view may show: PNG or JPEG within the limits; invalid otherwise, with
// the reason in `why`.
Pixmap decodePicture(const std::string& bytes, const PageLimits& limits, std::string* why = nullptr);

class PageLoad final : public PageResources {
public:
    // `arrived` runs (on a later turn) each time a stylesheet or picture has arrived or failed.
    PageLoad(EventLoop& loop, HttpClient* http, Trace* trace, std::function<void()> arrived, PageLimits limits = {});
    ~PageLoad() override;
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;

    // Fetches the page text. Exactly one of the two runs, later, unless cancelled.
    void fetchPage(const std::string& url, std::function<void(std::string html)> onPage,
                   std::function<void(const std::string& why)> onError);

    const std::string* stylesheet(const std::string& url) override;
    void pictureSize(const std::string& url, int& width, int& height) override;
    // The picture as a texture (made on first use); null while it has not arrived or failed.
    const GpuTexture* pictureTexture(Renderer& renderer, const std::string& url);

    // The page's size as its scan found it: its elements and its own style rules, which every
    // stylesheet's rules add to, and the work of one layout.
    void setPageSize(const PageScan& scan) {
        elements_ = scan.elements;
        styleRules_ = scan.styleRules;
        layoutWork_ = layoutWorkOf(scan);
    }
    std::size_t layoutWork() const { return layoutWork_; }

    // No stylesheet or picture is still on its way.
    bool settled() const { return pending_ == 0; }
    // Abandons every request under way (nothing more is reported).
    void cancel();

private:
    struct Sheet {
        RequestId request = kRefused;
        bool done = false;
        std::optional<std::string> text;
    };
    struct Picture {
        RequestId request = kRefused;
        bool done = false;
        Pixmap image;
        GpuTexturePtr texture;
    };
    RequestId fetch(const std::string& url, std::uint64_t maxBytes,
                    std::function<void(std::optional<std::string>)> done);
    void finishedOne();

    EventLoop& loop_;
    HttpClient* http_;
    Trace* trace_;
    std::function<void()> arrived_;
    PageLimits limits_;
    RequestId pageRequest_ = kRefused;
    std::map<std::string, Sheet> sheets_;
    std::map<std::string, Picture> pictures_;
    int pending_ = 0;
    std::size_t elements_ = 0, styleRules_ = 0, layoutWork_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace plat::web
