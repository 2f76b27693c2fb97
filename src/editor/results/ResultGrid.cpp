#include "editor/results/ResultGrid.h"

#include "editor/EditorText.h"
#include "editor/export/ExportRunner.h"
#include "editor/results/CellDelegate.h"
#include "editor/results/SessionWait.h"
#include "i18n/LanguageManager.h"
#include "i18n/LiveTexts.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "platform/SafeFormat.h"
#include "platform/UiFont.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QStyleOptionHeader>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// SQLite's names for a database held in memory only.
bool IsInMemoryDatabase(const QString &file)
{
    return file == QLatin1String(":memory:") || file.startsWith(QLatin1String("file::memory:")) ||
           file.contains(QLatin1String("mode=memory"));
}

QString ColorCss(quint32 c) { return QStringLiteral("color:") + TColorToQColor(c).name() + QLatin1Char(';'); }

// Colours inserted and modified rows while they wait to be saved.
class TEditStatusDelegate : public TCellDelegate {
public:
    using TCellDelegate::TCellDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        const auto *m = qobject_cast<const TResultModel *>(index.model());
        if (m && m->EditMode() && !(option.state & QStyle::State_Selected)) {
            const TRowStatus s = m->RowStatus(index.row());
            if (s == rsInserted || s == rsModified) {
                p->fillRect(option.rect, TColorToQColor(s == rsInserted ? 0x003300 : 0x332A00));
                o.palette.setColor(QPalette::Text, TColorToQColor(s == rsInserted ? 0x80FF80 : 0xFFE080));
            }
        }
        TCellDelegate::paint(p, o, index);
    }
};

QToolButton *FlatButton(const QString &text, QWidget *parent, int w = 0)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setAutoRaise(true);
    // The given width, or more when the caption (a longer translation) needs it.
    if (w)
        b->setFixedWidth(qMax(w, b->sizeHint().width()));
    return b;
}

// A flat button whose caption follows the interface language, its width growing with it.
QToolButton *LiveFlatButton(const QString &key, QWidget *parent, int w = 0)
{
    QToolButton *b = FlatButton(Tr(key), parent, w);
    OnLanguageSwitch(b, [b, key, w] {
        b->setText(Tr(key));
        if (w)
            b->setFixedWidth(qMax(w, b->sizeHint().width()));
    });
    return b;
}

const char *const ExportCaptionKeys[5] = {"btn.export_csv_short", "btn.export_json_short", "btn.export_sql_short",
                                          "btn.export_xml_short", "btn.export_xls_short"};
const char *const ExportErrorKeys[5] = {"msg.export_csv_err", "msg.export_json_err", "msg.export_sql_err",
                                        "msg.export_xml_err", "msg.export_excel_err"};
const char *const ExportDefaultExt[5] = {"csv", "json", "sql", "xml", "xls"};

const quint32 TitleColor = 0x58AAFF;
const quint32 SortTitleColor = 0xFFAA00;

// The text a cell shows, for the search and the clipboard; false for NULL, which
// shows a marker and holds no text.
bool CellText(const QAbstractItemModel *m, const QModelIndex &index, QString *text)
{
    if (m->data(index, Qt::UserRole).isNull())
        return false;
    *text = m->data(index, Qt::DisplayRole).toString();
    return true;
}

