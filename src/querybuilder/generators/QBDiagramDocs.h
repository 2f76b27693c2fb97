// Text documents made from the diagram: the SVG picture, the HTML page around it, the
// Markdown documentation and the script of table and column comments.
#pragma once

#include "platform/Colors.h"
#include "platform/SQLDialectInfo.h"
#include "querybuilder/QBModel.h"

#include <QDateTime>
#include <QString>

namespace qv {

// The builder colours the SVG picture is drawn in.
struct TQBSvgColors {
    TColor Bg = 0, Accent = 0, Header = 0, Node = 0, Muted = 0, PK = 0, FK = 0, Relation = 0;
};

// "&", "<", ">" and the double quote as entities; everything else unchanged.
QString EscapeXML(const QString &text);
// "#RRGGBB" of a colour value whose low byte is red.
QString ColorToHex(TColor color);
// Box height as the SVG picture draws it: every field row counts.
int SvgNodeHeight(const TQBTable &node);

// Appends the standalone SVG document of the diagram to `out`.
QString &GenerateDiagramSVG(const TQBModel &model, const TQBSvgColors &colors, int margin, QString &out);
// The web page showing the SVG beside the SQL with its keywords marked.
QString BuildDiagramHTML(const QString &svg, const QString &sql);
// Wraps the listed keywords of already escaped SQL in keyword spans.
QString MarkSqlKeywords(const QString &escapedSql);

QString BuildMarkdownDoc(const TQBModel &model, TSQLDialect dialect, const QString &sql, const QDateTime &when);

QString GenerateCommentScript(const TQBModel &model, TSQLDialect dialect);

} // namespace qv
