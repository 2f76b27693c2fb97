/*
 * Drives a dialog that compares the tables of two connected databases by tag and turns the
 * differences into a migration script. A compare reads both sides and prepares its results away
 * from the window's thread, then hands them to the members, the list and the script pane on the
 * window's thread. The complete script is kept apart from the pane, which may show just its
 * beginning; sending, saving and running work from the complete one. A run needs a finished
 * compare first, because the compare records the target connection, the statement count and the
 * dialect that count was made for. After a successful run the compare is started again.
 */
#include "compare/DBTagCompareDialog.h"

#include "compare/CompareRead.h"
#include "compare/SchemaScriptRun.h"
#include "editor/EditorText.h"
#include "editor/sql/DocumentAside.h"
#include "i18n/LanguageManager.h"
#include "platform/AtomicFile.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SQLDialectInfo.h"
#include "platform/SafeFormat.h"
#include "platform/OffThread.h"
#include "platform/ScriptSplit.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Gives the colour as "#rrggbb", the form a style sheet accepts.
QString Sheet(TColor c) { return TColorToQColor(c).name(); }

QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(Sheet(0x5898D8)));
    return l;
}

QLabel *FieldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color:%1;").arg(Sheet(0x808090)));
    return l;
}

QLineEdit *CreateTagEdit(const QString &hint, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setPlaceholderText(hint);
    return e;
}

// Missing, extra and different, each after its sign.
QString StatusText(int cls)
{
    // Both arrays are indexed by the class number, so cls must be 0, 1 or 2 and the two must stay
    // in the same order. There is no bounds check here.
    static const char *const signs[] = {"\u2795 ", "\u2796 ", "\u21C6 "};
    static const char *const keys[] = {"sc.status_added", "sc.status_removed", "sc.status_modified"};
    return QString::fromUtf8(signs[cls]) + Tr(QLatin1String(keys[cls]));
}

// The list's rows of the differences, and how many are missing, extra and different.
struct TDiffRows {
    // The items have no owner until FillDiffList adds them to the tree, which then deletes them.
    QList<QTreeWidgetItem *> Rows;
    int Counts[3] = {0, 0, 0};
};

// Builds the rows without touching the dialog, so OnCompareClick can call it inside the callback
// it passes to the off-thread read. Rows keep the order of the differences.
TDiffRows DiffRows(const std::vector<TDBTagDiff> &diffs)
{
    TDiffRows out;
    out.Rows.reserve(qsizetype(diffs.size()));
    for (const TDBTagDiff &d : diffs) {
        // The class number selects both the counter and the status text. Each difference adds to
        // one counter, so the three counters sum to the number of rows.
        const int cls = TagDiffClass(d.Kind);
        ++out.Counts[cls];
        QString detail = d.SourceDetail;
        // The arrow appears only when both details exist: "int" and "bigint" give "int → bigint",
        // while a lone target detail "bigint" is shown by itself.
        if (!d.TargetDetail.isEmpty())
            detail += (d.SourceDetail.isEmpty() ? QString() : QStringLiteral(" \u2192 ")) + d.TargetDetail;
        // The cells must follow the order of the header labels set in BuildUI. OnDiffSelectItem
        // also reads the target table from column 4, so moving that cell breaks the jump into the
        // script.
        out.Rows << new QTreeWidgetItem({TagDiffCaption(d.Kind), d.LogicalTable, d.ObjectName, d.SourceTable, d.TargetTable,
                                         StatusText(cls), detail});
    }
    return out;
}

} // namespace

namespace {

// The dialects the compare writes its script in, in the order of the dialect box.
constexpr TSQLDialect ScriptDialects[] = {sdStandard, sdFirebird, sdPostgreSQL, sdSQLServer, sdMySQL, sdSQLite};

} // namespace

// Inverse of ItemOfDialect. An index outside the list, such as the -1 of a combo box with no
// selection, gives the standard dialect; index 3 gives sdSQLServer.
TSQLDialect TDBTagCompareDialog::DialectOfItem(int item)
{
    return item >= 0 && item < int(std::size(ScriptDialects)) ? ScriptDialects[item] : sdStandard;
}

