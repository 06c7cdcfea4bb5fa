#pragma once
// Text of a text field as styled runs, the small HTML subset that produces them, and the line
// layout (breaks, word wrap, alignment, measured size).
//
// HTML subset: <b>/<strong>, <i>/<em>, <u>, <br>, <p align="left|center|right">,
// <font color="#rrggbb" size="N|+N|-N" face="...">, <a href="...">. Other tags keep their text;
// entities are decoded. Runs of white space (new lines included) count as one space, as in a
// browser; breaks come from <br> and <p>. Plain text keeps every character; "\n" breaks a line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/timeline/ArtDefs.h"

namespace plat {
class FontLibrary;
}

namespace plat::timeline {

struct TextRun {
    std::string text; // UTF-8; "\n" is a line break
    TextFormat format;
    std::string href; // inside <a href>, else ""
};

std::vector<TextRun> plainTextRuns(std::string_view text, const TextFormat& format);
std::vector<TextRun> htmlTextRuns(std::string_view html, const TextFormat& base);
// The runs' text with line breaks, without markup.
std::string runsText(const std::vector<TextRun>& runs);

struct LaidSpan {
    int run = 0; // index into the runs
    std::string text;
    double x = 0, width = 0; // from the line's left edge
};

struct LaidLine {
    std::vector<LaidSpan> spans;
    double x = 0; // left edge after alignment, inside the text area
    double y = 0; // top, inside the text area
    double width = 0;
    double ascent = 0, height = 0;
};

struct TextLayout {
    std::vector<LaidLine> lines;
    double textWidth = 0, textHeight = 0;
    // What it was laid out for.
    double areaWidth = 0;
    bool multiline = false, wordWrap = false;
};

// Lays runs out in an area `areaWidth` wide. Without `multiline` every break is a space and
// nothing wraps; with `wordWrap` lines break between words to fit (a word longer than the line
// gets a line of its own). Alignment uses the format of each line's first run.
TextLayout layoutText(const std::vector<TextRun>& runs, FontLibrary* fonts, double areaWidth, bool multiline,
                      bool wordWrap);

} // namespace plat::timeline
