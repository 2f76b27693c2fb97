/*
 * Turns the diagram model into text: an SVG picture, an HTML page around that picture, a Markdown
 * description and a script of comment statements. The generators read the model without changing
 * it and build their result as one growing string. The HTML page takes a finished SVG and the raw
 * SQL, escapes the SQL and then marks its keywords. The SVG and Markdown generators resolve a
 * relation's ends by table name through FindTable and skip it when an end or a field index is not
 * valid. The comment script hands the statement syntax to the shared DDL writer through
 * DiagramTableModel, so it follows the dialect given.
 */
#include "querybuilder/generators/QBDiagramDocs.h"

#include "platform/SqlQuote.h"
#include "platform/TableDDL.h"
#include "querybuilder/DiagramGeometry.h"
#include "querybuilder/generators/QBDiagramDDL.h"
#include "querybuilder/sql/QuerySql.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

QString N(int v) { return QString::number(v); }

// Shared by the SVG labels and the Markdown relation list. Any value without its own case reads as
// INNER JOIN.
QString JoinTypeName(int jt)
{
    switch (jt) {
    case jtLeft: return QStringLiteral("LEFT JOIN");
    case jtRight: return QStringLiteral("RIGHT JOIN");
    case jtFull: return QStringLiteral("FULL JOIN");
    case jtCrossApply: return QStringLiteral("CROSS APPLY");
    case jtOuterApply: return QStringLiteral("OUTER APPLY");
    case jtLateral: return QStringLiteral("JOIN LATERAL");
    case jtCross: return QStringLiteral("CROSS JOIN");
    default: return QStringLiteral("INNER JOIN");
    }
}

// Three-letter labels, because the SVG badge that shows them has a fixed width of 22. An aggregate
// without its own case still gets a badge, reading AGG.
QString AggregateBadge(int agg)
{
    switch (agg) {
    case agCount: return QStringLiteral("CNT");
    case agSum: return QStringLiteral("SUM");
    case agAvg: return QStringLiteral("AVG");
    case agMin: return QStringLiteral("MIN");
    case agMax: return QStringLiteral("MAX");
    default: return QStringLiteral("AGG");
    }
}

// Positions of a node box in the document.
struct TBox {
    int X, Y, W, H;
};

} // namespace

// The ampersand must be replaced first. "a<b" becomes "a&lt;b"; with the ampersand last, the
// entity just written would be escaped again into "a&amp;lt;b".
QString EscapeXML(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return s;
}

