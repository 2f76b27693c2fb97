// Two read-only commands of the explorer's context menu: calling a stored
// procedure or function with typed values, and listing the objects that
// depend on a table, view or procedure. Their catalogue reads run on a
// worker's own connection.
#include "explorer/ExplorerTree.h"

#include "explorer/objects/DDLBuilders.h"
#include "platform/SQLDialectInfo.h"
#include "explorer/SchemaReader.h"
#include "i18n/LanguageManager.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using K = TExplorerNodeKind;

// Gives the "#rrggbb" text that a style sheet takes.
QString Css(TColor c)
{
    return TColorToQColor(c).name();
}

// The style hint makes Qt fall back to another fixed-pitch font where the named one is not
// installed.
QFont CodeFont(int size)
{
    QFont f(QStringLiteral("Cascadia Code"), size);
    f.setStyleHint(QFont::Monospace);
    return f;
}

// Reads a catalogue statement off the UI thread; rows of three texts at most.
TMetaRows ReadCatalog(QWidget *busy, const TDBConnection &conn, const QString &sql)
{
    TMetaRows rows;
    QString error;
    // There are two ways to fail. A query that ran and failed reports through the rows it returns;
    // a worker that couldn't do the read at all leaves rows untouched, so its error is copied in
    // here. Callers then need to test only rows.Ok. The lambda writes to locals by reference, so
    // the call has to be over before this function goes on.
    if (!RunCatalogReadOffThread(busy, conn, [&](const TDBConnection &c) { rows = RunCatalogQuery(c.Database(), sql); }, &error)) {
        rows.Ok = false;
        rows.Error = error;
    }
    return rows;
}

// A column the row doesn't have and a NULL both give an empty string. The row number is not
// checked, so callers keep it below Count().
QString CellText(const TMetaRows &rows, int r, int c)
{
    if (c >= int(rows.Rows[r].size()))
        return QString();
    const QVariant &v = rows.Rows[r][c];
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

// Reads the parameters, asks for one value each, builds the call and runs it in a new editor tab.
// The connection is checked first because the parameter read needs it.
void TPalvenor::OnMenuExecProcedure()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || rec->Kind != K::nkProcedure)
        return;
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    const TListedRoutine routine = TListedRoutine::FromExtra(rec->Extra);
    // Extra holds more than a schema for a routine, so it is parsed, and the parsed parts give the
    // qualified name and tell a function from a procedure.
    const TDdlName procedure = routine.Routine(rec->Name);
    const QString name = routine.Schema.isEmpty() ? rec->Name : routine.Schema + QLatin1Char('.') + rec->Name;
    const TSQLDialect dialect = ActiveDialect();
    const TMetaRows rows = ReadCatalog(this, *conn, ProcedureParamsSQL(procedure, dialect, routine));
    QStringList names, types;
    // Testing rows.Ok in the loop lets a failed read pass as "no parameters". The dialog still
    // opens, shows the error in place of the fields, and the call can be run without arguments.
    for (int r = 0; rows.Ok && r < rows.Count(); ++r) {
        names << CellText(rows, r, 0);
        types << CellText(rows, r, 1);
    }

    QDialog d(this);
    d.setWindowTitle(Tr(QStringLiteral("tree.w_exec_title")) + name);
    d.setObjectName(QStringLiteral("dlgExecProc"));
    d.setStyleSheet(QStringLiteral("QDialog#dlgExecProc { background-color: %1; }").arg(Css(0x0D1117)));
    auto *main = new QVBoxLayout(&d);
    auto *form = new QFormLayout;
    main->addLayout(form);
    std::vector<QLineEdit *> edits;
    // One label and one field per parameter, in catalogue order, so that edits[i], names[i] and
    // types[i] belong together. A parameter p_id of type INTEGER is labelled "p_id (INTEGER)";
    // without a type only the name is shown.
    for (int i = 0; i < names.size(); ++i) {
        auto *l = new QLabel(names[i] + (types[i].isEmpty() ? QString() : QStringLiteral(" (") + types[i] + QLatin1Char(')')), &d);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x8090A0)));
        auto *e = new QLineEdit(&d);
        e->setObjectName(QStringLiteral("edtParam%1").arg(i));
        e->setFont(CodeFont(9));
        e->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; color: %2; }").arg(Css(0x161B22), Css(0xC9D1D9)));
        // Room for about 30 characters in the field's own font, which is why the font is set
        // first.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
        form->addRow(l, e);
        edits.push_back(e);
    }
    if (names.isEmpty()) {
        // Say why there is nothing to fill in: none found, or the catalogue could not be read.
        auto *l = new QLabel(rows.Ok ? Tr(QStringLiteral("tree.w_no_in_params")) : Tr(QStringLiteral("tree.w_no_in_params_err")) + rows.Error, &d);
        l->setObjectName(QStringLiteral("lblNoParams"));
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x8090A0)));
        main->addWidget(l);
    }
    auto *box = new QDialogButtonBox(&d);
    QPushButton *run = box->addButton(Tr(QStringLiteral("ed.w_execute")), QDialogButtonBox::AcceptRole);
    run->setObjectName(QStringLiteral("btnExecute"));
    run->setDefault(true);
    box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    main->addWidget(box);
    // The fields are children of the dialog, which lives until this method returns, so they can
    // still be read after exec().
    if (d.exec() != QDialog::Accepted)
        return;

    QStringList args;
    // The type decides with the dialect how the typed text is written into the SQL. The pieces are
    // joined by a bare comma: 7 and 'x' become 7,'x'.
    for (int i = 0; i < int(edits.size()); ++i)
        args << ProcedureArgument(edits[i]->text(), types[i], dialect);
    const QString sql = ExecProcedureSQL(procedure, args.join(QLatin1Char(',')), dialect, routine.IsFunction);
    // Without an editor the call is not run; the user only gets to see its text.
    if (!Editor) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_sql_editor")) + sql);
        return;
    }
    const TConnectionSlot *slot = ActiveSlot();
    // The tab gets its connection before the sync resumes, and RunActiveTab comes last so that the
    // call finds that connection set.
    Editor->SetSuspendBuilderTabSync(true);
    const int tab = Editor->AddTab(name, sql, slot ? slot->GroupId : -1);
    if (tab >= 0)
        Editor->SetTabConnection(tab, conn);
    Editor->SetSuspendBuilderTabSync(false);
    Editor->RunActiveTab();
}

