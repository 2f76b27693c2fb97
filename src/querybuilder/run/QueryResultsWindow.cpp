/*
 * Runs one SQL statement through a result session and shows the outcome in a dialog with filter,
 * sort, paging, editing, export and a blob viewer. Data goes from the session's TResultModel
 * through TResultFilterProxy to the grid, so filter and sort touch just the block of rows held
 * now. The constructor wires everything, Start() launches the statement, and the answer comes back
 * by the session's signals to OnResultChanged, OnStatusChanged and OnFinished. FRunning is the
 * shared flag that says a run is under way; code that changes it or the edit mode must refresh the
 * buttons afterwards. Export and the INSERT/UPDATE scripts both take their rows from
 * VisibleRows().
 */
#include "querybuilder/run/QueryResultsWindow.h"

#include "editor/export/ExportRunner.h"
#include "editor/EditorText.h"
#include "editor/results/CellDelegate.h"
#include "editor/results/ResultSession.h"
#include "editor/results/SessionWait.h"
#include "editor/results/ValueText.h"
#include "editor/exec/SQLExecutionSession.h"
#include "i18n/LanguageManager.h"
#include "i18n/LiveTexts.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SqlQuote.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {

const QChar EmDash(0x2014);
const QChar EnDash(0x2013);

// Gives a bare declaration such as "color:#8090a0;" with no selector. The closing semicolon lets
// it follow another declaration, as for FMemo, and callers that need a state put it inside braces,
// as in "QPushButton:enabled{...}".
QString Css(quint32 c) { return QStringLiteral("color:%1;").arg(TColorToQColor(c).name()); }

// NULL cells read "(NULL)" in grey italics, whatever the selection.
class TNullCellDelegate : public TCellDelegate {
public:
    using TCellDelegate::TCellDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option first; run after the lines below, it could overwrite the
        // text and colours set here.
        TCellDelegate::initStyleOption(option, index);
        // The test reads the raw value under Qt::UserRole and not the displayed text, so a text
        // cell that really holds "(NULL)" keeps its normal look.
        if (!index.data(Qt::UserRole).isNull())
            return;
        option->text = QStringLiteral("(NULL)");
        option->font.setItalic(true);
        const QColor grey = TColorToQColor(0x606060);
        option->palette.setColor(QPalette::Text, grey);
        // A selected cell is painted with HighlightedText, so setting Text alone would lose the
        // grey on selection.
        option->palette.setColor(QPalette::HighlightedText, grey);
    }
};

// Large text types. The row filter skips them, and the blob viewer shows them as text where other
// types get a hex dump.
bool IsTextBlob(TFieldType t) { return t == ftMemo || t == ftOraClob || t == ftWideMemo || t == ftFmtMemo; }
bool IsBlobViewerField(TFieldType t)
{
    return t == ftBytes || t == ftVarBytes || t == ftBlob || t == ftMemo || t == ftOraBlob || t == ftOraClob ||
           t == ftWideMemo || t == ftGraphic;
}

// The plain columns of the result's table, by field index, with their names in the table.
QList<QPair<int, QString>> PlainColumns(const TResultModel &model)
{
    QList<QPair<int, QString>> out;
    const TResultKey &key = model.Key();
    // ColumnOrigins may be shorter than Fields, hence the size check before indexing. A column
    // with an empty origin is left out but the others keep their field index: origins "id", "",
    // "name" give (0, id) and (2, name), so the first number can index a row directly.
    for (int i = 0; i < model.Fields().size(); ++i)
        if (i < key.ColumnOrigins.size() && !key.ColumnOrigins[i].isEmpty())
            out.append({i, key.ColumnOrigins[i]});
    return out;
}

} // namespace

// ---------------------------------------------------------------- filter and sort

void TResultFilterProxy::SetFilterText(const QString &text)
{
    // The text is stored before invalidateFilter(), because that call makes the proxy ask
    // filterAcceptsRow() again, which reads FText.
    FText = text;
    invalidateFilter();
}