// A cell of a copied block: text with a tab, a line break or a quote goes in
// quotes (inner quotes doubled), as spreadsheets read and write it.
QString ClipboardCell(const QString &text)
{
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// "%" and "_" of the typed text keep their LIKE meaning; the text may stand anywhere in the value.
QRegularExpression LikeContains(const QString &text)
{
    QString re;
    for (QChar c : text) {
        if (c == QLatin1Char('%'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(re, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
                                      QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

// The grid's column titles: every title in the normal colour, the sort column's in its own.
class TResultHeader : public QHeaderView {
public:
    explicit TResultHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    int SortColumn = -1;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const QColor c = TColorToQColor(logicalIndex == SortColumn ? SortTitleColor : TitleColor);
        option->palette.setColor(QPalette::ButtonText, c);
        option->palette.setColor(QPalette::WindowText, c);
    }
};

TResultGrid::TResultGrid(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 2, 4, 2);
    FInfoLabel = new QLabel(bar);
    FInfoLabel->setStyleSheet(ColorCss(0x60A060));
    bl->addWidget(FInfoLabel, 1);
    FCancelRun = FlatButton(QStringLiteral("\u25A0"), bar);
    SetLiveText(FCancelRun, QStringLiteral("btn.cancel"), TLiveText::ToolTip);
    FCancelRun->setEnabled(false);
    bl->addWidget(FCancelRun);
    FEditToggle = FlatButton(QStringLiteral("\u270E"), bar, 24);
    FEditToggle->setStyleSheet(ColorCss(0x70A0D0));
    FEditToggle->setToolTip(Tr(QStringLiteral("edit.btn_edit_hint")));
    bl->addWidget(FEditToggle);
    for (int f = 0; f < 5; ++f) {
        FExportButtons[f] = LiveFlatButton(QString::fromLatin1(ExportCaptionKeys[f]), bar);
        FExportButtons[f]->setEnabled(false);
        bl->addWidget(FExportButtons[f]);
        connect(FExportButtons[f], &QToolButton::clicked, this, [this, f]() { ExportResult(TExportFormat(f)); });
    }
    outer->addWidget(bar);

    FFilterBar = new QWidget(this);
    FFilterBar->setObjectName(QStringLiteral("pnlFilter"));
    FFilterBar->setAutoFillBackground(true);
    QPalette fp = FFilterBar->palette();
    fp.setColor(QPalette::Window, TColorToQColor(0x1A1E24));
    FFilterBar->setPalette(fp);
    auto *ffl = new QHBoxLayout(FFilterBar);
    ffl->setContentsMargins(4, 2, 4, 2);
    FFilterIcon = new QLabel(QStringLiteral("\U0001F50D"), FFilterBar);
    FFilterIcon->setStyleSheet(ColorCss(0x8090A0));
    FFilterEdit = new QLineEdit(FFilterBar);
    SetLiveText(FFilterEdit, QStringLiteral("grid.w_filter_ph"), TLiveText::Placeholder);
    FFilterEdit->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;}")
                                   .arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xC9D1D9).name()));
    FFilterEdit->setMinimumWidth(FFilterEdit->fontMetrics().averageCharWidth() * 32);
    FFilterEdit->installEventFilter(this);
    ffl->addWidget(FFilterIcon);
    ffl->addWidget(FFilterEdit);
    ffl->addStretch(1);
    FFilterBar->hide();
    outer->addWidget(FFilterBar);

    FEditBar = new QWidget(this);
    FEditBar->setFixedHeight(24);
    FEditBar->setStyleSheet(QStringLiteral("background:") + TColorToQColor(0x1A1E24).name());
    auto *el = new QHBoxLayout(FEditBar);
    el->setContentsMargins(2, 2, 2, 2);
    auto *newRow = LiveFlatButton(QStringLiteral("edit.btn_new_row"), FEditBar, 80);
    auto *delRow = LiveFlatButton(QStringLiteral("edit.btn_del_row"), FEditBar, 80);
    auto *save = LiveFlatButton(QStringLiteral("edit.btn_save_edits"), FEditBar, 100);
    auto *cancel = LiveFlatButton(QStringLiteral("edit.btn_cancel_edits"), FEditBar, 100);
    for (QWidget *w : {static_cast<QWidget *>(newRow), static_cast<QWidget *>(delRow), static_cast<QWidget *>(save), static_cast<QWidget *>(cancel)})
        el->addWidget(w);
    auto *cachedHint = new QLabel(FEditBar);
    SetLiveText(cachedHint, QStringLiteral("edit.hint_cached"));
    el->addWidget(cachedHint, 1);
    FEditBar->hide();
    outer->addWidget(FEditBar);

    FGrid = new QTableView(this);
    FGrid->setItemDelegate(new TEditStatusDelegate(FGrid));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Title colours go through the header's palette per section; a style sheet colour would hide the sort column's.
    FHeader = new TResultHeader(FGrid);
    FGrid->setHorizontalHeader(FHeader);
    FGrid->installEventFilter(this);
    auto *find = new QShortcut(QKeySequence::Find, FGrid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this]() {
        if (FFilterBar->isVisible()) {
            FFilterEdit->setFocus();
            FFilterEdit->selectAll();
        }
    });
    // Compact data rows: one text line with a small margin.
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);
    outer->addWidget(FGrid, 1);

    FFooter = new QWidget(this);
    FFooter->setObjectName(QStringLiteral("pgFooter"));
    auto *fl = new QHBoxLayout(FFooter);
    fl->setContentsMargins(4, 2, 4, 2);
    FPrevButton = LiveFlatButton(QStringLiteral("btn.pager_prev"), FFooter);
    FPrevButton->setObjectName(QStringLiteral("btnPgPrev"));
    FNextButton = LiveFlatButton(QStringLiteral("btn.pager_next"), FFooter);
    FPagerLabel = new QLabel(FFooter);
    fl->addWidget(FPrevButton);
    fl->addWidget(FNextButton);
    fl->addWidget(FPagerLabel, 1);
    FFooter->hide();
    outer->addWidget(FFooter);

    connect(FEditToggle, &QToolButton::clicked, this, &TResultGrid::ToggleEditMode);
    connect(newRow, &QToolButton::clicked, this, &TResultGrid::NewRowClick);
    connect(delRow, &QToolButton::clicked, this, &TResultGrid::DeleteRowClick);
    connect(save, &QToolButton::clicked, this, &TResultGrid::SaveEditsClick);
    connect(cancel, &QToolButton::clicked, this, &TResultGrid::CancelEditsClick);
    connect(FNextButton, &QToolButton::clicked, this, [this]() { PagerButtonClick(false); });
    connect(FPrevButton, &QToolButton::clicked, this, [this]() { PagerButtonClick(true); });
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TResultGrid::ResultTitleClick);
    connect(FCancelRun, &QToolButton::clicked, this, [this]() {
        if (OnCancelRun)
            OnCancelRun();
        else if (FSession)
            FSession->Cancel();
    });
    connect(FFilterEdit, &QLineEdit::textChanged, this, &TResultGrid::FilterChanged);
    OpenUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // The texts that follow the result (the edit button's hint, the edit mode's line).
    OnLanguageSwitch(this, [this] {
        ResultChanged();
        if (FSession && FSession->Model() && FSession->Model()->EditMode())
            ShowEditModeInfo();
    });
}

