// The label-command grammar of loaded screens, run through a screen controller. The input is up
// to four frame labels, one a line: frames 1 and 2 of a document's root and of its child "kid"
// (a document those labels cannot be written into takes fixed labels instead). The screen loads
// it (frame 1's commands run), fires every input label's commands as the root's and as the
// child's, with the base controller's operations (play, stop, checks, monitoring, pause,
// unloading) and two of a screen's own, then plays a few frames with its per-frame check.
#include "FuzzSupport.h"
#include "app/screens/screen_fixture.h"
#include "app/common/scrdocLoader/callBackTimeline.h"
#include "app/common/scrdocLoader/timelinemc.h"
#include "platform/timeline/Clip.h"

namespace {

struct Screen : quorbit::callBackTimeline {
    screentest::ScreenWorld& w;
    std::unique_ptr<quorbit::timelinemc> mc;
    int calls = 0;

    explicit Screen(screentest::ScreenWorld& world)
        : w(world), mc(std::make_unique<quorbit::timelinemc>(world.services, this)) {
        using quorbit::labelParam;
        mc->operations().add("rec", {labelParam::text("what")}, [this](const quorbit::labelArgs&) { ++calls; });
        mc->operations().add("setVisible", {labelParam::flag("on")}, [this](const quorbit::labelArgs& a) {
            if (mc->thismc) mc->thismc->setVisible(a.flag(0));
        });
    }
    void scrdocLoad(const std::string&) override {}
    void scrdocLoaded(quorbit::timelinemc& c) override { w.stage.addChild(c.thismc); }
    void scrdocFailed(quorbit::timelinemc&, const std::string&) override {}
    void pause(bool) override {}
    void destroy() override { mc->destroy(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzsupport::text(data, size);
    std::vector<std::string> labels;
    for (std::size_t from = 0; labels.size() < 4 && from <= input.size();) {
        const std::size_t end = std::min(input.find('\n', from), input.size());
        labels.emplace_back(input.substr(from, end - from));
        from = end + 1;
    }
    labels.resize(4);
    const auto present = [](const std::string& l, int frame, screentest::Labels& out) {
        if (!l.empty()) out.emplace_back(frame, l);
    };
    screentest::Labels root, kid;
    present(labels[0], 1, root);
    present(labels[1], 2, root);
    present(labels[2], 1, kid);
    present(labels[3], 2, kid);

    screentest::ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", screentest::document(4, root, 3, kid));
    w.writeApp("assets/fixed.scrdoc",
               screentest::document(4, {{1, "custom:rec(one)"}, {3, "three"}}, 3, {{2, "kid two"}}));
    Screen s(w);
    s.mc->loadScrdoc("assets/doc.scrdoc");
    w.rt.advance(1);
    if (s.mc->destroyed()) return 0;
    if (!s.mc->thismc) {
        s.mc->loadScrdoc("assets/fixed.scrdoc");
        w.rt.advance(1);
        if (!s.mc->thismc) return 0;
    }
    for (const std::string& label : labels) {
        if (s.mc->destroyed() || !s.mc->thismc) break;
        const auto commands = quorbit::labelgrammar::parseLabels(label);
        s.mc->labelCallBack(commands);
        if (s.mc->destroyed() || !s.mc->thismc) break;
        auto child = std::dynamic_pointer_cast<plat::timeline::Clip>(s.mc->thismc->childByName("kid"));
        s.mc->labelCallBacknestedMC(commands, child);
    }
    for (int i = 0; i < 8 && !s.mc->destroyed(); ++i) {
        w.frames(1);
        s.mc->checkLabel();
    }
    s.destroy();
    w.rt.advance(500); // the unload's repeats
    return 0;
}