// Finds the position of the dialect in ScriptDialects: sdMySQL gives 4. A dialect that is not
// listed falls back to 0, the standard entry.
int TDBTagCompareDialog::ItemOfDialect(TSQLDialect dialect)
{
    const auto *at = std::find(std::begin(ScriptDialects), std::end(ScriptDialects), dialect);
    return at == std::end(ScriptDialects) ? 0 : int(at - std::begin(ScriptDialects));
}

// The connections and their names are kept as pointers, not copied, so both containers must
// outlive the dialog. Either may be null. They are read in parallel: entry i of the names belongs
// to entry i of the connections.
TDBTagCompareDialog::TDBTagCompareDialog(QWidget *owner, const std::vector<TDBConnection *> *connections,
                                         const QStringList *names, TSQLDialect dialect)
    : QDialog(owner), FConnections(connections), FConnectionNames(names), FDialect(dialect)
{
    setWindowTitle(Tr(QStringLiteral("tc.dialog_title")));
    setSizeGripEnabled(true);
    // The widgets must exist before the combo boxes are filled, since FillConnectionCombos uses
    // them without a null check.
    BuildUI();
    FillConnectionCombos();
}

void TDBTagCompareDialog::BuildUI()
{
    auto *root = new QVBoxLayout(this);

    // The two sides.
    auto *sides = new QGridLayout;
    // Lays out one side over three grid columns, starting at the given one. The widget pointers
    // come in by reference, so the same lambda fills the source members on the first call and the
    // target members on the second.
    auto addSide = [&](int column, const QString &heading, QComboBox *&conn, QLineEdit *&initial, QLineEdit *&final,
                       QLineEdit *&schema, const QString &initialHint, const QString &finalHint) {
        sides->addWidget(Heading(heading, this), 0, column, 1, 3);
        sides->addWidget(FieldLabel(Tr(QStringLiteral("tc.connection")), this), 1, column, 1, 3);
        conn = new QComboBox(this);
        sides->addWidget(conn, 2, column, 1, 3);
        sides->addWidget(FieldLabel(Tr(QStringLiteral("tc.tag_init")), this), 3, column);
        sides->addWidget(FieldLabel(Tr(QStringLiteral("tc.tag_final")), this), 3, column + 1);
        sides->addWidget(FieldLabel(Tr(QStringLiteral("tc.db_filter")), this), 3, column + 2);
        initial = CreateTagEdit(initialHint, this);
        final = CreateTagEdit(finalHint, this);
        schema = CreateTagEdit(QStringLiteral("public"), this);
        sides->addWidget(initial, 4, column);
        sides->addWidget(final, 4, column + 1);
        sides->addWidget(schema, 4, column + 2);
    };
    // The hints are examples, written with the language's own "e.g." of the tag example.
    const QString example = Tr(QStringLiteral("tc.tag_example"));
    // Takes what stands before "H21" in the translated example: "e.g. H21" yields "e.g. ", and the
    // hints become "e.g. H21", "e.g. 2026" and so on. A translation without "H21" leaves the bare
    // values.
    const QString eg = example.contains(QLatin1String("H21")) ? example.section(QStringLiteral("H21"), 0, 0) : QString();
    auto hint = [&](const char *value) { return eg + QLatin1String(value); };
    addSide(0, Tr(QStringLiteral("tc.source_db")), FSourceConnCombo, FSourceInitialTagEdit, FSourceFinalTagEdit,
            FSourceSchemaEdit, hint("H21"), hint("2026"));
    auto *arrow = new QLabel(QStringLiteral("\u27A1"), this);
    arrow->setStyleSheet(QStringLiteral("color:%1;font-size:20pt;").arg(Sheet(0x40D0FF)));
    // Column 3 is the gap between the source in columns 0 to 2 and the target in columns 4 to 6.
    // The arrow spans rows 2 to 4, beside the input fields.
    sides->addWidget(arrow, 2, 3, 3, 1, Qt::AlignCenter);
    addSide(4, Tr(QStringLiteral("tc.target_db")), FTargetConnCombo, FTargetInitialTagEdit, FTargetFinalTagEdit,
            FTargetSchemaEdit, hint("L34"), hint("2025"));
    root->addLayout(sides);

    // Options.
    auto *options = new QHBoxLayout;
    FTablesCheck = new QCheckBox(Tr(QStringLiteral("sc.show_tables")), this);
    FColumnsCheck = new QCheckBox(Tr(QStringLiteral("sc.show_columns")), this);
    FIndexesCheck = new QCheckBox(Tr(QStringLiteral("sc.show_indexes")), this);
    FForeignKeysCheck = new QCheckBox(Tr(QStringLiteral("tc.opt_fk")), this);
    FDropsCheck = new QCheckBox(Tr(QStringLiteral("tc.opt_drops")), this);
    // These four start checked. The drops box is added after the loop and stays unchecked, so
    // drops have to be asked for.
    for (QCheckBox *c : {FTablesCheck, FColumnsCheck, FIndexesCheck, FForeignKeysCheck}) {
        c->setChecked(true);
        options->addWidget(c);
    }
    options->addWidget(FDropsCheck);
    options->addSpacing(12);
    options->addWidget(FieldLabel(Tr(QStringLiteral("tc.ddl_dialect")), this));
    FDialectCombo = new QComboBox(this);
    // Items are added in array order, because DialectOfItem turns the item index straight back
    // into an array position.
    for (TSQLDialect d : ScriptDialects)
        FDialectCombo->addItem(QString::fromLatin1(DialectInfo(d).ScriptName));
    FDialectCombo->setCurrentIndex(ItemOfDialect(FDialect));
    options->addWidget(FDialectCombo);
    options->addStretch(1);
    root->addLayout(options);

    // Action bar.
    auto *actions = new QHBoxLayout;
    FCompareButton = new QPushButton(QStringLiteral("\u25B6  ") + Tr(QStringLiteral("tc.btn_compare")), this);
    FCompareButton->setStyleSheet(QStringLiteral("color:%1;").arg(Sheet(0x50C050)));
    // Enter in one of the tag fields starts the compare. The buttons of the bottom bar have
    // autoDefault switched off so that they do not take over this role when they get the focus.
    FCompareButton->setDefault(true);
    FStatusLabel = FieldLabel(QString(), this);
    actions->addWidget(FCompareButton);
    actions->addWidget(FStatusLabel, 1);
    root->addLayout(actions);

    // The list above the script.
    auto *split = new QSplitter(Qt::Vertical, this);
    auto *listBox = new QWidget(split);
    auto *listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(FieldLabel(Tr(QStringLiteral("tc.diff_list_title")), listBox));
    FDiffList = new QTreeWidget(listBox);
    FDiffList->setRootIsDecorated(false);
    FDiffList->setUniformRowHeights(true);
    FDiffList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDiffList->setHeaderLabels({Tr(QStringLiteral("tc.col_kind")), Tr(QStringLiteral("tc.col_logical")), Tr(QStringLiteral("sc.col_name")),
                                Tr(QStringLiteral("tc.col_phys_src")), Tr(QStringLiteral("tc.col_phys_dst")),
                                Tr(QStringLiteral("sc.col_status")), Tr(QStringLiteral("sc.col_detail"))});
    FDiffList->header()->setSectionResizeMode(QHeaderView::Interactive);
    FDiffList->header()->setStretchLastSection(true);
    // The widths come from the first rows, not from thousands of them.
    FDiffList->header()->setResizeContentsPrecision(200);
    // The list is still empty here, so these widths come from the headers. FillDiffList measures
    // again once there are rows.
    for (int c = 0; c < FDiffList->columnCount(); ++c)
        FDiffList->resizeColumnToContents(c);
    listLayout->addWidget(FDiffList);
    FNotComparedLabel = FieldLabel(QString(), listBox);
    FNotComparedLabel->setWordWrap(true);
    FNotComparedLabel->setVisible(false);
    listLayout->addWidget(FNotComparedLabel);
    auto *scriptBox = new QWidget(split);
    auto *scriptLayout = new QVBoxLayout(scriptBox);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->addWidget(FieldLabel(Tr(QStringLiteral("sc.migration_script")), scriptBox));
    FScriptNoteLabel = FieldLabel(QString(), scriptBox);
    FScriptNoteLabel->setWordWrap(true);
    FScriptNoteLabel->setVisible(false);
    scriptLayout->addWidget(FScriptNoteLabel);
    FScriptMemo = new QPlainTextEdit(scriptBox);
    FScriptMemo->setReadOnly(true);
    // Without wrapping, one line of the script takes one line in the pane. OnDiffSelectItem relies
    // on this when it uses a line number as the scroll position.
    FScriptMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FScriptMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    scriptLayout->addWidget(FScriptMemo);
    split->addWidget(listBox);
    split->addWidget(scriptBox);
    // The stretch factor gives the list and script the extra height when the dialog grows.
    root->addWidget(split, 1);

    // Button bar.
    auto *bar = new QHBoxLayout;
    FSendButton = new QPushButton(Tr(QStringLiteral("sc.btn_to_editor")), this);
    FSaveButton = new QPushButton(Tr(QStringLiteral("sc.btn_save_script")), this);
    FRunButton = new QPushButton(Tr(QStringLiteral("tc.btn_run")), this);
    FRunButton->setAutoDefault(false);
    // Stays disabled until a compare has found at least one difference.
    FRunButton->setEnabled(false);
    FCloseButton = new QPushButton(Tr(QStringLiteral("btn.close")), this);
    FSendButton->setAutoDefault(false);
    FSaveButton->setAutoDefault(false);
    FCloseButton->setAutoDefault(false);
    bar->addWidget(FSendButton);
    bar->addWidget(FSaveButton);
    bar->addWidget(FRunButton);
    bar->addStretch(1);
    bar->addWidget(FCloseButton);
    root->addLayout(bar);

    connect(FCompareButton, &QPushButton::clicked, this, &TDBTagCompareDialog::OnCompareClick);
    connect(FSendButton, &QPushButton::clicked, this, &TDBTagCompareDialog::OnSendToEditorClick);
    connect(FSaveButton, &QPushButton::clicked, this, &TDBTagCompareDialog::OnSaveScriptClick);
    connect(FRunButton, &QPushButton::clicked, this, &TDBTagCompareDialog::OnRunClick);
    connect(FCloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FDiffList, &QTreeWidget::itemSelectionChanged, this, &TDBTagCompareDialog::OnDiffSelectItem);
    resize(980, 720);
}

