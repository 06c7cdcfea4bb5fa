/*
 * Replays the recorded items on the renderer in list order, which decides both what overlaps what
 * and which items fall between a clip's push and pop.
 */
#include "platform/stage2d/DrawList.h"

#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

void DrawList::execute(Renderer& renderer, std::uint64_t generation) const {
    for (const DrawItem& it : items_) {
        switch (it.kind) {
        case DrawItem::Kind::Texture: {
            // This break leaves only the switch, so the remaining items still draw. A null result
            // from gpu() likewise skips just this picture.
            if (!it.source || it.source->disposed()) break;
            if (const GpuTexture* t = it.source->gpu(renderer, generation))
                renderer.drawTexture(*t, it.rect, it.transform, it.color, it.blend);
            break;
        }
        case DrawItem::Kind::Fill:
            renderer.fillRect(it.rect, it.transform, it.color);
            break;
        case DrawItem::Kind::PushClip:
            renderer.pushClip(it.rect);
            break;
        case DrawItem::Kind::PopClip:
            renderer.popClip();
            break;
        case DrawItem::Kind::Drawer:
            if (it.drawer) it.drawer->drawItem(renderer, generation, it);
            break;
        }
    }
}

} // namespace plat::stage2d
