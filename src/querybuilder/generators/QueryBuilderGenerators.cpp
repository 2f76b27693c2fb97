// The builder's statement generators, diagram documents, exports and snippets: the
// control's methods over the headless generators of this folder.
#include "querybuilder/QueryBuilder.h"

#include "i18n/LanguageManager.h"
#include "querybuilder/canvas/QBCanvas.h"
#include "querybuilder/documents/QBTextFile.h"
#include "querybuilder/generators/QBLineFile.h"
#include "querybuilder/generators/QBDiagramDDL.h"
#include "querybuilder/generators/QBDiagramDocs.h"
#include "querybuilder/generators/QBSnippets.h"
#include "querybuilder/generators/QBStatements.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace qv {

namespace {

// The generator keeps a reference to the control's model and the selected node's pointer, so a
// fresh one is made for each call and used up in the same expression. That way a changed selection
// or dialect is always picked up.
TQBStatementGenerator Statements(const TOstrivel &b)
{
    return TQBStatementGenerator(b.Model, b.Dialect(), b.SelectedNode);
}

} // namespace

QString TOstrivel::GenerateInsert(int tableId) const { return Statements(*this).GenerateInsert(tableId); }
QString TOstrivel::GenerateUpdate(int tableId) const { return Statements(*this).GenerateUpdate(tableId); }
QString TOstrivel::GenerateDelete(int tableId) const { return Statements(*this).GenerateDelete(tableId); }
QString TOstrivel::GenerateUpsert(int targetId, int sourceId) const
{
    return Statements(*this).GenerateUpsert(targetId, sourceId);
}
QString TOstrivel::GenerateMultiRowInsert(int tableId, int rows) const
{
    return Statements(*this).GenerateMultiRowInsert(tableId, rows);
}
QString TOstrivel::GenerateCreateTempTable(int tableId) const { return Statements(*this).GenerateCreateTempTable(tableId); }
QString TOstrivel::GenerateTruncate(int tableId) const { return Statements(*this).GenerateTruncate(tableId); }

QString TOstrivel::GenerateCreateView(int tableId)
{
    // The callback captures `this` and is used during this call alone. GenerateSQL() runs before
    // the generator does, even when a subquery node ends up giving the body.
    auto ask = [this](const QString &caption, const QString &prompt, QString &value) {
        return AskInput(caption, prompt, value);
    };
    return Statements(*this).GenerateCreateView(tableId, GenerateSQL(), ask,
                                                Tr(QStringLiteral("qb.u_view_name")));
}

QString TOstrivel::GeneratePivot(int tableId)
{
    return Statements(*this).GeneratePivot(
        tableId, [this](const QString &caption, const QString &prompt, QString &value) { return AskInput(caption, prompt, value); });
}

QString TOstrivel::GenerateUnpivot(int tableId)
{
    return Statements(*this).GenerateUnpivot(
        tableId, [this](const QString &caption, const QString &prompt, QString &value) { return AskInput(caption, prompt, value); });
}

QString TOstrivel::GenerateDDL(bool includeForeignKeys, bool includeIndexes) const
{
    return GenerateDiagramDDL(Model, FDialect, includeForeignKeys, includeIndexes);
}

// The qv:: is needed: inside the class the plain name finds this method, which hides the free
// function of the same name.
QString TOstrivel::GenerateCommentScript() const { return qv::GenerateCommentScript(Model, FDialect); }

// Returns a reference rather than a copy, so callers in this class can ignore it and read `out`.
QString &TOstrivel::GenerateSVG(int margin, QString &out) const
{
    TQBSvgColors c;
    c.Bg = FColorBg;
    c.Accent = FColorAccent;
    c.Header = PanelColor;
    c.Node = NodeColor;
    c.Muted = BorderColor;
    c.PK = PKColor;
    c.FK = FKColor;
    c.Relation = RelationColor;
    return GenerateDiagramSVG(Model, c, margin, out);
}

// Draws at a fixed scale of 2 with a margin of 40 diagram units on each side. Bounds of 500 by 300
// give (500 + 80) * 2 = 1160 by 760 pixels. A size passed in changes the picture's area, not the
// scale, so a small one cuts the diagram off. Without a canvas just the background and grid are
// drawn.
QImage TOstrivel::RenderDiagramImage(int width, int height)
{
    if (Model.Nodes.empty())
        return QImage();
    const TQBBounds b = DiagramBounds();
    if (width <= 0)
        width = (b.Right - b.Left + 80) * 2;
    if (height <= 0)
        height = (b.Bottom - b.Top + 80) * 2;
    width = std::max(width, 2);
    height = std::max(height, 2);
    // Moves the diagram's left edge to the margin: with Left at -100 the origin lies at (40 + 100)
    // * 2 = 280 pixels.
    const int px = (40 - b.Left) * 2;
    const int py = (40 - b.Top) * 2;
    QImage img(width, height, QImage::Format_RGB32);
    // A size that cannot be allocated gives a null image, which ExportPNG reports as an error;
    // painting must not start on it.
    if (img.isNull())
        return img;
    img.fill(TColorToQColor(FColorBg));
    QPainter p(&img);
    p.setPen(QPen(TColorToQColor(GridColor), 1));
    // In C++ the remainder of a negative number is negative, hence the added 40: px = -50 gives
    // -10, then 30, which is the first grid line inside the picture.
    for (int x = ((px % 40) + 40) % 40; x < width; x += 40)
        p.drawLine(x, 0, x, height - 1);
    for (int y = ((py % 40) + 40) % 40; y < height; y += 40)
        p.drawLine(0, y, width - 1, y);
    // The painters add the strip height above the diagram to every y.
    if (Canvas)
        Canvas->PaintDiagramTo(p, px, py - DiagramTopOffset(), 2.0);
    return img;
}