// Without a name list both boxes stay empty, and a compare then ends with the message about
// missing connections.
void TDBTagCompareDialog::FillConnectionCombos()
{
    FSourceConnCombo->clear();
    FTargetConnCombo->clear();
    if (!FConnectionNames)
        return;
    FSourceConnCombo->addItems(*FConnectionNames);
    FTargetConnCombo->addItems(*FConnectionNames);
    if (FSourceConnCombo->count() > 0)
        FSourceConnCombo->setCurrentIndex(0);
    // Preselects the second connection so that source and target differ from the start. With one
    // entry the index is 0, the same as the source; with none it is -1, meaning no selection.
    FTargetConnCombo->setCurrentIndex(FTargetConnCombo->count() >= 2 ? 1 : FTargetConnCombo->count() - 1);
}

// Collects one side's input into a value, so the compare works on what was entered when it
// started. The fallback is the display name used when the name list has no entry for the selected
// index.
TDBTagSide TDBTagCompareDialog::SideOf(QComboBox *conn, QLineEdit *initial, QLineEdit *final, QLineEdit *schema,
                                       const QString &fallback) const
{
    TDBTagSide side;
    const int i = conn->currentIndex();
    // An index of -1 or one past the end leaves Connection unset, which OnCompareClick tests
    // before it goes on.
    if (FConnections && i >= 0 && i < int(FConnections->size()))
        side.Connection = (*FConnections)[size_t(i)];
    side.InitialTag = TagTrim(initial->text());
    side.FinalTag = TagTrim(final->text());
    side.Schema = TagTrim(schema->text());
    side.DisplayName = FConnectionNames && i >= 0 && i < FConnectionNames->size() ? FConnectionNames->at(i) : fallback;
    return side;
}