void TResultGrid::ShowRunning(bool running) { FCancelRun->setEnabled(running); }

void TResultGrid::SetSession(TResultSession *session)
{
    if (FSession)
        disconnect(FSession, nullptr, this, nullptr);
    FSession = session;
    if (!session)
        return;
    connect(session, &TResultSession::ResultChanged, this, &TResultGrid::ResultChanged);
    connect(session, &TResultSession::StatusChanged, this, &TResultGrid::Refresh);
    connect(session, &TResultSession::BlockFailed, this, [this](const QString &msg, const QString &sql) {
        // The block error window: the message and the exact statement that failed.
        QDialog dlg(this);
        dlg.setWindowTitle(Tr(QStringLiteral("editor.w_block_error")));
        dlg.resize(720, 380);
        dlg.setStyleSheet(QStringLiteral("QDialog{background:") + TColorToQColor(0x0D1117).name() + QLatin1Char('}'));
        auto *lay = new QVBoxLayout(&dlg);
        auto *l = new QLabel(msg, &dlg);
        l->setWordWrap(true);
        l->setStyleSheet(ColorCss(0x4060FF));
        // A long statement shows its start, which the view lays out without blocking the window.
        auto *memo = new QPlainTextEdit(ViewableStart(sql), &dlg);
        memo->setReadOnly(true);
        memo->setStyleSheet(QStringLiteral("background:%1;color:%2;").arg(TColorToQColor(0x161B22).name(), TColorToQColor(0xFFA050).name()));
        auto *close = new QPushButton(Tr(QStringLiteral("btn.close")), &dlg);
        connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
        lay->addWidget(l);
        lay->addWidget(memo, 1);
        lay->addWidget(close, 0, Qt::AlignRight);
        if (!qEnvironmentVariableIsSet("QV_NO_MODAL"))
            dlg.exec();
    });
    ResultChanged();
}