// Takes the bytes from low to high, so 0x112233 gives "#332211". Each byte is padded to two
// digits; without the padding a byte below 16 would shorten the colour.
QString ColorToHex(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Sub-queries, notes and procedures have a fixed height whatever fields they hold. Other nodes
// take 56 for the header and the strip below it, 26 a field and 8 at the bottom: three fields give
// 64 + 78 = 142. The row height must stay equal to the 26 used for rows and relation ends in
// GenerateDiagramSVG.
int SvgNodeHeight(const TQBTable &node)
{
    switch (node.Kind) {
    case nkSubquery: return 120;
    case nkNote: return 80;
    case nkProcedure: return 90;
    default: return 64 + 26 * int(node.Fields.size());
    }
}

// Document order is paint order in SVG: relations are written before nodes, so boxes cover the
// lines that pass behind them. The returned reference is the caller's own `out`, to which the text
// is appended without clearing it first.
QString &GenerateDiagramSVG(const TQBModel &model, const TQBSvgColors &c, int margin, QString &out)
{
    const TQBBounds b = DiagramBounds(model);
    const int w = b.Right - b.Left + 2 * margin;
    const int h = b.Bottom - b.Top + 2 * margin;
    // Moves a node from diagram to picture coordinates, so that a node at b.Left lands at x =
    // margin. With b.Left = 100, b.Right = 500 and a margin of 40, the picture is 480 wide and
    // that node is drawn at 40. Diagram positions may therefore be negative.
    auto box = [&](const TQBTable &n) {
        return TBox{n.X + margin - b.Left, n.Y + margin - b.Top, n.Width, SvgNodeHeight(n)};
    };
    const QString bg = ColorToHex(c.Bg), muted = ColorToHex(c.Muted), header = ColorToHex(c.Header);

    out += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + N(w) + QStringLiteral("\" height=\"") + N(h)
           + QStringLiteral("\" style=\"background:") + bg + QStringLiteral(";font-family:Consolas,monospace\">\n");
    // The arrowhead is defined once and takes the relation colour; the paths refer to it by the id
    // "arr", so the two names must change together.
    out += QStringLiteral("<defs><marker id=\"arr\" markerWidth=\"8\" markerHeight=\"8\" refX=\"6\" refY=\"3\" orient=\"auto\">"
                          "<path d=\"M0,0 L0,6 L8,3 z\" fill=\"")
           + ColorToHex(c.Relation) + QStringLiteral("\"/></marker></defs>\n");

    for (const auto &r : model.Relations) {
        const TQBTable *from = model.FindTable(r->FromTable);
        const TQBTable *to = model.FindTable(r->ToTable);
        // Field indexes are checked against the current field lists because they place the line's
        // ends; a relation that fails is left out of the picture, label included.
        if (!from || !to || r->FromField < 0 || r->FromField >= int(from->Fields.size()) || r->ToField < 0
            || r->ToField >= int(to->Fields.size()))
            continue;
        const TBox fb = box(*from), tb = box(*to);
        // A line leaves the right edge of the source and enters the left edge of the target at the
        // middle of the field's row: 34 header + 22 strip + 13 half row = 69. Field index 2 is at
        // 69 + 52 = 121 below the top of the box.
        const int x1 = fb.X + fb.W, y1 = fb.Y + 69 + 26 * r->FromField;
        const int x2 = tb.X, y2 = tb.Y + 69 + 26 * r->ToField;
        // Horizontal pull of the curve's two control points: half the distance, at most 80. A gap
        // of 100 gives 50 and a gap of 400 gives 80. The absolute value keeps the pull outward
        // when the target is left of the source.
        const int cd = std::min(std::abs(x2 - x1) / 2, 80);
        // Each arg() call fills the lowest marker still open, so the order of the calls has to
        // follow %1 to %9.
        out += QStringLiteral("<path d=\"M%1,%2 C%3,%4 %5,%6 %7,%8\" fill=\"none\" stroke=\"%9\" stroke-width=\"1.5\" "
                              "marker-end=\"url(#arr)\"/>\n")
                   .arg(x1).arg(y1).arg(x1 + cd).arg(y1).arg(x2 - cd).arg(y2).arg(x2).arg(y2)
                   .arg(ColorToHex(c.Relation));
        // The label is centred on the midpoint of the two ends, 5 above it so that the text does
        // not sit on the line.
        out += QStringLiteral("<text x=\"") + N((x1 + x2) / 2) + QStringLiteral("\" y=\"") + N((y1 + y2) / 2 - 5)
               + QStringLiteral("\" text-anchor=\"middle\" font-size=\"9\" fill=\"") + muted + QStringLiteral("\">")
               + JoinTypeName(r->JoinType) + QStringLiteral("</text>\n");
    }

    for (const auto &n : model.Nodes) {
        const TBox x = box(*n);
        // The attributes in `rest` go straight after a closing quote, so they must begin with a
        // space and be escaped already.
        auto rect = [&](int rx, int ry, int rw, int rh, const QString &rest) {
            out += QStringLiteral("<rect x=\"") + N(rx) + QStringLiteral("\" y=\"") + N(ry) + QStringLiteral("\" width=\"") + N(rw)
                   + QStringLiteral("\" height=\"") + N(rh) + QStringLiteral("\"") + rest + QStringLiteral("/>\n");
        };
        auto line = [&](int x1, int y1, int x2, int y2, const QString &rest) {
            out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"1\"")
                       .arg(x1).arg(y1).arg(x2).arg(y2).arg(muted)
                   + rest + QStringLiteral("/>\n");
        };
        // The shadow is the same box shifted by 3 and comes first, so the node's own box covers
        // all but its right and lower rim.
        rect(x.X + 3, x.Y + 3, x.W, x.H, QStringLiteral(" rx=\"6\" fill=\"rgba(0,0,0,0.35)\""));
        rect(x.X, x.Y, x.W, x.H,
             QStringLiteral(" rx=\"6\" fill=\"") + ColorToHex(c.Node) + QStringLiteral("\" stroke=\"") + muted
                 + QStringLiteral("\" stroke-width=\"1\""));
        rect(x.X, x.Y, x.W, 34, QStringLiteral(" rx=\"6\" fill=\"") + header + QStringLiteral("\""));
        // The header's rounded rectangle would also round its lower corners. This plain strip from
        // 26 to 34 squares them off where the header meets the next band.
        out += QStringLiteral("<rect x=\"") + N(x.X) + QStringLiteral("\" y=\"") + N(x.Y + 26) + QStringLiteral("\" width=\"")
               + N(x.W) + QStringLiteral("\" height=\"8\" fill=\"") + header + QStringLiteral("\"/>\n");
        // This band runs from 34 to 56, which is where the field rows start. Changing its height
        // means changing the 56 of the rows, the 69 of the relation ends and the 64 in
        // SvgNodeHeight.
        rect(x.X, x.Y + 34, x.W, 22, QStringLiteral(" fill=\"#201818\""));
        out += QStringLiteral("<text x=\"") + N(x.X + 4) + QStringLiteral("\" y=\"") + N(x.Y + 49)
               + QStringLiteral("\" font-size=\"8\" fill=\"") + muted + QStringLiteral("\">&#128269;</text>\n");
        line(x.X, x.Y + 56, x.X + x.W, x.Y + 56, QString());
        // Name and alias are escaped one by one before they are joined, since the title goes into
        // the document as it is.
        QString title = EscapeXML(n->Name);
        if (!n->Alias.isEmpty())
            title += QStringLiteral(" (") + EscapeXML(n->Alias) + QLatin1Char(')');
        out += QStringLiteral("<text x=\"") + N(x.X + 8) + QStringLiteral("\" y=\"") + N(x.Y + 22)
               + QStringLiteral("\" font-size=\"11\" font-weight=\"bold\" fill=\"") + ColorToHex(c.Accent) + QStringLiteral("\">")
               + title + QStringLiteral("</text>\n");
        line(x.X, x.Y + 34, x.X + x.W, x.Y + 34, QString());

        for (size_t i = 0; i < n->Fields.size(); ++i) {
            const TQBField &f = n->Fields[i];
            const int r = x.Y + 56 + 26 * int(i);
            // The first row needs no separator: the line at 56 already closes the band above it.
            if (i > 0)
                line(x.X, r, x.X + x.W, r, QStringLiteral(" stroke-opacity=\"0.4\""));
            // Left edge of the field name, moved right by the badges before it. Without badges it
            // is 6, after a key badge 28 (6 + 18 + a gap of 4), and an aggregate badge adds 26 (22
            // + 4), so a field with both has its name at 54.
            int t = x.X + 6;
            auto badge = [&](int bx, int width, const QString &fill, const QString &label) {
                out += QStringLiteral("<rect x=\"") + N(bx) + QStringLiteral("\" y=\"") + N(r + 7) + QStringLiteral("\" width=\"")
                       + N(width) + QStringLiteral("\" height=\"12\" rx=\"3\" fill=\"") + fill + QStringLiteral("\"/><text x=\"")
                       + N(bx + width / 2) + QStringLiteral("\" y=\"") + N(r + 16)
                       + QStringLiteral("\" font-size=\"8\" font-weight=\"bold\" fill=\"white\" text-anchor=\"middle\">") + label
                       + QStringLiteral("</text>\n");
            };
            // A field that is both primary and foreign key shows one badge, PK.
            if (f.PrimaryKey || f.ForeignKey) {
                badge(x.X + 6, 18, ColorToHex(f.PrimaryKey ? c.PK : c.FK), f.PrimaryKey ? QStringLiteral("PK") : QStringLiteral("FK"));
                t = x.X + 28;
            }
            if (f.Aggregate != agNone) {
                badge(t, 22, QStringLiteral("#285020"), AggregateBadge(f.Aggregate));
                t += 26;
            }
            out += QStringLiteral("<text x=\"") + N(t) + QStringLiteral("\" y=\"") + N(r + 17) + QStringLiteral("\" font-size=\"10\" fill=\"")
                   + (f.Selected ? QStringLiteral("#E6EDF3") : muted) + QStringLiteral("\">") + EscapeXML(f.Name)
                   + QStringLiteral("</text>\n");
            // Anchored at its end, 6 inside the right edge, so types of different length line up
            // on the right without measuring text.
            out += QStringLiteral("<text x=\"") + N(x.X + x.W - 6) + QStringLiteral("\" y=\"") + N(r + 17)
                   + QStringLiteral("\" font-size=\"9\" fill=\"") + muted + QStringLiteral("\" text-anchor=\"end\">")
                   + EscapeXML(f.Type) + QStringLiteral("</text>\n");
        }
    }
    out += QStringLiteral("</svg>\n");
    return out;
}

