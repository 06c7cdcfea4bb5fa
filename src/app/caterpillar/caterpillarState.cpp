/*
 * Builds the line from the controller, its light and the statics of caterpillarTurn, reading state
 * and changing none.
 */
#include "app/caterpillar/caterpillarState.h"

#include <cmath>

#include "app/caterpillar/caterPillarController.h"
#include "app/caterpillar/caterpillarTurn.h"
#include "app/caterpillar/caterpillarMaze.h"

namespace quorbit {

void describeCaterpillar(const caterPillarController& c, std::ostream& out) {
    out << "maze-state caterpillar cell=" << c.icurrentCellX << "," << c.icurrentCellY << " heading=" << c.idirection
        << " render=" << (c.b_render ? 1 : 0) << " start=" << (c.b_start ? 1 : 0)
        << " lit=" << (c.thecaterpillarLightBeams && c.thecaterpillarLightBeams->b_show ? 1 : 0)
        << " swim=" << caterpillarTurn::b_SwimStatus << " climb=" << caterpillarTurn::b_ClimbStatus
        << " underground=" << (caterpillarTurn::b_digStatus ? 1 : 0);
    // The head is the front part; without parts the field is left out.
    if (!c.lstSegments.empty()) out << " eating=" << (c.lstSegments.front()->b_iseating ? 1 : 0);
    out << " parts=";
    for (std::size_t i = 0; i < c.lstSegments.size(); ++i) {
        const caterPillarSegment& p = *c.lstSegments[i];
        // A part without a clip prints frame -1.
        out << (i ? "," : "") << (p.s_AnimationType.empty() ? "-" : p.s_AnimationType) << ":"
            << (p.theSegmentMC ? p.theSegmentMC->currentFrame() : -1);
        // Raised (climbing): the scale over the part's own.
        if (p.theSegmentMC && p.scalevalueSegment > 0) {
            // A clip scaled 0.6 on a part of scale 0.5 gives 1.2 and prints x1.2. Rounding to
            // hundredths keeps tiny floating-point differences from showing up as a raise.
            const double factor = std::round(p.theSegmentMC->scaleX() / p.scalevalueSegment * 100) / 100;
            if (factor != 1) out << "x" << factor;
        }
    }
    out << "\n";
}

} // namespace quorbit