void TResultGrid::ResultChanged()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    if (FGrid->model() != m) {
        if (FGrid->model())
            disconnect(FGrid->model(), nullptr, this, nullptr);
        FGrid->setModel(m);
        // A new result has new columns: none of them is the highlighted one yet.
        FHeader->SortColumn = -1;
        // Nor is it searched: the text typed for the last result goes with it.
        FFilterEdit->clear();
        if (m) {
            // Another block or a reset brings other rows: the search applies to them too.
            connect(m, &QAbstractItemModel::modelReset, this, &TResultGrid::FilterChanged);
            // Queued: the refusal comes while the cell editor commits, before it has closed.
            connect(m, &TResultModel::InputRefused, this,
                    [this](const QString &message) { ShowError(this, Tr(QStringLiteral("app.name")), message); },
                    Qt::QueuedConnection);
            connect(m, &QAbstractItemModel::rowsInserted, this, &TResultGrid::FilterChanged);
            connect(m, &QAbstractItemModel::rowsRemoved, this, &TResultGrid::FilterChanged);
        }
    }
    const bool has = FSession && FSession->HasResult();
    for (QToolButton *b : FExportButtons)
        b->setEnabled(has && !FExportJob);
    FFilterBar->setVisible(has);
    const bool editable = m && m->CanModify();
    FEditToggle->setStyleSheet(ColorCss(editable ? 0x70A0D0 : 0x505050));
    FEditToggle->setToolTip(editable ? Tr(QStringLiteral("edit.btn_edit_hint"))
                                     : Tr(QStringLiteral("edit.btn_not_editable_hint")) + (m ? QStringLiteral("\n") + m->NotEditableReason() : QString()));
    const bool edit = m && m->EditMode();
    FEditBar->setVisible(edit);
    FEditToggle->setText(edit ? QStringLiteral("\u2715") : QStringLiteral("\u270E"));
    FGrid->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    FilterChanged();
    FitColumns();
    Refresh();
}

// A new result's columns take the width of their titles and of their first rows' texts
// (never all: a block holds a thousand), each at most a share of the grid so that one
// long text leaves room for the others. Widths the user sets stay while the result does.
void TResultGrid::FitColumns()
{
    QAbstractItemModel *m = FGrid->model();
    if (!m || m == FFitted || m->rowCount() == 0)
        return;
    FFitted = m;
    constexpr int FirstRows = 50;
    QHeaderView *h = FGrid->horizontalHeader();
    h->setResizeContentsPrecision(FirstRows);
    const int widest = std::max(FGrid->fontMetrics().averageCharWidth() * 60, FGrid->viewport()->width() / 2);
    for (int c = 0; c < m->columnCount(); ++c) {
        FGrid->resizeColumnToContents(c);
        if (h->sectionSize(c) > widest)
            h->resizeSection(c, widest);
    }
}

void TResultGrid::Refresh()
{
    if (!FSession)
        return;
    const TResultModel *m = FSession->Model();
    // A result that cannot be edited says why where the user looks first.
    const bool readOnly = m && FSession->HasResult() && !m->CanModify() && !m->NotEditableReason().isEmpty();
    SetInfo(readOnly ? FSession->StatusText + QStringLiteral("  \u2014  ") + m->NotEditableReason() : FSession->StatusText,
            FSession->StatusColor);
    // A caret under an excerpt points at its character only where every character is as
    // wide; where the bar is low, the message and its caret line are the lines kept in view.
    FInfoLabel->setFont(FSession->StatusHasCaret ? MonoFont(font().pointSize()) : QFont());
    FInfoLabel->setAlignment(Qt::AlignLeft | (FSession->StatusHasCaret ? Qt::AlignTop : Qt::AlignVCenter));
    FFooter->setVisible(FSession->FooterVisible);
    FNextButton->setEnabled(FSession->NextEnabled);
    FPrevButton->setEnabled(FSession->PrevEnabled);
    FPagerLabel->setText(FSession->PagerText);
}