// Expects escaped SQL, because the spans it adds are real markup. The comparison is case-sensitive
// and phrases need exactly one space between their words, so "order by" stays plain. Text outside
// the spans is copied unchanged.
QString MarkSqlKeywords(const QString &escapedSql)
{
    static const char *const keywords[] = {"SELECT", "WITH", "RECURSIVE", "FROM", "WHERE", "AND", "OR", "INNER JOIN",
                                           "LEFT JOIN", "RIGHT JOIN", "FULL JOIN", "ON", "GROUP BY", "HAVING", "ORDER BY",
                                           "ASC", "DESC", "DISTINCT", "TOP", "LIMIT", "FETCH FIRST", "ROWS ONLY", "COUNT",
                                           "SUM", "AVG", "MIN", "MAX", "AS"};
    // Whole words only, in one pass: a keyword inside a longer word or inside a marked
    // phrase stays as it is, so ORDER BY is marked whole and ASC keeps its AS.
    QString out;
    const int n = int(escapedSql.size());
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    int i = 0;
    while (i < n) {
        // Looks back in the input, not in `out`, so the spans already written do not affect the
        // test.
        const bool atWordStart = i == 0 || !isWordChar(escapedSql[i - 1]);
        int best = 0;
        if (atWordStart)
            for (const char *k : keywords) {
                const QLatin1String kw(k);
                const int len = int(kw.size());
                // The longest keyword wins whatever the order of the list. The character after it
                // must not belong to a word: DESC is refused in "DESCR", and so is any keyword
                // followed by an underscore.
                if (len > best && i + len <= n && QStringView(escapedSql).mid(i, len) == kw
                    && (i + len == n || !isWordChar(escapedSql[i + len])))
                    best = len;
            }
        if (best > 0) {
            out += QStringLiteral("<span class=\"kw\">") + escapedSql.mid(i, best) + QStringLiteral("</span>");
            // Jumps over the whole phrase. The other branch moves on by one character, so the loop
            // ends for any text.
            i += best;
        } else {
            out += escapedSql[i++];
        }
    }
    return out;
}

