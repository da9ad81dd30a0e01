/*
 * Parses the label on demand and caches the runs, which the plain text is then built from.
 */
#include "engine/ui/Text.h"

namespace engine {

const std::vector<TextRun>& Text::runs() const {
    // The rich text switch is a public field that does not raise the revision, so it is compared
    // separately. A new parse replaces the contents behind references returned earlier.
    if (!parsed_ || parsedRevision_ != revision_ || parsedRich_ != richText) {
        if (richText)
            runs_ = ParseRichText(text_);
        else
            runs_ = text_.empty() ? std::vector<TextRun>{}
                                  : std::vector<TextRun>{{TextRun::Kind::Text, text_, -1, {}}};
        parsed_ = true;
        parsedRevision_ = revision_;
        parsedRich_ = richText;
    }
    return runs_;
}

std::string Text::plainText() const {
    std::string out;
    for (const auto& r : runs())
        if (r.kind == TextRun::Kind::Text) out += r.text;
    return out;
}

Color Text::RunColor(const TextRun& run) const {
    Color base = drawColor();
    if (!run.color) return base;
    Color c = *run.color;
    // Only alpha is combined: a tag at 0.5 on a label at 0.5 draws at 0.25, while the tag's colour
    // replaces the label's.
    c.a *= base.a;
    return c;
}

} // namespace engine
