/*
 * Turns one request into one picture by building a throwaway runtime, font library and display
 * environment, so nothing carries over between calls. Symbols flow through the environment's
 * library: the extra documents go in first, then the requested one, and only then is the root clip
 * made. The root is moved to its frame before the stage ticks and is drawn last. Failures set the
 * error text and return an invalid picture.
 */
#include "Render.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

namespace scrdoclint {

using namespace plat;
using namespace plat::timeline;

Pixmap renderFrame(const RenderRequest& req, std::string& error) {
    VirtualClock clock;
    Runtime rt(clock, DeviceProfile{});
    rt.trace().setEchoToStderr(false);
    FontLibrary fonts((req.appDir / "assets" / "fonts").string(), &rt.trace());
    DisplayEnv env(rt.trace(), &fonts);

    for (const auto& w : req.with) {
        scrdoc::ReadOptions opt;
        // Each document is read against the symbols gathered so far, so list one that supplies
        // symbols before those that place them.
        opt.known = &env.library();
        const scrdoc::ReadResult r = scrdoc::readDocumentFile(w, w.generic_string(), opt);
        if (!r.ok()) {
            error = r.error->text();
            return {};
        }
        env.library().addAll(r.document->library);
    }
    scrdoc::ReadOptions opt;
    opt.known = &env.library();
    const scrdoc::ReadResult r = scrdoc::readDocumentFile(req.document, req.document.generic_string(), opt);
    if (!r.ok()) {
        error = r.error->text();
        return {};
    }
    env.library().addAll(r.document->library);
    const Document& doc = *r.document;
    // Width and height fall back separately: asking for only a width keeps the document's own
    // height.
    const int w = req.width > 0 ? req.width : static_cast<int>(std::lround(doc.width));
    const int h = req.height > 0 ? req.height : static_cast<int>(std::lround(doc.height));
    rt.mutableDevice().screenWidth = w;
    rt.mutableDevice().screenHeight = h;

    Stage stage(rt, env);
    std::shared_ptr<Clip> root = env.createRoot(doc);
    if (!root) {
        error = "the root clip cannot be made";
        return {};
    }
    stage.addChild(root);
    bool moved = false;
    int frameNumber = 0;
    // The text counts as a number only if all of it parses: "12" is frame 12, while "12a" is
    // looked up as a label.
    const auto res = std::from_chars(req.frame.data(), req.frame.data() + req.frame.size(), frameNumber);
    if (res.ec == std::errc() && res.ptr == req.frame.data() + req.frame.size()) moved = root->gotoAndStop(frameNumber);
    else moved = root->gotoAndStop(std::string_view(req.frame));
    if (!moved) {
        error = "the document has no frame '" + req.frame + "' (it has " + std::to_string(root->totalFrames()) + ")";
        return {};
    }
    stage.tick();

    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::unique_ptr<Renderer> renderer;
    try {
        renderer = Renderer::createHeadless(w, h);
    } catch (const std::exception& e) {
        error = "no " + size + " renderer: " + e.what();
        stage.destroy();
        return {};
    }
    // The low byte is alpha: 0x33669980 gives colour 0x336699 and alpha 128/255, about 0.5.
    const Color bg = Color::rgb(req.background >> 8, static_cast<float>(req.background & 0xff) / 255.0f);
    // The axes scale independently, so a size with other proportions stretches the picture:
    // 400x300 drawn at 800x300 is doubled in width only.
    const Affine scale = Affine::scaling(w / doc.width, h / doc.height);
    Pixmap img = stage.renderToImage(*renderer, *root, w, h, bg, scale);
    if (!img.valid()) error = "cannot draw a " + size + " picture";
    stage.destroy();
    return img;
}

} // namespace scrdoclint