QString BuildDiagramHTML(const QString &svg, const QString &sql)
{
    // Escaping has to come before MarkSqlKeywords; done afterwards it would turn the spans into
    // visible text. Double quotes can stay because the SQL ends up as element content, not in an
    // attribute. `svg` is inserted as markup, unescaped.
    QString esc = sql;
    esc.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    esc.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    esc.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    const QString style = QStringLiteral(
        "*{box-sizing:border-box;margin:0;padding:0}"
        "body{background:#0d1117;color:#e6edf3;font-family:Consolas,monospace;display:flex;flex-direction:column;min-height:100vh}"
        "header{padding:14px 24px;background:#161b22;border-bottom:1px solid #30363d;font-size:15px;font-weight:700;color:#ff6a58;letter-spacing:1px}"
        ".main{display:flex;flex:1;overflow:hidden}"
        ".diagram-wrap{flex:1;overflow:auto;padding:20px;background:#0d1117}"
        ".diagram-wrap svg{max-width:100%;height:auto;border:1px solid #30363d;border-radius:6px}"
        ".sql-panel{width:380px;background:#161b22;border-left:1px solid #30363d;display:flex;flex-direction:column}"
        ".sql-panel h2{padding:10px 14px;font-size:11px;color:#3fb950;font-weight:700;letter-spacing:1px;border-bottom:1px solid #30363d}"
        "pre{flex:1;overflow:auto;padding:14px;font-size:12px;line-height:1.7;color:#e6edf3;white-space:pre-wrap}"
        ".kw{color:#ff7b72;font-weight:600}"
        "footer{padding:6px 16px;font-size:10px;color:#7d8590;border-top:1px solid #30363d;text-align:center}");
    return QStringLiteral("<!DOCTYPE html><html lang=\"it\"><head><meta charset=\"UTF-8\"><title>Ostrivel</title><style>") + style
           + QStringLiteral("</style></head><body><header>&#x1F537; Ostrivel &mdash; Diagramma esportato</header>"
                            "<div class=\"main\"><div class=\"diagram-wrap\">")
           + svg + QStringLiteral("</div><div class=\"sql-panel\"><h2>SQL GENERATO</h2><pre id=\"sqlcode\">") + MarkSqlKeywords(esc)
           + QStringLiteral("</pre></div></div><footer>Generato da TOstrivel v3</footer></body></html>");
}