void TResultGrid::SetInfo(const QString &text, quint32 color)
{
    FInfoLabel->setText(text);
    // A long reason is cut at the panel's edge; the tooltip keeps all of it.
    FInfoLabel->setToolTip(text);
    FInfoLabel->setStyleSheet(ColorCss(color));
}

bool TResultGrid::ConfirmDiscard()
{
    return AskQuestion(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("edit.confirm_discard"))) == QMessageBox::Yes;
}

void TResultGrid::ToggleEditMode()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    if (!m || !FSession->HasResult())
        return;
    if (m->EditMode()) {
        if (m->HasPendingChanges()) {
            if (!ConfirmDiscard())
                return;
            m->CancelChanges();
        }
        m->SetEditMode(false);
        ResultChanged();
        SetInfo(QString(), 0x60A060);
        return;
    }
    if (!m->SetEditMode(true)) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("edit.not_editable_msg")) + QStringLiteral("\n\n") + m->NotEditableReason());
        return;
    }
    ResultChanged();
    ShowEditModeInfo();
}

void TResultGrid::ShowEditModeInfo()
{
    // Columns that are not plain columns of the table stay read-only; say which and why.
    const QString readOnly = FSession->Model()->ReadOnlyColumnsText();
    SetInfo(Tr(QStringLiteral("edit.status_edit_mode")) +
                (readOnly.isEmpty() ? QString() : QStringLiteral("  ") + Tr(QStringLiteral("edit.status_read_only_cols")) + readOnly),
            0x60E0E0);
}

void TResultGrid::NewRowClick()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    if (!m || !m->EditMode())
        return;
    const int r = m->AppendNewRow();
    if (r >= 0) {
        FGrid->setCurrentIndex(m->index(r, 0));
        FGrid->scrollTo(m->index(r, 0));
    }
}

void TResultGrid::DeleteRowClick()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    if (!m || !m->EditMode() || m->rowCount() == 0)
        return;
    const int r = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : -1;
    if (r < 0)
        return;
    if (AskQuestion(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("edit.confirm_delete_row"))) != QMessageBox::Yes)
        return;
    if (!m->DeleteRow(r))
        ShowError(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("edit.err_delete")));
}

void TResultGrid::SaveEditsClick()
{
    SaveEdits();
}

bool TResultGrid::SaveEdits()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    if (!m || !m->EditMode())
        return true;
    if (!FSession->Connection)
        return !m->HasPendingChanges();
    // An open cell editor is committed first.
    // Moving the current cell commits an open cell editor.
    const QModelIndex cur = FGrid->currentIndex();
    FGrid->setCurrentIndex(QModelIndex());
    FGrid->setCurrentIndex(cur);
    if (!m->HasPendingChanges()) {
        SetInfo(Tr(QStringLiteral("grid.w_no_changes")), 0x60E0E0);
        return true;
    }
    QString err;
    // On the tab's session: inside its open transaction, never waiting on a lock it holds itself.
    // One another session holds makes it wait: the window goes on, and Cancel stops the save.
    bool applied = false, cancelled = false;
    TChangeSave save = m->PrepareSave(FSession->Dialect);
    const QPointer<TResultModel> model(m);
    const TSQLDialect dialect = FSession->Dialect;
    const bool ran =
        RunOnSessionWaiting(this, *FSession, [&](QSqlDatabase db) { applied = m->SendChanges(db, dialect, save, &err); }, &err, &cancelled);
    if (!model) // another result took its place meanwhile
        return ran && applied;
    if (!ran || !applied) {
        // The statement a Cancel stopped says so in the driver's words: the user's are plainer.
        if (cancelled)
            err = Tr(QStringLiteral("msg.wait_cancelled"));
        ShowError(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("edit.err_save")) + err + QStringLiteral("\n\n") +
                                                            Tr(QStringLiteral("edit.err_not_saved")));
        SetInfo(Tr(QStringLiteral("edit.err_save")) + err.section(QLatin1Char('\n'), 0, 0), 0x4060FF);
        FGrid->viewport()->update();
        return false;
    }
    m->AcceptSent(save);
    const QString id = FSession->Connection->DriverID().toUpper();
    const bool fileBased = id == QLatin1String("TEXT") || id == QLatin1String("CSV") || id == QLatin1String("SQLITE") ||
                           id == QLatin1String("ACCESS") || id == QLatin1String("EXCEL") || id.contains(QLatin1String("FILE"));
    QString file;
    if (fileBased) {
        for (const char *k : {"Database", "FilePath", "FileName"}) {
            file = FSession->Connection->Param(QString::fromLatin1(k));
            if (!file.isEmpty())
                break;
        }
        // Data that lives only in memory is lost with the connection: offer to keep it in a file.
        if (file.isEmpty() || IsInMemoryDatabase(file)) {
            file.clear();
            QString saved;
            if (SaveDataAs(&saved)) {
                SetInfo(Tr(QStringLiteral("edit.status_file_saved")) + QFileInfo(saved).fileName(), 0x40D080);
                FGrid->viewport()->update();
                return true;
            }
        }
    }
    SetInfo(file.isEmpty() ? Tr(QStringLiteral("edit.status_saved"))
                           : Tr(QStringLiteral("edit.status_file_saved")) + QFileInfo(file).fileName(), 0x40D080);
    FGrid->viewport()->update();
    return true;
}