bool TResultFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (FText.isEmpty())
        return true;
    // With no TResultModel behind the proxy there are no field types to go by, so the row is let
    // through instead of being hidden.
    const auto *m = qobject_cast<const TResultModel *>(sourceModel());
    if (!m)
        return true;
    // One matching column is enough to keep the row. Binary and large text columns are not
    // searched, so text found only there does not keep a row.
    for (int c = 0; c < m->Fields().size(); ++c) {
        const TFieldType t = m->Fields()[c].DataType;
        if (IsBinaryField(t) || IsTextBlob(t))
            continue;
        const QVariant v = m->index(sourceRow, c, sourceParent).data(Qt::UserRole);
        // NULL never matches, so typing "null" does not find the cells drawn as "(NULL)". Other
        // values are compared as FieldAsString() writes them, ignoring case.
        if (!v.isNull() && FieldAsString(v, t).contains(FText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool TResultFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(Qt::UserRole), b = right.data(Qt::UserRole);
    // NULL sorts before every value, so it comes first ascending and last descending. Two NULLs
    // give false both ways round, which makes them equal; answering true for both orders would
    // break the strict ordering a sort relies on.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    const auto *m = qobject_cast<const TResultModel *>(sourceModel());
    // A column past the end of the field list, or a foreign source model, is compared as ftUnknown
    // rather than read out of range.
    const TFieldType t = m && left.column() < m->Fields().size() ? m->Fields()[left.column()].DataType : ftUnknown;
    // Exact decimals and time stamps are held as the engine's text: they sort by value, not by letter.
    return CompareCellValues(a, b, t) < 0;
}

// ---------------------------------------------------------------- row scripts

QString RowInsertScript(const TResultModel &model, const QVector<TResultRow> &rows, TSQLDialect dialect, QString *reason)
{
    // Writes one INSERT per row, naming just the columns that have an origin in the table. For
    // columns id and name a row 7, Ann becomes INSERT INTO t (id, name) VALUES (7, 'Ann'); with
    // quoting as the dialect asks. Key().Table goes in as it stands, while column names pass
    // through QuoteSqlIdent().
    const QList<QPair<int, QString>> cols = PlainColumns(model);
    // The reason is filled in just for this refusal. An empty list of rows also returns an empty
    // string but leaves the reason untouched.
    if (model.Key().Table.isEmpty() || cols.isEmpty()) {
        if (reason)
            *reason = model.NotEditableReason();
        return QString();
    }
    QStringList names;
    for (const auto &c : cols)
        names << QuoteSqlIdent(c.second, dialect);
    QString out;
    for (const TResultRow &row : rows) {
        QStringList values;
        // Values are gathered over the same cols list as names, which keeps both lists in the same
        // order and of the same length.
        for (const auto &c : cols)
            values << SqlLiteral(row.value(c.first), model.Fields()[c.first].DataType, dialect);
        out += QStringLiteral("INSERT INTO ") + model.Key().Table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(");\r\n");
    }
    return out;
}

QString RowUpdateScript(const TResultModel &model, const QVector<TResultRow> &rows, TSQLDialect dialect, QString *reason)
{
    // Writes one UPDATE per row, with the key columns in WHERE and the remaining table columns in
    // SET. With key id, a row 7, Ann becomes UPDATE t SET name = 'Ann' WHERE id = 7; quoting
    // aside.
    const TResultKey &key = model.Key();
    // Only a primary key names one row for sure on every server.
    if (!key.Valid() || key.KindText != QLatin1String("primary key")) {
        if (reason)
            *reason = Tr(QStringLiteral("editor.qr_no_primary_key"));
        return QString();
    }
    const QList<QPair<int, QString>> cols = PlainColumns(model);
    QString out;
    for (const TResultRow &row : rows) {
        QStringList sets, where;
        for (const auto &c : cols) {
            if (key.Columns.contains(c.first))
                continue;
            sets << QuoteSqlIdent(c.second, dialect) + QStringLiteral(" = ") +
                        SqlLiteral(row.value(c.first), model.Fields()[c.first].DataType, dialect);
        }
        // key.Columns holds field indexes and key.ColumnNames the matching names at the same
        // position k, so k picks the name and f picks the value. A key of several columns gives
        // one condition each, joined by AND.
        for (int k = 0; k < key.Columns.size(); ++k) {
            const int f = key.Columns[k];
            where << QuoteSqlIdent(key.ColumnNames.value(k), dialect) + QStringLiteral(" = ") +
                         SqlLiteral(row.value(f), model.Fields()[f].DataType, dialect);
        }
        // A row whose table columns all belong to the key has nothing to set, and "SET WHERE"
        // would not be valid SQL. If that holds for the whole result, the script comes back empty
        // with no reason given.
        if (sets.isEmpty())
            continue;
        out += QStringLiteral("UPDATE ") + key.Table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + QStringLiteral(";\r\n");
    }
    return out;
}

QString HexDump(const QByteArray &bytes)
{
    // Each line covers 16 bytes: the offset as at least eight hex digits, the bytes in two groups
    // of eight, then the same bytes as characters between bars. The two bytes 41 42 give
    // "00000000", "41 42", padding and "|AB|". Empty input gives an empty string.
    QString out;
    for (qsizetype off = 0; off < bytes.size(); off += 16) {
        out += QStringLiteral("%1  ").arg(qulonglong(off), 8, 16, QLatin1Char('0')).toUpper();
        QString chars;
        for (int i = 0; i < 16; ++i) {
            if (off + i < bytes.size()) {
                const uchar b = uchar(bytes[off + i]);
                out += QStringLiteral("%1 ").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
                // Just printable ASCII, 0x20 to 0x7E, is shown as itself. A line feed or any byte
                // from 0x7F up becomes a dot, so the dump's own line layout cannot be disturbed by
                // the data.
                chars += (b >= 0x20 && b <= 0x7E) ? QChar(b) : QLatin1Char('.');
            } else {
                // Three spaces stand in for a missing byte, the width of two digits and a space,
                // so the character column of a short last line stays under the others.
                out += QStringLiteral("   ");
            }
            if (i == 7)
                out += QLatin1Char(' ');
        }
        out += QStringLiteral(" |") + chars + QStringLiteral("|\r\n");
    }
    return out;
}

// ---------------------------------------------------------------- the window

TQueryResultsWindow::TQueryResultsWindow(TDBConnection *connection, const QString &statement, const QStringList &paramValues,
                                         QWidget *parent)
    : QDialog(parent), FConnection(connection), FStatement(statement), FParamValues(paramValues),
      FDialect(connection ? connection->Dialect() : sdStandard)
{
    setWindowTitle(Tr(QStringLiteral("editor.qr_title")));
    setSizeGripEnabled(true);
    resize(1000, 620);
    setStyleSheet(QStringLiteral("QDialog{background:%1;}").arg(TColorToQColor(0x0D1117).name()));

    auto *lay = new QVBoxLayout(this);
    FMemo = new QPlainTextEdit(statement, this);
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo->setFont(QFont(QStringLiteral("Courier New")));
    FMemo->setMaximumHeight(FMemo->fontMetrics().lineSpacing() * 5);
    FMemo->setStyleSheet(QStringLiteral("background:%1;").arg(TColorToQColor(0x161B22).name()) + Css(0xC9D1D9));
    lay->addWidget(FMemo);

    auto *bar = new QHBoxLayout;
    auto *filterLabel = new QLabel(this);
    SetLiveText(filterLabel, QStringLiteral("editor.qr_filter"));
    filterLabel->setStyleSheet(Css(0x8090A0));
    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("edFilter"));
    SetLiveText(FFilter, QStringLiteral("editor.qr_filter_hint"), TLiveText::ToolTip);
    SetLiveText(FFilter, QStringLiteral("editor.qr_filter_hint"), TLiveText::Placeholder);
    FGo = new QPushButton(this);
    SetLiveText(FGo, QStringLiteral("editor.qr_go"));
    FClearFilter = new QPushButton(QStringLiteral("\u00D7"), this);
    SetLiveText(FClearFilter, QStringLiteral("editor.qr_clear_filter"), TLiveText::ToolTip);
    FEdit = new QPushButton(Tr(QStringLiteral("btn.edit")), this);
    FApply = new QPushButton(this);
    SetLiveText(FApply, QStringLiteral("editor.qr_apply"));
    FApply->setObjectName(QStringLiteral("btnApply"));
    FUndo = new QPushButton(this);
    SetLiveText(FUndo, QStringLiteral("editor.qr_undo"));
    FUndo->setObjectName(QStringLiteral("btnUndo"));
    // Coloured only while it can be pressed, so a disabled Undo does not look live.
    FUndo->setStyleSheet(QStringLiteral("QPushButton:enabled{") + Css(0x4488FF) + QLatin1Char('}'));
    FBlob = new QPushButton(QStringLiteral("\u25A0 BLOB"), this);
    bar->addWidget(filterLabel);
    bar->addWidget(FFilter, 1);
    for (QPushButton *b : {FGo, FClearFilter}) {
        // Push buttons in a QDialog are autoDefault, so Enter typed in the filter could press one
        // of them. It is turned off for every button of the window, here and in the groups below;
        // a new button needs the same.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addSpacing(8);
    for (QPushButton *b : {FEdit, FApply, FUndo}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addSpacing(8);
    FBlob->setAutoDefault(false);
    bar->addWidget(FBlob);
    bar->addStretch(1);
    lay->addLayout(bar);

    FGrid = new QTableView(this);
    FProxy = new TResultFilterProxy(this);
    // The grid is tied to the proxy once, while the proxy has no source yet. OnResultChanged()
    // puts the model behind it later, so grid row numbers are proxy rows and must be mapped before
    // they index the model.
    FGrid->setModel(FProxy);
    FGrid->setItemDelegate(new TNullCellDelegate(FGrid));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting is not left to the view: header clicks go to SortColumn(), which keeps the column
    // and direction so that they can be applied again to the next block.
    FGrid->horizontalHeader()->setSectionsClickable(true);
    FGrid->horizontalHeader()->setStyleSheet(Css(0xFF7B54));
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    FGrid->setStyleSheet(QStringLiteral("QTableView{background:%1;}").arg(TColorToQColor(0x0D1117).name()) +
                         QStringLiteral("QTableView{") + Css(0xC9D1D9) + QLatin1Char('}'));
    lay->addWidget(FGrid, 1);

    auto *pager = new QHBoxLayout;
    FPrev = new QPushButton(this);
    SetLiveText(FPrev, QStringLiteral("editor.qr_prev"));
    FPrev->setObjectName(QStringLiteral("btnPrev"));
    FNext = new QPushButton(this);
    SetLiveText(FNext, QStringLiteral("editor.qr_next"));
    FNext->setObjectName(QStringLiteral("btnNext"));
    FPage = new QLabel(this);
    FPage->setObjectName(QStringLiteral("lblPage"));
    FPage->setStyleSheet(Css(0x88AACC));
    for (QPushButton *b : {FPrev, FNext}) {
        b->setAutoDefault(false);
        pager->addWidget(b);
    }
    pager->addWidget(FPage);
    pager->addStretch(1);
    lay->addLayout(pager);

    auto *bottom = new QHBoxLayout;
    FInfo = new QLabel(Tr(QStringLiteral("editor.qr_loading")), this);
    FInfo->setObjectName(QStringLiteral("lblInfo"));
    FInfo->setStyleSheet(Css(0x8090A0));
    FInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long status (a read-only result says why) wraps instead of widening the window.
    FInfo->setWordWrap(true);
    FCancel = new QPushButton(this);
    FCsv = new QPushButton(this);
    FJson = new QPushButton(this);
    FClose = new QPushButton(this);
    SetLiveText(FCancel, QStringLiteral("btn.cancel"));
    SetLiveText(FCsv, QStringLiteral("btn.export_csv_short"));
    SetLiveText(FJson, QStringLiteral("btn.export_json_short"));
    SetLiveText(FClose, QStringLiteral("editor.qr_close"));
    bottom->addWidget(FInfo, 1);
    for (QPushButton *b : {FCancel, FCsv, FJson, FClose}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    lay->addLayout(bottom);

    FMenu = new QMenu(this);
    QAction *ins = FMenu->addAction(QString());
    QAction *upd = FMenu->addAction(QString());
    SetLiveText(ins, QStringLiteral("popup.copy_insert"));
    SetLiveText(upd, QStringLiteral("popup.copy_update"));

    connect(FGo, &QPushButton::clicked, this, &TQueryResultsWindow::ApplyFilter);
    connect(FClearFilter, &QPushButton::clicked, this, &TQueryResultsWindow::ClearFilter);
    connect(FEdit, &QPushButton::clicked, this, &TQueryResultsWindow::ToggleEdit);
    connect(FApply, &QPushButton::clicked, this, &TQueryResultsWindow::ApplyChanges);
    connect(FUndo, &QPushButton::clicked, this, &TQueryResultsWindow::UndoChanges);
    connect(FBlob, &QPushButton::clicked, this, &TQueryResultsWindow::ShowBlobViewer);
    connect(FPrev, &QPushButton::clicked, this, [this] { PageClick(true); });
    connect(FNext, &QPushButton::clicked, this, [this] { PageClick(false); });
    connect(FCsv, &QPushButton::clicked, this, [this] { Export(efCSV); });
    connect(FJson, &QPushButton::clicked, this, [this] { Export(efJSON); });
    // This just asks the session to stop. FRunning and the buttons stay as they are until the
    // session reports its end to OnFinished().
    connect(FCancel, &QPushButton::clicked, this, [this] {
        if (FSession)
            FSession->Cancel();
    });
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TQueryResultsWindow::SortColumn);
    // The point arrives in viewport coordinates, as for every scroll area, so the viewport maps it
    // and not the grid itself. Without a model there are no rows to script and no menu appears.
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (Model())
            FMenu->popup(FGrid->viewport()->mapToGlobal(p));
    });
    connect(ins, &QAction::triggered, this, [this] { CopyScript(false); });
    connect(upd, &QAction::triggered, this, [this] { CopyScript(true); });

    // Without a live connection no session is created. Model() then returns null, which the button
    // handlers test for, and Start() reports the missing connection.
    if (connection && connection->Connected()) {
        FSql = new TSQLSession(connection, this);
        FSession = new TResultSession(this);
        FSession->Connection = connection;
        FSession->Sql = FSql;
        FSession->Dialect = FDialect;
        // Answers the request for parameters from the values given to the constructor, with no
        // dialog. A short list is filled up to one value per name: three names with one value get
        // two empty strings, and emptyAsNull asks for empty ones to be sent as NULL.
        FSession->AskParams = [this](const QStringList &names, QStringList &values, bool &emptyAsNull) {
            values = FParamValues;
            while (values.size() < names.size())
                values << QString();
            emptyAsNull = true;
            return true;
        };
        // The window's own AddToHistory is looked up at the time of the call, so the owner may set
        // it after construction or leave it unset.
        FSession->AddToHistory = [this](const QString &s) {
            if (AddToHistory)
                AddToHistory(s);
        };
        connect(FSession, &TResultSession::ResultChanged, this, &TQueryResultsWindow::OnResultChanged);
        connect(FSession, &TResultSession::StatusChanged, this, &TQueryResultsWindow::OnStatusChanged);
        connect(FSession, &TResultSession::Finished, this, &TQueryResultsWindow::OnFinished);
        connect(FSession, &TResultSession::Started, this, [this] {
            FRunning = true;
            UpdateButtons();
        });
    }
    UpdateButtons();
    // The caption and the status line are made of several texts: laid out again after a
    // switch of the language, as the last run left them.
    OnLanguageSwitch(this, [this] {
        if (FFinished && !FRunning)
            OnFinished(FLastOk);
        else
            setWindowTitle(Tr(QStringLiteral("editor.qr_title")));
        if (FRunning)
            SetInfo(Tr(QStringLiteral("editor.qr_loading")), 0x8090A0);
        UpdateButtons();
    });
}

TQueryResultsWindow::~TQueryResultsWindow()
{
    // The result model must go before the session that feeds it.
    FGrid->setModel(nullptr);
    // Deleted by hand because children left to QObject go in the base destructor, after this
    // class's own part is gone, while the session still holds callbacks into it. FSql stays with
    // its parent and so outlives the session that uses it.
    delete FSession;
    FSession = nullptr;
}

// Null without a session, and a new run may replace the model, so callers fetch it afresh and test
// it instead of keeping the pointer.
TResultModel *TQueryResultsWindow::Model() const { return FSession ? FSession->Model() : nullptr; }

void TQueryResultsWindow::Start()
{
    if (!FSession) {
        SetInfo(Tr(QStringLiteral("msg.no_connection")), 0x6666FF);
        return;
    }
    FRows = false;
    // The return value tells just whether the run began. Rows, errors and counts arrive later
    // through the session's signals, so srStarted shows the loading text and the other two answers
    // are final messages.
    const TResultSession::TStartResult r = FSession->Execute(FStatement);
    if (r == TResultSession::srStarted) {
        FRunning = true;
        SetInfo(Tr(QStringLiteral("editor.qr_loading")), 0x8090A0);
    } else if (r == TResultSession::srEmpty) {
        SetInfo(Tr(QStringLiteral("msg.no_sql")), 0x6666FF);
    } else {
        SetInfo(Tr(QStringLiteral("msg.no_connection")), 0x6666FF);
    }
    UpdateButtons();
}

void TQueryResultsWindow::Wait()
{
    // Only the session's own answers are delivered here: no input, so nothing the user
    // does can reach the window while it waits.
    while (FSession && (FSession->Busy() || FRunning)) {
        FSession->Wait();
        // Delivers signals queued for this thread, OnFinished() among them, without reading window
        // system input. FRunning is part of the loop's condition so that an answer still in the
        // queue is delivered even when the session is already idle.
        QCoreApplication::sendPostedEvents();
        // An idle session ends the wait even if no Finished signal lowered the flag; otherwise the
        // loop would go on for good.
        if (!FSession->Busy())
            FRunning = false;
    }
}

void TQueryResultsWindow::OnResultChanged()
{
    TResultModel *m = Model();
    // Setting a source resets the proxy and with it the grid's selection. ToggleEdit() and
    // UndoChanges() call this method with the model unchanged, so the source is replaced just when
    // it differs.
    if (FProxy->sourceModel() != m)
        FProxy->setSourceModel(m);
    if (!m)
        return;
    FRows = true;
    // The sort of the previous block applies to the new one too.
    if (FSortColumn >= 0 && FSortColumn < m->columnCount())
        FProxy->sort(FSortColumn, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The triggers follow the model's edit mode, which is why code that switches the mode has to
    // call this method afterwards. Outside edit mode no key or click opens a cell editor.
    FGrid->setEditTriggers(m->EditMode() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
    UpdateButtons();
}

void TQueryResultsWindow::OnStatusChanged()
{
    if (!FSession)
        return;
    if (FSession->HasResult()) {
        UpdateInfo();
    } else {
        // Used when there is no result to describe. The session's success colour is kept, and any
        // other colour it gives is turned into this window's error colour.
        SetInfo(FSession->StatusText, FSession->StatusColor == 0x50C050 ? 0x50C050 : 0x6666FF);
    }
}

void TQueryResultsWindow::OnFinished(bool ok)
{
    // By the time this runs the session may be busy again. The flag then stays up and the method
    // leaves without reporting, since the later run will bring its own end.
    FRunning = FSession && FSession->Busy();
    if (FRunning)
        return;
    FFinished = true;
    // Kept so that a language switch can call this method again and rebuild the caption and status
    // in the new language.
    FLastOk = ok;
    const QString title = Tr(QStringLiteral("editor.qr_title"));
    if (!ok) {
        setWindowTitle(Tr(QStringLiteral("editor.qr_title_error")));
        SetInfo(FSession->StatusText, 0x6666FF);
    } else if (FSession->HasResult()) {
        TResultModel *m = Model();
        const qint64 n = m->rowCount();
        QString caption = title + QStringLiteral(" ") + EmDash + Tr(QStringLiteral("qr.w_caption")).arg(m->columnCount()).arg(n);
        if (FSession->NextEnabled)
            caption += Tr(QStringLiteral("editor.qr_first_block"));
        caption += Tr(QStringLiteral("editor.qr_edit_hint"));
        setWindowTitle(caption);
        UpdateInfo();
    } else {
        setWindowTitle(Tr(QStringLiteral("editor.qr_title_exec")));
        // A negative count, which drivers use for "unknown", is shown as 0. The singular text is
        // chosen for exactly 1, so 0 takes the plural.
        const qint64 n = qMax<qint64>(0, FSession->RowsAffected);
        SetInfo(QStringLiteral("OK ") + EmDash + QStringLiteral(" %1 ").arg(n) +
                    Tr(n == 1 ? QStringLiteral("editor.qr_row_affected") : QStringLiteral("editor.qr_rows_affected")),
                0x50C050);
    }
    UpdateButtons();
}

void TQueryResultsWindow::SetInfo(const QString &text, quint32 color)
{
    FInfo->setText(text);
    FInfo->setToolTip(text);
    FInfo->setStyleSheet(Css(color));
}

QString TQueryResultsWindow::InfoText() const { return FInfo->text(); }

void TQueryResultsWindow::UpdateInfo()
{
    TResultModel *m = Model();
    if (!m)
        return;
    // total counts the rows of the block and n those left by the filter. At offset 200 with 100
    // rows and more to come the text reads "201 – 300 (+)"; a filter that leaves 12 of them gives
    // "12 / 100". A filter that every row passes is reported as a plain range.
    const qint64 total = m->rowCount();
    const qint64 n = FProxy->rowCount();
    const qint64 skip = FSession->BlockOffset();
    const QString tail = QStringLiteral("  |  ") + Tr(QStringLiteral("lbl.click_col_sort")) + QStringLiteral("  |  Ctrl+C");
    QString text;
    if (!FProxy->FilterText().isEmpty() && n != total)
        text = QStringLiteral("%1 / %2").arg(n).arg(total) + Tr(QStringLiteral("msg.rows_filtered")) + QStringLiteral("  |  Ctrl+C");
    else if (n >= 1)
        text = Tr(QStringLiteral("msg.rows_block_pre")) + QStringLiteral("%1 ").arg(skip + 1) + EnDash +
               QStringLiteral(" %1").arg(skip + n) + (FSession->NextEnabled ? QStringLiteral(" (+)") : QString()) + tail;
    else
        text = QString::number(n) + Tr(QStringLiteral("msg.rows_suffix")) + tail;
    // A result that cannot be edited says why.
    if (!m->CanModify() && !m->NotEditableReason().isEmpty())
        text += QStringLiteral("  |  ") + Tr(QStringLiteral("editor.qr_read_only")) + m->NotEditableReason();
    SetInfo(text, 0x8090A0);
    // A result that fits in one block needs no page label. Otherwise the label spans the whole
    // block, using total and not n, so filtering does not change it.
    if (skip == 0 && !FSession->NextEnabled)
        FPage->clear();
    else
        FPage->setText(Tr(QStringLiteral("lbl.rows")) + QStringLiteral(" %1").arg(skip + 1) + EnDash +
                       QString::number(skip + total) + (FSession->NextEnabled ? QStringLiteral(" (+)") : QString()));
}

void TQueryResultsWindow::UpdateButtons()
{
    // Every state is worked out afresh from the model, the session and FRunning, so the method can
    // be called at any time and in any order. It must be called after each change of those, or
    // buttons keep their old state.
    TResultModel *m = Model();
    const bool has = m && FSession && FSession->HasResult();
    const bool edit = has && m->EditMode();
    FCancel->setEnabled(FRunning);
    FEdit->setEnabled(has && !FRunning);
    FEdit->setText(Tr(edit ? QStringLiteral("btn.edit_active") : QStringLiteral("btn.edit")));
    // Green while editing; otherwise the style's own button text, readable on any theme.
    FEdit->setStyleSheet(edit ? QStringLiteral("QPushButton:enabled{") + Css(0x00CC44) + QLatin1Char('}') : QString());
    FApply->setEnabled(edit && !FRunning);
    FUndo->setEnabled(edit && !FRunning);
    bool blob = false;
    if (has)
        for (const TResultField &f : m->Fields())
            blob = blob || IsBlobViewerField(f.DataType);
    FBlob->setEnabled(blob);
    FPrev->setEnabled(has && !FRunning && FSession->PrevEnabled);
    FNext->setEnabled(has && !FRunning && FSession->NextEnabled);
    FCsv->setEnabled(has && !FRunning);
    FJson->setEnabled(has && !FRunning);
    // Filtering works on rows already in the proxy and needs no server, so these two depend on
    // having a result and not on FRunning.
    FGo->setEnabled(has);
    FClearFilter->setEnabled(has);
}

void TQueryResultsWindow::ApplyFilter()
{
    // Trimming makes a filter of spaces alone equal to no filter. UpdateInfo() has to follow,
    // because the status line shows the filtered count.
    FProxy->SetFilterText(FFilter->text().trimmed());
    UpdateInfo();
}

void TQueryResultsWindow::ClearFilter()
{
    FFilter->clear();
    FProxy->SetFilterText(QString());
    UpdateInfo();
}

void TQueryResultsWindow::SortColumn(int column)
{
    TResultModel *m = Model();
    if (!m || column < 0 || column >= m->columnCount() || m->Fields()[column].FieldName.isEmpty())
        return;
    // A click on the sorted column turns the direction round, and another column starts ascending:
    // clicks on 2, 2, 5 give ascending, descending, ascending. This must be worked out before
    // FSortColumn takes the new column.
    FSortAscending = column != FSortColumn || !FSortAscending;
    FSortColumn = column;
    FProxy->sort(column, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    FGrid->horizontalHeader()->setSortIndicatorShown(true);
    FGrid->horizontalHeader()->setSortIndicator(column, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    UpdateInfo();
}

bool TQueryResultsWindow::ConfirmDiscard()
{
    return AskQuestion(this, windowTitle(), Tr(QStringLiteral("editor.qr_confirm_discard"))) == QMessageBox::Yes;
}

void TQueryResultsWindow::ToggleEdit()
{
    TResultModel *m = Model();
    if (!m)
        return;
    if (m->EditMode()) {
        // Leaving edit mode with unsaved changes asks first. Answering no returns with both the
        // mode and the changes untouched.
        if (m->HasPendingChanges()) {
            if (!ConfirmDiscard())
                return;
            m->CancelChanges();
        }
        m->SetEditMode(false);
    } else if (!m->SetEditMode(true)) {
        // SetEditMode(true) can refuse, and then the model's reason is shown and the grid stays as
        // it was.
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("editor.qr_read_only")) + m->NotEditableReason());
        return;
    }
    // Brings the edit triggers and the buttons in line with the new mode. The note about read-only
    // columns comes after it and stays in the status line until something else writes there.
    OnResultChanged();
    if (m->EditMode()) {
        const QString cols = m->ReadOnlyColumnsText();
        if (!cols.isEmpty())
            SetInfo(Tr(QStringLiteral("editor.qr_read_only")) + cols, 0x8090A0);
    }
}

void TQueryResultsWindow::ApplyChanges()
{
    TResultModel *m = Model();
    if (!m || !m->EditMode())
        return;
    // Moving the current cell commits an open cell editor.
    const QModelIndex cur = FGrid->currentIndex();
    FGrid->setCurrentIndex(QModelIndex());
    FGrid->setCurrentIndex(cur);
    // Tested after the cell editor has been committed; tested earlier, a change still being typed
    // as the only edit would count as nothing to save.
    if (!m->HasPendingChanges()) {
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("msg.no_pending_changes")));
        return;
    }
    QString err;
    // A lock another session holds makes the save wait: the window goes on, and Cancel stops it.
    bool applied = false, cancelled = false;
    // The changes are collected before the wait starts. The same save object is later handed to
    // AcceptSent(), so the model accepts what was sent and not whatever is pending by then.
    TChangeSave save = m->PrepareSave(FDialect);
    // The window keeps handling events during the wait, so the model can be deleted meanwhile. The
    // QPointer turns null in that case, and m must not be used until it has been checked.
    const QPointer<TResultModel> model(m);
    const TSQLDialect dialect = FDialect;
    const bool ran =
        RunOnSessionWaiting(this, *FSession, [&](QSqlDatabase db) { applied = m->SendChanges(db, dialect, save, &err); }, &err, &cancelled);
    if (!model) // another result took its place meanwhile
        return;
    // ran covers the work reaching the session and applied covers its outcome; both are needed
    // before the changes count as saved.
    if (!ran || !applied) {
        if (cancelled)
            err = Tr(QStringLiteral("msg.wait_cancelled"));
        // Nothing was saved: the transaction was rolled back and every change stays pending.
        ShowError(this, windowTitle(), Tr(QStringLiteral("msg.apply_error")) + err + QStringLiteral("\n\n") +
                                           Tr(QStringLiteral("editor.qr_still_pending")));
        // The status line takes just the first line of the error; the message box has already
        // shown the whole text.
        SetInfo(Tr(QStringLiteral("msg.apply_error")) + err.section(QLatin1Char('\n'), 0, 0), 0x6666FF);
        FGrid->viewport()->update();
        return;
    }
    m->AcceptSent(save);
    ShowMessage(this, windowTitle(), Tr(QStringLiteral("msg.changes_applied")));
    UpdateInfo();
    FGrid->viewport()->update();
}

void TQueryResultsWindow::UndoChanges()
{
    TResultModel *m = Model();
    if (!m)
        return;
    // Drops the pending changes without asking, unlike ToggleEdit(), and also leaves edit mode.
    m->CancelChanges();
    m->SetEditMode(false);
    OnResultChanged();
    UpdateInfo();
}

void TQueryResultsWindow::PageClick(bool previous)
{
    TResultModel *m = Model();
    if (!m || FRunning)
        return;
    // Another page drops this page's rows, and with them edits not yet applied.
    if (m->HasPendingChanges()) {
        if (!ConfirmDiscard())
            return;
        m->CancelChanges();
    }
    if (FSession->FetchBlock(previous)) {
        // Follows Busy() instead of simply becoming true, so a block that has already arrived does
        // not leave the paging and export buttons disabled.
        FRunning = FSession->Busy();
        UpdateButtons();
    }
}

QVector<TResultRow> TQueryResultsWindow::VisibleRows() const
{
    QVector<TResultRow> rows;
    TResultModel *m = Model();
    if (!m)
        return rows;
    rows.reserve(FProxy->rowCount());
    for (int r = 0; r < FProxy->rowCount(); ++r) {
        // Takes a row from what the grid shows to the model's cache: proxy row, source row, then
        // absolute row. If the window starts at 200 and the first shown row is source row 5,
        // CachedRow(205) is read. Going through the proxy is what keeps the filter and the sort
        // order.
        const int src = FProxy->mapToSource(FProxy->index(r, 0)).row();
        rows << m->CachedRow(m->WindowStart() + src);
    }
    return rows;
}

bool TQueryResultsWindow::Export(TExportFormat format)
{
    TResultModel *m = Model();
    if (!m || m->Fields().isEmpty()) {
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("msg.no_result")));
        return false;
    }
    QString file = AskSaveFileName(this, QString(), ExportFilter(format), ExportDefaultName(format));
    // An empty name means the file dialog was cancelled, so this returns false without a message.
    // True is returned just after the file was written.
    if (file.isEmpty())
        return false;
    // An extension is added when the name has none: "data" becomes "data.csv", while "data.txt" is
    // kept as typed, whatever the format.
    if (QFileInfo(file).suffix().isEmpty())
        file += format == efCSV ? QStringLiteral(".csv") : QStringLiteral(".json");
    TExportOptions opt;
    opt.Dialect = FDialect;
    // What the grid shows: this page, after the filter, in the grid's order.
    const TExportOutcome out = ExportRows(m->Fields(), VisibleRows(), format, opt, file);
    if (!out.Ok) {
        ShowError(this, windowTitle(),
                  Tr(format == efCSV ? QStringLiteral("msg.export_csv_err") : QStringLiteral("msg.export_json_err")) + out.Error);
        return false;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    ShowMessage(this, windowTitle(),
                format == efCSV ? Tr(QStringLiteral("msg.export_rows_pre")) + QString::number(out.Rows) +
                                      Tr(QStringLiteral("msg.export_done_in")) + QLatin1Char(' ') + path
                                : Tr(QStringLiteral("msg.export_json_done_in")) + QLatin1Char(' ') + path);
    return true;
}

