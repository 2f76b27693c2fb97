/*
 * Finds the first node, in model order, that contains the typed text regardless of case, makes it
 * the only selected one and returns it. SearchDiagram brings the text to upper case through
 * SearchKey and tests nodes with Matches until one fits. The old selection is cleared before the
 * search, so a text without a match leaves nothing selected, while an empty text changes nothing.
 */
#include "querybuilder/documents/QBDocuments.h"

#include "platform/TextTrim.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/DiagramGeometry.h"

#include <QLocale>

namespace qv {

namespace {

// Uses the default locale, as SearchDiagram does for the names; both sides need the same case
// rules to match.
QString SearchKey(const QString &text)
{
    return QLocale().toUpper(TrimControl(text));
}

bool Matches(const TQBTable &node, const QString &key, bool includeFields, const QLocale &locale)
{
    if (locale.toUpper(node.Name).contains(key))
        return true;
    if (!node.Alias.isEmpty() && locale.toUpper(node.Alias).contains(key))
        return true;
    if (includeFields)
        for (const TQBField &f : node.Fields)
            if (locale.toUpper(f.Name).contains(key) || (!f.Alias.isEmpty() && locale.toUpper(f.Alias).contains(key)))
                return true;
    return false;
}

} // namespace

TQBTable *TQBDocuments::SearchDiagram(const QString &text, bool includeFields)
{
    if (text.isEmpty())
        return nullptr;
    const QString key = SearchKey(text);
    const QLocale locale;
    for (auto &n : B.Model.Nodes)
        n->Selected = false;
    B.Selection.clear();

    TQBTable *found = nullptr;
    for (auto &n : B.Model.Nodes)
        if (Matches(*n, key, includeFields, locale)) {
            found = n.get();
            break;
        }
    if (!found)
        return nullptr;
    found->Selected = true;
    B.SelectedNode = found;

    const double zoom = B.Zoom;
    const int boxHeight = NodeBoxHeight(*found);
    const int w = int(found->Width * zoom);
    const int h = int(boxHeight * zoom);
    const int sx = B.DiagramToScreenX(found->X);
    const int sy = B.DiagramToScreenY(found->Y);
    const int areaWidth = B.DiagramAreaWidth();
    const int height = B.height();
    // A box wider than the area less 80 pixels never passes, so each search centres it again.
    const bool visible = sx >= 40 && sx + w <= areaWidth - 40 && sy >= 40 && sy + h <= height - 40;
    if (!visible) {
        // Solves for the pan that centres the box: area 1000, zoom 1, X 300 and width 200 give 500
        // - 300 - 100 = 100.
        B.PanX = int(0.5 * areaWidth - zoom * found->X - 0.5 * zoom * found->Width);
        B.PanY = int(0.5 * height - zoom * found->Y - 0.5 * zoom * boxHeight);
    }
    Repaint();
    return found;
}

} // namespace qv