bool TResultGrid::SaveDataAs(QString *savedFile)
{
    TResultModel *m = FSession->Model();
    QString base = m->Key().Table.section(QLatin1Char('.'), -1);
    base.remove(QLatin1Char('"')).remove(QLatin1Char('`')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    QString name = AskSaveFileName(this, Tr(QStringLiteral("edit.save_as_title")),
                                   Tr(QStringLiteral("grid.w_table_filter")),
                                   (base.isEmpty() ? QStringLiteral("data") : base) + QStringLiteral(".bin"));
    if (name.isEmpty())
        return false;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".bin");
    // Every row of the result as it now stands in the database, not only the block on screen.
    QVector<TResultRow> rows;
    QString err;
    if (FSession->CacheComplete() || !FSession->CanRerun()) {
        rows.reserve(m->CachedRowCount());
        for (qint64 i = 0; i < m->CachedRowCount(); ++i)
            rows << m->CachedRow(i);
    } else if (bool fetched = false;
               !RunOnSessionWaiting(this, *FSession, [&, sql = FSession->Statement()](QSqlDatabase db) { fetched = FetchAllRows(db, sql, &rows, &err); },
                                    &err) ||
               !fetched) {
        ShowError(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("edit.err_save")) + err);
        return false;
    }
    const TExportOutcome out = SaveTableFile(m->Fields(), rows, name);
    if (!out.Ok) {
        ShowError(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("edit.err_save")) + out.Error);
        return false;
    }
    if (savedFile)
        *savedFile = name;
    return true;
}

void TResultGrid::CancelEditsClick()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    if (!m || !m->EditMode())
        return;
    if (m->HasPendingChanges()) {
        if (!ConfirmDiscard())
            return;
        m->CancelChanges();
    }
    ToggleEditMode();
}

void TResultGrid::PagerButtonClick(bool previous)
{
    if (!FSession || !FSession->Model())
        return;
    // Moving to another block drops the block's rows, and with them unsaved edits.
    if (FSession->Model()->HasPendingChanges()) {
        if (!ConfirmDiscard())
            return;
        FSession->Model()->CancelChanges();
    }
    FSession->FetchBlock(previous);
}

void TResultGrid::ResultTitleClick(int column)
{
    if (!FSession || !FSession->TitleClick(column))
        return;
    FHeader->SortColumn = column;
    FHeader->viewport()->update();
    Refresh();
}

int TResultGrid::HighlightedColumn() const
{
    return FHeader->SortColumn;
}