void TQueryResultsWindow::CopyScript(bool update)
{
    TResultModel *m = Model();
    if (!m)
        return;
    const QVector<TResultRow> rows = VisibleRows();
    if (rows.isEmpty())
        return;
    QString reason;
    const QString script = update ? RowUpdateScript(*m, rows, FDialect, &reason) : RowInsertScript(*m, rows, FDialect, &reason);
    // Rows are known to exist here, so an empty script means no statement could be built, and the
    // reason from the script function, if it gave one, ends the message.
    if (script.isEmpty()) {
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("editor.qr_no_script")) + reason);
        return;
    }
    QApplication::clipboard()->setText(script);
    ShowMessage(this, windowTitle(),
                Tr(QStringLiteral("msg.copied_n_pre")) + QString::number(script.count(QStringLiteral("\r\n"))) +
                    Tr(update ? QStringLiteral("msg.copied_update_suf") : QStringLiteral("msg.copied_insert_suf")));
}

void TQueryResultsWindow::ShowBlobViewer()
{
    TResultModel *m = Model();
    if (!m)
        return;
    int field = -1;
    const QModelIndex cur = FGrid->currentIndex();
    // ftGraphic is passed over here although UpdateButtons() counts it, so the message about no
    // blob field can appear even when the button was enabled.
    auto viewable = [&](int c) {
        const TFieldType t = m->Fields()[c].DataType;
        return t != ftGraphic && IsBlobViewerField(t);
    };
    if (cur.isValid() && viewable(cur.column()))
        field = cur.column();
    // Runs just when the current cell's column did not qualify, and stops at the first column that
    // does, because setting field ends the loop.
    for (int c = 0; field < 0 && c < m->Fields().size(); ++c)
        if (viewable(c))
            field = c;
    if (field < 0) {
        ShowMessage(this, windowTitle(), Tr(QStringLiteral("msg.no_blob_field")));
        return;
    }
    const int row = cur.isValid() ? cur.row() : 0;
    QVariant v;
    // With no current cell the first shown row is used. If the filter left no rows, v stays
    // invalid, which counts as NULL and shows as an empty value.
    if (row < FProxy->rowCount())
        v = FProxy->index(row, field).data(Qt::UserRole);
    // A reference into the model's field list. It is used just while the dialog is being filled,
    // before exec() starts an event loop in which the result could change.
    const TResultField &f = m->Fields()[field];
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("BLOB ") + EmDash + QLatin1Char(' ') + f.FieldName);
    dlg.resize(680, 480);
    auto *lay = new QVBoxLayout(&dlg);
    auto *label = new QLabel(&dlg);
    label->setStyleSheet(Css(0x8090A0));
    auto *memo = new QPlainTextEdit(&dlg);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFont(QStringLiteral("Courier New")));
    // A long value shows its start, which the view lays out without blocking the window; the label says so.
    if (IsTextBlob(f.DataType)) {
        const QString s = v.isNull() ? QString() : FieldAsString(v, f.DataType);
        const qsizetype shown = ViewableLength(s);
        memo->setPlainText(shown < s.size() ? s.left(shown) : s);
        label->setText(f.FieldName + QStringLiteral(" ") + EmDash +
                       (shown < s.size() ? Tr(QStringLiteral("qr.w_clob_start")).arg(s.size()).arg(shown) : Tr(QStringLiteral("qr.w_clob")).arg(s.size())));
    } else {
        const QByteArray b = v.isNull() ? QByteArray() : v.toByteArray();
        // The dump puts 16 bytes on a line, so this cap keeps the view to ViewLines lines. When it
        // cuts the value, the label gives both the full size and the number of bytes shown.
        const qsizetype shown = std::min(b.size(), ViewLines * 16);
        memo->setPlainText(HexDump(b.left(shown)));
        label->setText(f.FieldName + QStringLiteral(" ") + EmDash +
                       (shown < b.size() ? Tr(QStringLiteral("qr.w_blob_start")).arg(b.size()).arg(shown) : Tr(QStringLiteral("qr.w_blob")).arg(b.size())));
    }
    auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), &dlg);
    connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    lay->addWidget(label);
    lay->addWidget(memo, 1);
    lay->addWidget(close, 0, Qt::AlignRight);
    dlg.exec();
}

} // namespace qv
