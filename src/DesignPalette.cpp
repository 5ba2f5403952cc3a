#include "DesignPalette.h"

namespace vantrel {

QPalette DesignPalette()
{
    // The toolkit's own light palette, the one a desktop without a theme of
    // its own gives, with white windows.
    struct RoleColour {
        QPalette::ColorRole role;
        QColor colour;
    };
    const RoleColour colours[] = {
        {QPalette::WindowText, QColor(0, 0, 0)},
        {QPalette::Button, QColor(0xef, 0xef, 0xef)},
        {QPalette::Light, QColor(0xff, 0xff, 0xff)},
        {QPalette::Midlight, QColor(0xca, 0xca, 0xca)},
        {QPalette::Dark, QColor(0x9f, 0x9f, 0x9f)},
        {QPalette::Mid, QColor(0xb8, 0xb8, 0xb8)},
        {QPalette::Text, QColor(0, 0, 0)},
        {QPalette::BrightText, QColor(0xff, 0xff, 0xff)},
        {QPalette::ButtonText, QColor(0, 0, 0)},
        {QPalette::Base, QColor(0xff, 0xff, 0xff)},
        {QPalette::Window, QColor(0xff, 0xff, 0xff)},
        {QPalette::Shadow, QColor(0x76, 0x76, 0x76)},
        {QPalette::Highlight, QColor(0x30, 0x8c, 0xc6)},
        {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff)},
        {QPalette::Link, QColor(0, 0, 0xff)},
        {QPalette::LinkVisited, QColor(0xff, 0, 0xff)},
        {QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7)},
        {QPalette::NoRole, QColor(0, 0, 0)},
        {QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc)},
        {QPalette::ToolTipText, QColor(0, 0, 0)},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 0x80)},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        // Newer toolkits colour focus and checked marks with the accent: the
        // selection's blue, so that they look as the older ones drew them.
        {QPalette::Accent, QColor(0x30, 0x8c, 0xc6)},
#endif
    };
    static_assert(std::size(colours) == QPalette::NColorRoles, "every role has its colour");
    // Nothing in the windows is ever disabled, and an inactive window looks
    // as an active one: one colour per role for every state.
    QPalette palette;
    for (const RoleColour& entry : colours)
        palette.setColor(QPalette::All, entry.role, entry.colour);
    return palette;
}

}  // namespace vantrel