bool TOstrivel::ExportPNG(const QString &path, int width, int height, QString *error)
{
    // An empty diagram counts as success and writes no file. Checking it first also means that a
    // null image below can be blamed on the size.
    if (Model.Nodes.empty())
        return true;
    const QImage img = RenderDiagramImage(width, height);
    if (img.isNull()) {
        if (error)
            *error = QStringLiteral("The picture is too large to be drawn.");
        return false;
    }
    // The picture is encoded in memory first, so a failed encoding never touches the target file.
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // 24-bit RGB without alpha, as picture viewers and documents expect of an export.
    if (!img.convertToFormat(QImage::Format_RGB888).save(&buf, "PNG")) {
        if (error)
            *error = QStringLiteral("The picture could not be encoded.");
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

bool TOstrivel::ExportSVG(const QString &path, QString *error)
{
    // There is no check for an empty model, so unlike ExportPNG this goes on to write a file.
    QString svg;
    GenerateSVG(30, svg);
    return WriteCrLfTextFile(path, svg, error);
}

bool TOstrivel::ExportHTML(const QString &path, QString *error)
{
    QString svg;
    GenerateSVG(30, svg);
    return WriteCrLfTextFile(path, BuildDiagramHTML(svg, GenerateSQL()), error);
}

bool TOstrivel::ExportMarkdown(const QString &path, QString *error)
{
    return WriteCrLfTextFile(path, BuildMarkdownDoc(Model, FDialect, GenerateSQL(), QDateTime::currentDateTime()), error);
}

// ---- snippets ----

int TOstrivel::AddSnippet(const QString &title, const QString &sql, const QString &category, const QString &tags)
{
    const int id = AddSnippetRecord(Snippets, NextSnippetId, title, sql, category, tags);
    PushSnippetsToEditor();
    return id;
}

void TOstrivel::DeleteSnippet(int id)
{
    // The result is ignored: for an unknown id the list stays the same and the editor is simply
    // given it again.
    DeleteSnippetRecord(Snippets, id);
    PushSnippetsToEditor();
}

void TOstrivel::PushSnippetsToEditor()
{
    // The snippets themselves stay in the list, so an editor that does not exist yet loses nothing
    // but this update.
    if (!SQLEditor)
        return;
    std::vector<std::pair<QString, QString>> pairs;
    pairs.reserve(Snippets.size());
    for (const TQBSnippet &s : Snippets)
        pairs.emplace_back(s.Title, s.SQL);
    SQLEditor->SetSnippets(pairs);
}

bool TOstrivel::SaveSnippetsFile(const QString &path, QString *error)
{
    // An empty path means the file used last. If there is none either, nothing is written and the
    // call still succeeds.
    const QString p = path.isEmpty() ? SnippetsFile : path;
    if (p.isEmpty())
        return true;
    // Remembered before the write, so the path stays in force even when writing fails.
    SnippetsFile = p;
    return WriteCrLfTextFile(p, WriteSnippetsText(Snippets), error);
}

bool TOstrivel::LoadSnippetsFile(const QString &path, QString *error)
{
    const QString p = path.isEmpty() ? SnippetsFile : path;
    // A missing path or file returns false without setting `error`, unlike a file that cannot be
    // read or parsed.
    if (p.isEmpty() || !QFileInfo(p).isFile())
        return false;
    SnippetsFile = p;
    QString text;
    if (!ReadBuilderTextFile(p, text, error))
        return false;
    if (!ReadSnippetsText(text, Snippets, NextSnippetId, error))
        return false;
    PushSnippetsToEditor();
    return true;
}

// ---- find and rename ----

int TOstrivel::RenameEverywhere(const QString &search, const QString &newName, bool renameTables, bool renameInWhere)
{
    // Names must match in full and in case. Field names are changed in every node regardless of
    // the flags, and the result adds up fields, tables and conditions.
    int count = 0;
    for (auto &n : Model.Nodes)
        for (TQBField &f : n->Fields)
            if (f.Name == search) {
                f.Name = newName;
                ++count;
            }
    // Changes the node's name but not its alias.
    if (renameTables)
        for (auto &n : Model.Nodes)
            if (n->Name == search) {
                n->Name = newName;
                ++count;
            }
    // Groups are skipped, and a condition matches when its whole field text equals `search`, so a
    // text with a table name in front is left alone.
    if (renameInWhere)
        for (auto &w : Model.WhereNodes)
            if (!w->IsGroup && w->Field == search) {
                w->Field = newName;
                ++count;
            }
    return count;
}

} // namespace qv