// Empties the earlier result before anything can fail, so that a missing connection, a cancelled
// read or an error leaves no old script to send, save or run. The members are filled again only
// after both sides have been read.
void TDBTagCompareDialog::OnCompareClick()
{
    FDiffs.clear();
    FDiffList->clear();
    FScript.clear();
    FScriptStatements = 0;
    FScriptMemo->clear();
    FScriptNoteLabel->setVisible(false);
    FNotComparedLabel->clear();
    FNotComparedLabel->setVisible(false);
    FRunButton->setEnabled(false);
    FScriptTarget = nullptr;
    FStatusLabel->setText(Tr(QStringLiteral("tc.comparing")));
    const TDBTagSide source = SideOf(FSourceConnCombo, FSourceInitialTagEdit, FSourceFinalTagEdit, FSourceSchemaEdit,
                                     QStringLiteral("DB1"));
    const TDBTagSide target = SideOf(FTargetConnCombo, FTargetInitialTagEdit, FTargetFinalTagEdit, FTargetSchemaEdit,
                                     QStringLiteral("DB2"));
    if (!source.Connection || !target.Connection) {
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("sc.no_connections")));
        return;
    }
    if (!source.Connection->Connected() || !target.Connection->Connected()) {
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("sc.both_must_be_connected")));
        return;
    }
    TDBTagCompareOptions options;
    options.CompareTables = FTablesCheck->isChecked();
    options.CompareColumns = FColumnsCheck->isChecked();
    options.CompareIndexes = FIndexesCheck->isChecked();
    options.CompareForeignKeys = FForeignKeysCheck->isChecked();
    options.WriteDrops = FDropsCheck->isChecked();
    options.Dialect = DialectOfItem(FDialectCombo->currentIndex());

    // The compare, its script, the pane's document, the list's rows and what the compare
    // did not look at are made beside the window too.
    struct TCompared {
        // Everything the callback produces is gathered here, and the members are written only
        // after the read has returned and both sides have been checked.
        std::vector<TDBTagDiff> Diffs;
        QString Script;
        bool Whole = true;
        qsizetype Lines = 0;
        qsizetype Statements = 0; // as the run on the target splits them
        QTextDocument *Shown = nullptr;
        TDiffRows List;
        QStringList NotCompared;
        int Uncompared = 0;
    } done;
    // The look of the pane's document is taken before the read starts, so the callback can build a
    // matching document without reading the widget.
    const TDocumentLook look = LookOf(*FScriptMemo->document());
    // This is the dialect of the target connection, not the one chosen in the dialect box. The box
    // decides how the script is written; this one decides how it is split into statements for the
    // run.
    const TSQLDialect runDialect = DetectConnectionDialect(target.Connection);
    // The sides are passed as source, then target, so index 0 is the source and index 1 the target
    // both in the callback and in the loop below. The callback captures local variables by
    // reference, so it must have finished before this call returns.
    const std::vector<TDBTagSnapshot> snaps =
        ReadSnapshotsOffThread(this, {source, target}, TDBTagReadParts::All, [&](const std::vector<TDBTagSnapshot> &read) {
            done.Diffs = CompareTagSchemas(read[0], read[1], target, options);
            // The order matters: the differences feed the script, the script is completed with its
            // table creation and given uniform line ends, and only then are its length, lines and
            // statements measured.
            done.Script = BuildTagMigrationScript(done.Diffs, read[0], read[1], source, target, options);
            // With the pane's line ends, as it was always sent and run.
            done.Script = NormaliseLineEnds(CompleteTagCreateTables(done.Script, done.Diffs, read[0], read[1], source, target, options));
            // The pane lays its text out on the window's thread: a longer script shows its start.
            done.Whole = ViewableLength(done.Script) == done.Script.size();
            done.Lines = TextShape(done.Script).Lines;
            // Counted here: a script of many megabytes takes longer than the window may wait.
            done.Statements = CountSqlScriptStatements(done.Script, runDialect);
            // A long script puts only its beginning into the document, while done.Script keeps the
            // full text.
            done.Shown = MakeDocument(done.Whole ? done.Script : ViewableStart(done.Script), look);
            done.List = DiffRows(done.Diffs);
            done.NotCompared = TagNotCompared(read[0], read[1]);
            done.Uncompared = TagUncomparedCount(read[0], read[1]);
        });
    // The first side that was not read ends the compare, with the members still empty. A cancelled
    // read only changes the status line; a failure shows a message naming the side.
    for (size_t i = 0; i < snaps.size(); ++i) {
        if (snaps[i].Ok)
            continue;
        // A side that could not be read is never compared as an empty schema.
        if (snaps[i].Cancelled) {
            FStatusLabel->setText(Tr(QStringLiteral("tc.cancelled")));
        } else {
            FStatusLabel->clear();
            ShowError(this, windowTitle(),
                      Tr(QStringLiteral("sc.err_compare")) +
                          Fmt(Tr(QStringLiteral("tc.err_read")), (i == 0 ? source : target).DisplayName, snaps[i].Error));
        }
        return;
    }
    FDiffs = std::move(done.Diffs);
    FScript = std::move(done.Script);
    FScriptStatements = int(done.Statements);
    FScriptCountDialect = runDialect;
    ShowScriptDocument(done.Shown);
    FillDiffList(done.List.Rows);
    // One difference has its own wording. With 2 missing, 1 extra and 2 different, the figures
    // passed are 5, 2, 1 and 2.
    FStatusLabel->setText(Fmt(Tr(FDiffs.size() == 1 ? QStringLiteral("tc.stats_one") : QStringLiteral("tc.stats")), int(FDiffs.size()), done.List.Counts[0], done.List.Counts[1], done.List.Counts[2]));
    FScriptNoteLabel->setText(done.Whole ? QString() : Fmt(Tr(QStringLiteral("dc.script_start")), done.Lines));
    FScriptNoteLabel->setVisible(!done.Whole);
    // "0 differences" holds only for what was compared: the rest is named.
    FNotComparedLabel->setText(Tr(QStringLiteral("tc.nc_heading")) + QLatin1Char('\n') + done.NotCompared.join(QLatin1Char('\n')));
    // Replaces the statistics just set: with no differences but 3 objects not compared, the status
    // reports those 3 instead of a plain zero.
    if (FDiffs.empty() && done.Uncompared > 0)
        FStatusLabel->setText(Fmt(Tr(QStringLiteral("tc.not_identical")), done.Uncompared));
    FNotComparedLabel->setVisible(true);
    // Set last, after a successful compare, because OnRunClick takes a null target as having
    // nothing to run against.
    FScriptTarget = target.Connection;
    FRunButton->setEnabled(!FDiffs.empty());
}