void TResultGrid::FilterChanged()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    if (!m || FGrid->model() != m)
        return;
    const QString t = FFilterEdit->text().trimmed();
    // Every column is searched as the grid shows it: numbers and dates too, in the
    // interface language's form; binary values show only their size.
    QVector<int> fields;
    for (int c = 0; c < m->Fields().size(); ++c)
        if (!IsBinaryField(m->Fields()[c].DataType))
            fields << c;
    const int rows = m->rowCount();
    if (t.isEmpty() || fields.isEmpty()) {
        for (int r = 0; r < rows; ++r)
            FGrid->setRowHidden(r, false);
        // Without a text there is no count to show; without searchable fields it stays as it was.
        if (t.isEmpty()) {
            FFilterIcon->setText(QStringLiteral("\U0001F50D"));
            FFilterIcon->setStyleSheet(ColorCss(0x8090A0));
        }
        return;
    }
    const QRegularExpression like = LikeContains(t);
    int shown = 0;
    for (int r = 0; r < rows; ++r) {
        bool match = false;
        for (int c : fields) {
            QString text;
            if (CellText(m, m->index(r, c), &text) && like.match(text).hasMatch()) {
                match = true;
                break;
            }
        }
        FGrid->setRowHidden(r, !match);
        shown += match;
    }
    FFilterIcon->setText(QStringLiteral("\U0001F50D ") + QString::number(shown));
    FFilterIcon->setStyleSheet(ColorCss(shown > 0 ? 0x50C050 : 0x4060FF));
}

int TResultGrid::VisibleRowCount() const
{
    const QAbstractItemModel *m = FGrid->model();
    int n = 0;
    for (int r = 0; m && r < m->rowCount(); ++r)
        n += !FGrid->isRowHidden(r);
    return n;
}

bool TResultGrid::LocateFilterText()
{
    TResultModel *m = FSession ? FSession->Model() : nullptr;
    const QString t = FFilterEdit->text().trimmed();
    if (!m || t.isEmpty())
        return false;
    // Field by field, the first shown row whose value starts with the text, letter case aside.
    for (int c = 0; c < m->Fields().size(); ++c) {
        if (IsBinaryField(m->Fields()[c].DataType))
            continue;
        for (int r = 0; r < m->rowCount(); ++r) {
            if (FGrid->isRowHidden(r))
                continue;
            QString text;
            if (CellText(m, m->index(r, c), &text) && text.startsWith(t, Qt::CaseInsensitive)) {
                FGrid->setCurrentIndex(m->index(r, FGrid->currentIndex().isValid() ? FGrid->currentIndex().column() : 0));
                FGrid->scrollTo(FGrid->currentIndex());
                return true;
            }
        }
    }
    ShowMessage(this, Tr(QStringLiteral("app.name")), QLatin1Char('"') + t + QStringLiteral("\" ") + Tr(QStringLiteral("msg.not_found_suffix")));
    return false;
}