// The time comes in as a parameter, so the same arguments give the same document. Two spaces
// before a line break are Markdown's hard break, which puts the date on its own line.
QString BuildMarkdownDoc(const TQBModel &model, TSQLDialect dialect, const QString &sql, const QDateTime &when)
{
    const QChar bq(u'`');
    QString s;
    s += QStringLiteral("# Database Schema\n\n");
    s += QStringLiteral("Generated by **TOstrivel v6.5**  \n") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
         + QStringLiteral("\n\n");
    s += QStringLiteral("Dialect: **") + DialectDisplayName(dialect) + QStringLiteral("**\n\n");
    s += QStringLiteral("---\n\n");
    // Only plain tables get a section; sub-queries, notes and procedures are passed over.
    for (const auto &n : model.Nodes) {
        if (n->Kind != nkTable)
            continue;
        s += QStringLiteral("## ") + n->Name + QStringLiteral("\n\n");
        if (!n->Comment.isEmpty())
            s += QStringLiteral("> ") + n->Comment + QStringLiteral("\n\n");
        s += QStringLiteral("| Field | Type | Key | Comment |\n|-------|------|-----|----------|\n");
        // A bar ends a cell even inside code spans, and a line break ends the row.
        auto cell = [](QString text) {
            // "a|b" becomes "a\|b". The pair \r\n is replaced before the single \n, otherwise a
            // carriage return would stay behind in the cell.
            text.replace(QLatin1Char('|'), QLatin1String("\\|"));
            text.replace(QLatin1String("\r\n"), QLatin1String(" "));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            return text;
        };
        for (const TQBField &f : n->Fields) {
            const QString key = f.PrimaryKey ? QStringLiteral("?? PK") : f.ForeignKey ? QStringLiteral("?? FK") : QString();
            const QString comment = f.Comment.isEmpty() ? QStringLiteral("\u2014") : cell(f.Comment);
            s += QStringLiteral("| ") + bq + cell(f.Name) + bq + QStringLiteral(" | ") + bq + cell(f.Type) + bq
                 + QStringLiteral(" | ") + key + QStringLiteral(" | ") + comment + QStringLiteral(" |\n");
        }
        s += QLatin1Char('\n');
        bool heading = false;
        // A relation is listed under its source table only. The match is by name, not by node, so
        // nodes sharing a name show the same relations.
        for (const auto &r : model.Relations) {
            if (r->SetOperation != soNone)
                continue;
            const TQBTable *from = model.FindTable(r->FromTable);
            const TQBTable *to = model.FindTable(r->ToTable);
            if (!from || !to || from->Name != n->Name)
                continue;
            // Written on the first matching relation, so that a table without any gets no heading.
            if (!heading) {
                s += QStringLiteral("**Relations:**\n\n");
                heading = true;
            }
            if (r->FromField < 0 || r->FromField >= int(from->Fields.size()) || r->ToField < 0
                || r->ToField >= int(to->Fields.size()))
                continue;
            s += QStringLiteral("- ") + bq + from->Fields[size_t(r->FromField)].Name + bq + QStringLiteral(" ? **") + to->Name
                 + QStringLiteral("**") + bq + QLatin1Char('.') + to->Fields[size_t(r->ToField)].Name + bq + QStringLiteral(" (")
                 + JoinTypeName(r->JoinType) + QStringLiteral(")\n");
        }
        if (heading)
            s += QLatin1Char('\n');
        s += QStringLiteral("---\n\n");
    }
    s += QStringLiteral("## Generated SQL\n\n```sql\n") + sql + QStringLiteral("\n```\n");
    return s;
}