// Runs the script of the last compare on the connection it was made for, after a confirmation that
// states the number of statements. The connection is tested again because it may have been closed
// since the compare.
void TDBTagCompareDialog::OnRunClick()
{
    TDBConnection *target = FScriptTarget;
    if (!target || !target->Connected()) {
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("sc.both_must_be_connected")));
        return;
    }
    const TSQLDialect dialect = DetectConnectionDialect(target);
    // Counted with the script, without making the statements' texts: the run splits them as it goes.
    int count = FScriptStatements;
    // The stored count holds only for the dialect it was made with, as the dialect decides where
    // statements end. If the connection now reports another one, the script is counted again off
    // the window's thread.
    if (dialect != FScriptCountDialect) {
        qsizetype recount = 0;
        RunAndWait(this, [&] { recount = CountSqlScriptStatements(FScript, dialect); });
        count = int(recount);
    }
    // A script without statements ends here, before the question is asked.
    if (count <= 0)
        return;
    const QString name = FTargetConnCombo->currentText();
    // The wording depends on whether the dialect can run schema changes inside a transaction.
    const QString ask = Fmt(Tr(DialectInfo(dialect).TransactionalDdl ? QStringLiteral("tc.run_confirm") : QStringLiteral("tc.run_confirm_plain")),
                            count, name);
    if (AskQuestion(this, windowTitle(), ask) != QMessageBox::Yes)
        return;
    const TSchemaRunReport run = RunSchemaScriptOffThread(this, target, dialect, FScript, count);
    if (run.Ok()) {
        ShowMessage(this, windowTitle(), SchemaRunSummary(run));
        // The schema has changed, so the list and script are out of date and are built again from
        // the current input. After a failed run the old ones stay.
        OnCompareClick();
    } else {
        ShowError(this, windowTitle(), SchemaRunSummary(run));
    }
}