void TPalvenor::OnMenuShowDependencies()
{
    const TExplorerNodeData *rec = NodeData(ContextNode);
    if (!rec || (rec->Kind != K::nkTable && rec->Kind != K::nkView && rec->Kind != K::nkProcedure))
        return;
    TDBConnection *conn = ActiveConnection();
    if (!conn || !conn->Connected()) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_connection")));
        return;
    }
    const TSQLDialect dialect = ActiveDialect();
    const bool routine = rec->Kind == K::nkProcedure;
    // A routine's Extra has to be parsed to get at the schema; for a table or view it is the
    // schema itself.
    const QString schema = routine ? TListedRoutine::FromExtra(rec->Extra).Schema : rec->Extra;
    const QString shown = schema.isEmpty() ? rec->Name : schema + QLatin1Char('.') + rec->Name;
    // A routine is searched by its own name; a table or view only in its own schema.
    const QString sql = DependenciesSQL(rec->Name, dialect, routine ? QString() : schema);
    // An empty statement is the builder's sign that it has no dependency query for this dialect.
    if (sql.isEmpty()) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("deps.unsupported")));
        return;
    }
    const TMetaRows rows = ReadCatalog(this, *conn, sql);
    // A failed read ends the command here, so the dialog's empty list always means that none were
    // found. The message quotes at most the first 300 characters of the SQL.
    if (!rows.Ok) {
        ShowError(this, Tr(QStringLiteral("app.name")),
                  Tr(QStringLiteral("deps.query_failed")) + rows.Error + QStringLiteral("\n\nSQL:\n") + sql.left(300));
        return;
    }

    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgDependencies"));
    d.setWindowTitle(Fmt(Tr(QStringLiteral("deps.title")), shown, rows.Count()));
    d.setStyleSheet(QStringLiteral("QDialog#dlgDependencies { background-color: %1; }").arg(Css(0x0D1117)));
    auto *main = new QVBoxLayout(&d);
    auto *header = new QLabel(Fmt(Tr(QStringLiteral("deps.header")), shown, DialectDisplayNames.value(dialect)), &d);
    header->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x8090A0)));
    main->addWidget(header);
    // With no rows a label takes the grid's place, and the stretch keeps it at the top of the
    // dialog.
    if (rows.Count() == 0) {
        auto *none = new QLabel(Tr(QStringLiteral("deps.no_deps")), &d);
        none->setObjectName(QStringLiteral("lblNoDeps"));
        none->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x50C050)));
        main->addWidget(none);
        main->addStretch();
    } else {
        // The three columns are object, type and field. CellText turns missing or NULL cells into
        // empty ones, so each cell gets an item, which the table then owns.
        auto *grid = new QTableWidget(rows.Count(), 3, &d);
        grid->setObjectName(QStringLiteral("grdDependencies"));
        grid->setHorizontalHeaderLabels({Tr(QStringLiteral("deps.col_object")), Tr(QStringLiteral("deps.col_type")),
                                         Tr(QStringLiteral("deps.col_field"))});
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setStyleSheet(QStringLiteral("QTableWidget { background-color: %1; color: %2; } QHeaderView::section { background-color: %3; color: %2; }")
                                .arg(Css(0x161B22), Css(0xC9D1D9), Css(0x1A1E24)));
        for (int r = 0; r < rows.Count(); ++r)
            for (int c = 0; c < 3; ++c)
                grid->setItem(r, c, new QTableWidgetItem(CellText(rows, r, c)));
        grid->horizontalHeader()->setStretchLastSection(true);
        // Sized after the cells are filled, since the widths come from their contents.
        grid->resizeColumnsToContents();
        main->addWidget(grid, 1);
    }
    auto *caption = new QLabel(Tr(QStringLiteral("erd.catalog_query")), &d);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(Css(0x8090A0)));
    main->addWidget(caption);
    // The full query, not the shortened text of the error message, can be read and copied here.
    auto *memo = new QPlainTextEdit(sql, &d);
    memo->setObjectName(QStringLiteral("memQuery"));
    memo->setReadOnly(true);
    memo->setFont(CodeFont(8));
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: %2; }").arg(Css(0x161B22), Css(0xA0B8C0)));
    // Four lines of text plus 10 pixels for the frame: with a line spacing of 15 that makes 70.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 10);
    main->addWidget(memo);
    auto *box = new QDialogButtonBox(&d);
    QPushButton *close = box->addButton(Tr(QStringLiteral("btn.close")), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    main->addWidget(box);
    // expandedTo takes the larger value in each direction, so a hint of 400 by 500 becomes 560 by
    // 500.
    d.resize(d.sizeHint().expandedTo(QSize(560, 420)));
    d.exec();
}

} // namespace qv