// Walks the plain tables in node order, each table's own comment before those of its columns.
// Empty comments produce no statement.
QString GenerateCommentScript(const TQBModel &model, TSQLDialect dialect)
{
    QString s = QStringLiteral("-- COMMENT ON statements\n-- Generated by TOstrivel v6.4\n\n");
    // Length of the fixed heading. It later tells whether any statement was added, and where the
    // statements begin.
    const int before = int(s.size());
    for (const auto &n : model.Nodes) {
        if (n->Kind != nkTable)
            continue;
        const TDDLTable table = DiagramTableModel(*n, dialect);
        if (!n->Comment.isEmpty())
            s += TableCommentDDL(table, n->Comment, dialect) + QLatin1Char('\n');
        // Column i of the DDL table is taken as field i of the node, so DiagramTableModel must
        // keep the field order. The second bound keeps the index inside the columns if there are
        // fewer of them.
        for (size_t i = 0; i < n->Fields.size() && i < table.Columns.size(); ++i) {
            if (n->Fields[i].Comment.isEmpty())
                continue;
            // The comment is set on a copy, since `table` is const; ColumnCommentDDL is given the
            // copy with the field's text in it.
            TDDLColumn column = table.Columns[i];
            column.Comment = n->Fields[i].Comment;
            s += ColumnCommentDDL(table, column, dialect) + QLatin1Char('\n');
        }
    }
    if (s.size() == before) {
        s += QStringLiteral("-- No comments defined. Right-click a field or table header to add a comment.\n");
    } else if (dialect == sdSQLite) {
        // SQLite keeps no comments: the statements are shown, not offered to run.
        QStringList lines = s.mid(before).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &l : lines) {
            l.chop(1);
            l.prepend(QStringLiteral("-- "));
        }
        // Rebuilds the script from the untouched heading, a note and the commented lines. Empty
        // parts were dropped in the split, so the final line break leaves no lone "-- " line.
        s = s.left(before) + QStringLiteral("-- SQLite keeps no table or column comments: the statements below are for reference only\n")
            + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return s;
}

} // namespace qv