// Puts a new document in the pane and takes ownership of it through the parent. The previous
// document has to be fetched, and its parent checked, before the switch.
void TDBTagCompareDialog::ShowScriptDocument(QTextDocument *doc)
{
    // The document must belong to the window's thread before setParent, since Qt refuses a parent
    // that lives in another thread.
    doc->moveToThread(thread());
    QTextDocument *old = FScriptMemo->document();
    // The pane frees the document it made itself; one shown before is freed here.
    const bool ours = old->parent() == FScriptMemo;
    doc->setParent(FScriptMemo);
    ShowDocumentIn(*FScriptMemo, doc);
    // Disposed of only after the switch, because the pane uses the old document until then.
    if (ours)
        DisposeDocument(old);
}

// Takes ownership of the rows and deletes the previous ones. Repainting is off meanwhile, so that
// clearing, adding and resizing show as one change.
void TDBTagCompareDialog::FillDiffList(const QList<QTreeWidgetItem *> &rows)
{
    FDiffList->setUpdatesEnabled(false);
    FDiffList->clear();
    FDiffList->addTopLevelItems(rows);
    // The last column is left out because the header stretches it over the remaining width.
    for (int c = 0; c < FDiffList->columnCount() - 1; ++c)
        FDiffList->resizeColumnToContents(c);
    FDiffList->setUpdatesEnabled(true);
}