QString TResultGrid::SelectionText() const
{
    const QAbstractItemModel *m = FGrid->model();
    if (!m)
        return {};
    const QModelIndexList cells = FGrid->selectionModel() ? FGrid->selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.size() <= 1) {
        const QModelIndex current = cells.size() == 1 ? cells.front() : FGrid->currentIndex();
        QString text;
        return current.isValid() && CellText(m, current, &text) ? text : QString();
    }
    // The rows and columns the selection touches, in the order the grid shows
    // them; a cell of that block the selection left out stays empty.
    std::vector<int> rows, columns;
    QSet<quint64> chosen;
    for (const QModelIndex &i : cells) {
        if (FGrid->isRowHidden(i.row()) || FGrid->isColumnHidden(i.column()))
            continue;
        rows.push_back(i.row());
        columns.push_back(FGrid->horizontalHeader()->visualIndex(i.column()));
        chosen.insert(quint64(i.row()) << 32 | quint32(i.column()));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    QString out;
    for (int r : rows) {
        QStringList line;
        for (int visual : columns) {
            const int c = FGrid->horizontalHeader()->logicalIndex(visual);
            QString text;
            if (chosen.contains(quint64(r) << 32 | quint32(c)) && CellText(m, m->index(r, c), &text))
                line << ClipboardCell(text);
            else
                line << QString();
        }
        out += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

bool TResultGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FGrid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(SelectionText());
        return true;
    }
    if (watched == FFilterEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            FFilterEdit->clear();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3) {
            if (!FSession || !FSession->Model() || FFilterEdit->text().trimmed().isEmpty())
                return false;
            LocateFilterText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TResultGrid::ExportResult(TExportFormat format)
{
    if (FExportJob)
        return false; // one export at a time: its buttons are off until it ends
    if (!FSession || !FSession->HasResult()) {
        ShowMessage(this, Tr(QStringLiteral("app.name")), Tr(QStringLiteral("msg.no_result")));
        return false;
    }
    QString file = AskSaveFileName(this, QString(), ExportFilter(format), ExportDefaultName(format));
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + QString::fromLatin1(ExportDefaultExt[format]);
    TExportOptions opt;
    opt.Dialect = FSession->Dialect;
    if (format == efSQLInsert) {
        QString table = QStringLiteral("table_name");
        if (!AskText(this, Tr(QStringLiteral("grid.w_export_insert")), Tr(QStringLiteral("grid.w_target_table")), table))
            return false;
        if (table.trimmed().isEmpty())
            return false;
        opt.TableName = table.trimmed();
    }
    TResultModel *m = FSession->Model();
    if (FSession->CacheComplete() || !FSession->CanRerun() || !FSession->ResultSql() || !FSession->Connection ||
        !FSession->Connection->Connected()) {
        QVector<TResultRow> rows;
        rows.reserve(m->CachedRowCount());
        for (qint64 i = 0; i < m->CachedRowCount(); ++i)
            rows << m->CachedRow(i);
        return FinishExport(ExportRows(m->Fields(), rows, format, opt, file), format, file);
    }
    // Every row of the result, not only the block on screen: run it again off the UI thread.
    // The window goes on meanwhile; the exports stay off until this one has ended.
    auto *job = new TExportJob(this);
    FExportJob = job;
    for (QToolButton *b : FExportButtons)
        b->setEnabled(false);
    auto *progress = new QProgressDialog(Tr(QStringLiteral("grid.w_exporting")), Tr(QStringLiteral("btn.cancel")), 0, 0, this);
    progress->setWindowTitle(Tr(QStringLiteral("app.name")));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    auto *tick = new QTimer(progress);
    connect(tick, &QTimer::timeout, progress, [progress, job] { progress->setLabelText(QStringLiteral("%1 ...").arg(job->RowsSoFar())); });
    tick->start(50);
    connect(progress, &QProgressDialog::canceled, job, &TExportJob::Cancel);
    connect(job, &TExportJob::Finished, this, [this, job, progress, format, file](const TExportOutcome &o) {
        delete progress; // at once: the report below must not show under it
        job->deleteLater();
        FExportJob = nullptr;
        const bool has = FSession && FSession->HasResult();
        for (QToolButton *b : FExportButtons)
            b->setEnabled(has);
        FinishExport(o, format, file);
    });
    job->Start(FSession->ResultSql(), FSession->Statement(), format, opt, file);
    return true;
}

bool TResultGrid::FinishExport(const TExportOutcome &out, TExportFormat format, const QString &file)
{
    const bool written = !out.Cancelled && out.Ok;
    if (!out.Cancelled && !out.Ok)
        ShowError(this, Tr(QStringLiteral("app.name")), Tr(QString::fromLatin1(ExportErrorKeys[format])) + out.Error);
    if (written)
        ReportExport(format, out.Rows, file);
    emit ExportFinished(written);
    return written;
}

void TResultGrid::ReportExport(TExportFormat format, qint64 rows, const QString &file)
{
    // One sentence per count form, so every language keeps its own word order.
    static const char *const one[5] = {"msg.export_rows_one", "msg.export_rows_one", "msg.export_sql_one", "msg.export_rows_one",
                                       "msg.export_rows_one"};
    static const char *const many[5] = {"msg.export_rows_many", "msg.export_rows_many", "msg.export_sql_many",
                                        "msg.export_rows_many", "msg.export_rows_many"};
    const QString path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const QString done = Fmt(Tr(QString::fromLatin1(rows == 1 ? one[format] : many[format])), rows, path);
    if (AskQuestion(this, Tr(QStringLiteral("app.name")), done + QStringLiteral("\n\n") + Tr(QStringLiteral("msg.export_open_ask"))) ==
            QMessageBox::Yes &&
        OpenUrl)
        OpenUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

} // namespace qv