// Scrolls the script to the first mention of the selected row's target table. Clearing the list
// can also lead here with an empty selection, which is ignored.
void TDBTagCompareDialog::OnDiffSelectItem()
{
    const QList<QTreeWidgetItem *> selected = FDiffList->selectedItems();
    if (selected.isEmpty())
        return;
    const QString table = selected.first()->text(4);
    if (table.isEmpty())
        return;
    // Searches the text in the pane, since the scroll position refers to it. When the pane shows
    // only the start of a long script, a table first mentioned later is not found and the view
    // stays put.
    const QString text = FScriptMemo->toPlainText();
    const int at = int(text.indexOf(table));
    if (at < 0)
        return;
    // The line of the first mention becomes the third visible line.
    const int line = int(text.left(at).count(QLatin1Char('\n')));
    FScriptMemo->verticalScrollBar()->setValue(std::max(0, line - 2));
}

void TDBTagCompareDialog::OnSendToEditorClick()
{
    // Taken from the full script, not from the pane, which may hold only its beginning.
    const QString script = FScript;
    if (script.isEmpty())
        return;
    // With no receiver set for the script, it goes to the clipboard instead.
    if (OnSendScript)
        OnSendScript(script);
    else
        QApplication::clipboard()->setText(script);
}

void TDBTagCompareDialog::OnSaveScriptClick()
{
    QString text = FScript;
    if (text.isEmpty())
        return;
    QString path = AskSaveFileName(this, Tr(QStringLiteral("tc.save_script_title")),
                                   QStringLiteral("SQL Script (*.sql);;Tutti i file (*)"), QStringLiteral("migration_tag.sql"));
    if (path.isEmpty())
        return;
    // A name without an extension gets one: "changes" becomes "changes.sql", while "changes.txt"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sql");
    // The memo holds line feeds; the file has CR LF after every line, the last one included.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // Works because existing CR LF pairs were reduced to line feeds first; otherwise they would
    // become CR CR LF. A script "A", line feed, "B" is saved as "A", CR LF, "B", CR LF.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QString error;
    // The three leading bytes are the UTF-8 byte order mark, which lets editors recognise the
    // encoding. On failure the error text is shown and the success message is skipped.
    if (!WriteFileAtomically(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), &error)) {
        ShowError(this, windowTitle(), error);
        return;
    }
    ShowMessage(this, windowTitle(), Tr(QStringLiteral("tc.script_saved")) + QFileInfo(path).fileName());
}

} // namespace qv
